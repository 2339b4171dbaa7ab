#include "term/runtime/timer_thread.hpp"

#include <algorithm>
#include <utility>

namespace term {
namespace {

// std::push_heap keeps the greatest first; the earliest must come first.
struct Later {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
};

}  // namespace

TimerThread::TimerThread(Deliver deliver) : deliver_(std::move(deliver)) {}

TimerThread::~TimerThread() {
  stop();
}

void TimerThread::schedule(std::chrono::milliseconds delay, Msg msg, std::string key) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  if (!key.empty()) {
    const auto same = [&](const Pending& p) { return p.key == key; };
    const auto it = std::remove_if(pending_.begin(), pending_.end(), same);
    if (it != pending_.end()) {
      pending_.erase(it, pending_.end());
      std::make_heap(pending_.begin(), pending_.end(), Later{});
    }
  }
  pending_.push_back({Clock::now() + delay, nextOrder_++, std::move(key), std::move(msg)});
  std::push_heap(pending_.begin(), pending_.end(), Later{});
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  wake_.notify_one();
}

void TimerThread::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    pending_.clear();
  }
  wake_.notify_one();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TimerThread::run() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const Clock::time_point due = pending_.front().due;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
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
