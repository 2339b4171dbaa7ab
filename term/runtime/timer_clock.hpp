#pragma once
// The time the timer thread goes by. The program runs on the steady clock;
// a test hands in a clock it moves by hand, so that no test waits for a timer
// in real time.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace term {

class TimerClock {
 public:
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~TimerClock() = default;
  virtual time_point now() = 0;
  // Blocks on `wake` (`lock` held by the caller, released while blocked)
  // until `due` has come on this clock or `wake` is notified; may return
  // early. time_point::max() waits for the notification alone.
  virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                         time_point due) = 0;
};

// std::chrono::steady_clock, shared by every timer thread of the program.
TimerClock& steadyTimerClock();

}  // namespace term
