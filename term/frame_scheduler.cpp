/*
 * Submitted frames share one pending slot under a mutex. Either the caller's thread renders the
 * frame at once, when the interval has passed, or the timer thread does later; both go through
 * flushLocked.
 */
#include "term/frame_scheduler.hpp"

namespace term {

FrameScheduler::FrameScheduler(Sink sink, Clock::duration interval)
    : sink_(std::move(sink)), interval_(interval) {}

void FrameScheduler::start() {
  std::lock_guard lock(mutex_);
  if (running_) return;
  running_ = true;
  stopping_ = false;
  timer_ = std::thread([this] { runTimer(); });
}

void FrameScheduler::setSize(int width, int height) {
  std::lock_guard lock(mutex_);
  writer_.setSize(width, height);
}

void FrameScheduler::invalidate() {
  std::lock_guard lock(mutex_);
  writer_.invalidate();
}

void FrameScheduler::submit(std::string frame) {
  std::lock_guard lock(mutex_);
  if (!running_) return;
  pending_ = std::move(frame);
  const auto now = Clock::now();
  if (!lastWrite_ || now - *lastWrite_ >= interval_) {
    flushLocked(now);
  } else {
    wake_.notify_one();
  }
}

void FrameScheduler::stop(bool flush) {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopping_ = true;
  }
  wake_.notify_one();
  // Joined without the mutex, since the timer needs it to see stopping_ and leave.
  timer_.join();
  std::lock_guard lock(mutex_);
  if (flush) flushLocked(Clock::now());
  pending_.reset();
  running_ = false;
}

void FrameScheduler::flushLocked(Clock::time_point now) {
  if (!pending_) return;
  const std::string bytes = writer_.render(*pending_);
  pending_.reset();
  // Nothing written means lastWrite_ stays, so an unchanged frame does not delay the next.
  if (bytes.empty()) return;
  sink_(bytes);
  lastWrite_ = now;
}

void FrameScheduler::runTimer() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!pending_) {
      wake_.wait(lock, [&] { return stopping_ || pending_.has_value(); });
      continue;
    }
    const auto due = lastWrite_ ? *lastWrite_ + interval_ : Clock::now();
    // New frames do not end this wait: after a write at 0 ms, frames at 5 and 9 ms leave the
    // second, written at about 16.7 ms.
    if (wake_.wait_until(lock, due, [&] { return stopping_; })) break;
    if (pending_) flushLocked(Clock::now());
  }
}

}  // namespace term
