#pragma once
// Runs the commands that Update returns: tasks on a small fixed pool of
// worker threads, ticks on one timer thread; their messages (if any) go back
// to the loop. However many commands a key storm brings, the runner never
// holds more than kMaxWorkers + 1 threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "term/runtime/cmd.hpp"
#include "term/runtime/timer_thread.hpp"
#include "term/sys/result.hpp"

namespace term {

class CommandRunner {
 public:
  using Deliver = std::function<void(Msg)>;
  using Fail = std::function<void(Error)>;

  // Two, so that one task waiting on a slow program (a clipboard that hangs)
  // does not hold up the next.
  static constexpr std::size_t kMaxWorkers = 2;

  // `deliver` gets each task's and tick's message; `fail` the error of an
  // exception that escaped a task (it must not take the process down from a
  // worker thread).
  CommandRunner(Deliver deliver, Fail fail);
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;
  ~CommandRunner();

  // Queues every task and sets every tick of the command. Returns true when it
  // holds the quit command.
  bool run(const Cmd& cmd);
  // Triggers the stop token of every running task and drops the waiting tasks
  // and pending ticks; later commands are dropped too.
  void requestStop();
  // requestStop() and waits for all threads.
  void join();

 private:
  void start(Cmd::TaskFn fn);
  void work();

  Deliver deliver_;
  Fail fail_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Cmd::TaskFn> waiting_;
  std::size_t idle_ = 0;
  bool stopped_ = false;
  std::stop_source stop_;
  std::vector<std::thread> workers_;
  TimerThread timers_;
};

}  // namespace term
