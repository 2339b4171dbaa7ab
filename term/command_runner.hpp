#pragma once
// Runs the commands that Update returns: each task on a worker thread of its
// own, whose message (if any) goes back to the loop.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "term/cmd.hpp"

namespace term {

class CommandRunner {
 public:
  using Deliver = std::function<void(Msg)>;
  using Fail = std::function<void(std::string)>;

  // `deliver` gets each task's message; `fail` the text of an exception that
  // escaped a task (it must not take the process down from a worker thread).
  CommandRunner(Deliver deliver, Fail fail);
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;
  ~CommandRunner();

  // Starts every task in the command. Returns true when it holds the quit command.
  bool run(const Cmd& cmd);
  // Triggers every running task's stop token; later tasks start already stopped.
  void requestStop();
  // requestStop() and waits for all workers.
  void join();

 private:
  struct Worker {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void start(const Cmd::TaskFn& fn);
  void reapFinished();

  Deliver deliver_;
  Fail fail_;
  bool stopped_ = false;
  std::list<Worker> workers_;
};

}  // namespace term
