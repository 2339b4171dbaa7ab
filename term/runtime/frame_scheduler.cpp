#include "term/runtime/frame_scheduler.hpp"

#include <utility>

namespace term {

FrameScheduler::FrameScheduler(Sink sink, Clock::duration window)
    : sink_(std::move(sink)), window_(window) {}

void FrameScheduler::start() {
  std::lock_guard lock(mutex_);
  if (running_) return;
  running_ = true;
  stopping_ = false;
}

bool FrameScheduler::windowFull(Clock::time_point now) const {
  return written_ >= kMaxFramesPerWindow &&
         now - writes_[static_cast<std::size_t>(next_)] < window_;
}

void FrameScheduler::submit(Canvas& frame) {
  std::lock_guard lock(mutex_);
  if (!running_) return;
  std::swap(pending_, frame);
  hasPending_ = true;
  const auto now = Clock::now();
  if (!windowFull(now)) {
    writeLocked(now);
  } else if (!timer_.joinable()) {
    // The timer is needed only once frames come faster than the limit: a
    // program that never reaches it never starts the thread (nor pays for
    // its stack and its malloc arena).
    timer_ = std::thread([this] { runTimer(); });
  } else {
    wake_.notify_one();
  }
}

void FrameScheduler::invalidate() {
  std::lock_guard lock(mutex_);
  rasterizer_.invalidate();
}

void FrameScheduler::stop(bool flush) {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopping_ = true;
  }
  wake_.notify_one();
  if (timer_.joinable()) timer_.join();
  std::lock_guard lock(mutex_);
  if (flush) writeLocked(Clock::now());
  hasPending_ = false;
  running_ = false;
}

void FrameScheduler::writeLocked(Clock::time_point now) {
  if (!hasPending_) return;
  hasPending_ = false;
  bytes_.clear();
  rasterizer_.render(pending_, bytes_);
  // A frame that changes nothing on the screen is not a frame written.
  if (bytes_.empty()) return;
  sink_(bytes_);
  writes_[static_cast<std::size_t>(next_)] = now;
  next_ = (next_ + 1) % kMaxFramesPerWindow;
  if (written_ < kMaxFramesPerWindow) ++written_;
}

void FrameScheduler::runTimer() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!hasPending_) {
      wake_.wait(lock, [&] { return stopping_ || hasPending_; });
      continue;
    }
    // The oldest write of the window ages out at this time.
    const auto due = writes_[static_cast<std::size_t>(next_)] + window_;
    if (wake_.wait_until(lock, due, [&] { return stopping_; })) break;
    const auto now = Clock::now();
    if (hasPending_ && !windowFull(now)) writeLocked(now);
  }
}

}  // namespace term
