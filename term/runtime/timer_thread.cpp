/*
 * Keeps delayed messages in a heap and hands them to a callback on one thread. schedule() pushes
 * an entry and starts the thread on first use; run() sleeps until the earliest deadline, pops that
 * entry and delivers it. The mutex guards the heap and the stop flag, and schedule(), cancel() and
 * stop() notify so that run() looks at both again.
 */
#include "term/runtime/timer_thread.hpp"

#include <algorithm>
#include <utility>

namespace term {
namespace {

// std::push_heap keeps the greatest first; the earliest must come first.
struct Later {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    // With equal deadlines and orders 3 and 4, the entry with 4 counts as later, so 3 fires first.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
};

class SteadyTimerClock final : public TimerClock {
 public:
  time_point now() override { return std::chrono::steady_clock::now(); }
  void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                 time_point due) override {
    if (due == time_point::max()) {
      wake.wait(lock);
    } else {
      wake.wait_until(lock, due);
    }
  }
};

}  // namespace

TimerClock& steadyTimerClock() {
  static SteadyTimerClock clock;
  return clock;
}

TimerThread::TimerThread(Deliver deliver, TimerClock& clock, ThreadEvents events)
    : deliver_(std::move(deliver)), clock_(clock), events_(std::move(events)) {}

TimerThread::~TimerThread() {
  stop();
}

void TimerThread::dropLocked(const std::string& key) {
  if (key.empty()) return;
  const auto same = [&](const Pending& p) { return p.key == key; };
  const auto it = std::remove_if(pending_.begin(), pending_.end(), same);
  if (it != pending_.end()) {
    pending_.erase(it, pending_.end());
    // Erasing breaks the heap order that push_heap and pop_heap rely on.
    std::make_heap(pending_.begin(), pending_.end(), Later{});
  }
}

void TimerThread::cancel(const std::string& key) {
  std::lock_guard lock(mutex_);
  dropLocked(key);
  // The thread waits on for the next one, if any; none wakes it meanwhile.
  wake_.notify_one();
}

void TimerThread::schedule(std::chrono::milliseconds delay, Msg msg, std::string key) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  dropLocked(key);
  pending_.push_back({clock_.now() + delay, nextOrder_++, std::move(key), std::move(msg)});
  std::push_heap(pending_.begin(), pending_.end(), Later{});
  if (!thread_.joinable()) thread_ = std::thread([this] { events_.around([this] { run(); }); });
  wake_.notify_one();
}

void TimerThread::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    pending_.clear();
  }
  wake_.notify_one();
  // Joined with the lock released, since run() needs it to see stopped_ and return. A callback
  // that calls stop() is on the timer thread, which cannot join itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TimerThread::run() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    if (pending_.empty()) {
      clock_.waitUntil(lock, wake_, TimerClock::time_point::max());
      continue;
    }
    const TimerClock::time_point due = pending_.front().due;
    // Checked afresh after each wait, which may end early: a 10 ms timer set during a 500 ms wait
    // becomes the front and shortens the wait.
    if (clock_.now() < due) {
      clock_.waitUntil(lock, wake_, due);
      continue;
    }
    std::pop_heap(pending_.begin(), pending_.end(), Later{});
    Msg msg = std::move(pending_.back().msg);
    pending_.pop_back();
    // Delivered outside the lock: the receiver may set the next timer.
    lock.unlock();
    deliver_(std::move(msg));
    lock.lock();
  }
}

}  // namespace term
