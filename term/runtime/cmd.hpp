#pragma once
// Commands: the effects a program asks the runtime for. They never run inside
// Update; the runtime runs tasks on a few worker threads and timers on one
// timer thread, and feeds their results back as messages.

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "term/runtime/msg.hpp"

namespace term {

class Cmd {
 public:
  enum class Kind { None, Quit, Task, Tick, Batch, StopTasks, CancelTick };
  // A task runs on a worker thread. It should return early (with nothing) once
  // the stop token is triggered; the runtime triggers it when the loop ends.
  using TaskFn = std::function<std::optional<Msg>(std::stop_token)>;

  Cmd() = default;

  static Cmd none() { return Cmd(); }
  static Cmd quit() {
    Cmd c;
    c.kind_ = Kind::Quit;
    return c;
  }
  // A task with a non-empty `key` runs alone among the tasks of its key, and
  // the newest wins: it stops the running one (through its stop token, and
  // that one's message is dropped), replaces one still waiting, and starts
  // once the stopped one has returned.
  static Cmd task(TaskFn fn, std::string key = {}) {
    Cmd c;
    if (fn) {
      c.kind_ = Kind::Task;
      c.task_ = std::move(fn);
      c.key_ = std::move(key);
    }
    return c;
  }
  // Stops the running task of `key` and drops the one waiting, as a new task
  // of that key would, without starting another.
  static Cmd stopTasks(std::string key) {
    Cmd c;
    c.kind_ = Kind::StopTasks;
    c.key_ = std::move(key);
    return c;
  }
  // Delivers `msg` once `delay` has passed, without taking a thread of its
  // own. A tick with a non-empty `key` cancels the pending tick of that key.
  static Cmd tick(std::chrono::milliseconds delay, Msg msg, std::string key = {}) {
    Cmd c;
    c.kind_ = Kind::Tick;
    c.delay_ = delay;
    c.tickMsg_ = std::move(msg);
    c.key_ = std::move(key);
    return c;
  }
  // Drops the pending tick of `key`: its message never comes, and nothing
  // wakes for it.
  static Cmd cancelTick(std::string key) {
    Cmd c;
    c.kind_ = Kind::CancelTick;
    c.key_ = std::move(key);
    return c;
  }
  // Drops empty commands; none left gives no command, one left gives that one.
  static Cmd batch(std::vector<Cmd> cmds) {
    std::vector<Cmd> kept;
    for (auto& c : cmds)
      if (!c.empty()) kept.push_back(std::move(c));
    if (kept.empty()) return Cmd();
    if (kept.size() == 1) return std::move(kept.front());
    Cmd c;
    c.kind_ = Kind::Batch;
    c.batch_ = std::move(kept);
    return c;
  }

  Kind kind() const { return kind_; }
  bool empty() const { return kind_ == Kind::None; }
  const TaskFn& taskFn() const { return task_; }
  const std::vector<Cmd>& children() const { return batch_; }
  std::chrono::milliseconds tickDelay() const { return delay_; }
  const Msg& tickMsg() const { return tickMsg_; }
  const std::string& tickKey() const { return key_; }
  const std::string& taskKey() const { return key_; }

 private:
  Kind kind_ = Kind::None;
  TaskFn task_;
  std::vector<Cmd> batch_;
  std::chrono::milliseconds delay_{0};
  Msg tickMsg_;
  std::string key_;  // a tick's, a task's or the stopped tasks' key
};

}  // namespace term
