#pragma once
// Delayed messages, all on one thread however many are pending: a timer per
// cursor move must not cost a thread per cursor move.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "term/runtime/msg.hpp"
#include "term/runtime/thread_events.hpp"
#include "term/runtime/timer_clock.hpp"

namespace term {

class TimerThread {
 public:
  using Deliver = std::function<void(Msg)>;

  // Deadlines are taken on `clock`, which outlives the thread; `events` are
  // told on the thread.
  explicit TimerThread(Deliver deliver, TimerClock& clock = steadyTimerClock(),
                       ThreadEvents events = {});
  TimerThread(const TimerThread&) = delete;
  TimerThread& operator=(const TimerThread&) = delete;
  ~TimerThread();

  // Delivers `msg` once `delay` has passed. A timer with a non-empty `key`
  // cancels the pending one of the same key. The thread starts with the first
  // timer.
  void schedule(std::chrono::milliseconds delay, Msg msg, std::string key = {});
  // Drops the pending timer of `key`, if any: it delivers nothing.
  void cancel(const std::string& key);
  // Drops every pending timer and ends the thread; nothing is delivered once
  // this returns, and later timers are dropped.
  void stop();

 private:
  struct Pending {
    TimerClock::time_point due;
    std::uint64_t order;  // equal deadlines fire in the order they were set
    std::string key;
    Msg msg;
  };
  void run();
  void dropLocked(const std::string& key);  // under the lock

  Deliver deliver_;
  TimerClock& clock_;
  ThreadEvents events_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> pending_;  // a heap, earliest first
  std::uint64_t nextOrder_ = 0;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace term
