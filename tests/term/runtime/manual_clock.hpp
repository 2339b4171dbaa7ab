#pragma once
// A timer clock the test moves by hand. advance() returns once the timer
// thread has delivered every timer due by the new time and waits again, so a
// test knows exactly what has fired, without sleeping.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "term/runtime/timer_clock.hpp"

namespace fixtures {

class ManualClock final : public term::TimerClock {
 public:
  time_point now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }

  void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                 time_point due) override {
    {
      std::lock_guard own(mutex_);
      if (due <= now_) return;
      waiterMutex_ = lock.mutex();
      waiter_ = &wake;
      ++blocked_;
      settled_.notify_all();
    }
    wake.wait(lock);
  }

  // Moves the time on and waits (at most `limit`, in real time) for the timer
  // thread to block again; false when it did not. Only while the timer thread
  // runs: the runner holding it must not have been stopped.
  bool advance(std::chrono::milliseconds step,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    now_ += step;
    const std::uint64_t seen = blocked_;
    std::mutex* const waiterMutex = waiterMutex_;
    std::condition_variable* const waiter = waiter_;
    lock.unlock();
    // Under the waiter's mutex: a thread between its look at now() and its
    // wait holds it, so this cannot slip in between and be lost.
    if (waiter) {
      std::lock_guard waiterLock(*waiterMutex);
      waiter->notify_all();
    }
    lock.lock();
    // A block counted after the time moved came with nothing due any more.
    return settled_.wait_for(lock, limit, [&] { return blocked_ > seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable settled_;
  time_point now_{};
  std::uint64_t blocked_ = 0;
  std::mutex* waiterMutex_ = nullptr;
  std::condition_variable* waiter_ = nullptr;
};

}  // namespace fixtures
