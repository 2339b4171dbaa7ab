#pragma once
// Runs the commands that Update returns: tasks on a small fixed pool of
// worker threads, ticks on one timer thread; their messages (if any) go back
// to the loop. However many commands a key storm brings, the runner never
// holds more than kMaxWorkers + 1 threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "term/runtime/cmd.hpp"
#include "term/runtime/thread_events.hpp"
#include "term/runtime/timer_clock.hpp"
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
  // worker thread). Ticks are timed on `clock`, which outlives the runner;
  // `events` are told on each worker and on the timer thread.
  CommandRunner(Deliver deliver, Fail fail, TimerClock& clock = steadyTimerClock(),
                ThreadEvents events = {});
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;
  ~CommandRunner();

  // Queues every task and sets every tick of the command. Returns true when it
  // holds the quit command.
  bool run(const Cmd& cmd);
  // Triggers the stop token of every running task and drops the waiting tasks
  // and pending ticks; later commands are dropped too. A task that returns
  // after its stop was requested delivers nothing.
  void requestStop();
  // requestStop() and waits for all threads.
  void join();

 private:
  struct Waiting {
    Cmd::TaskFn fn;
    std::string key;
  };
  struct Running {
    std::string key;
    std::stop_source stop;
  };

  void start(Cmd::TaskFn fn, std::string key);
  // Stops the running task of `key` and drops the waiting one; under the lock.
  void stopKeyLocked(const std::string& key);
  // The first waiting task that may start now: one of no key, or of a key
  // none of whose tasks is running. Under the lock.
  std::deque<Waiting>::iterator nextStartable();
  void work();

  Deliver deliver_;
  Fail fail_;
  ThreadEvents events_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Waiting> waiting_;
  std::list<Running> running_;
  std::size_t idle_ = 0;
  bool stopped_ = false;
  std::vector<std::thread> workers_;
  TimerThread timers_;
};

}  // namespace term
