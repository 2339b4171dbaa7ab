#include "term/runtime/frame_scheduler.hpp"

#include <utility>

namespace term {

FrameScheduler::FrameScheduler(Sink sink, Clock::duration window)
    : sink_(std::move(sink)), window_(window) {}

void FrameScheduler::start() {
  running_ = true;
}

bool FrameScheduler::windowFull(Clock::time_point now) const {
  return written_ >= kMaxFramesPerWindow &&
         now - writes_[static_cast<std::size_t>(next_)] < window_;
}

void FrameScheduler::submit(Canvas& frame) {
  if (!running_) return;
  std::swap(pending_, frame);
  hasPending_ = true;
  writeDue(Clock::now());
  // Written at once: the caller draws the next frame into the canvas the
  // rasterizer gave back, the size of the screen, so that two canvases take
  // turns and not three (a third costs its pages and their room in the cache).
  if (!hasPending_) std::swap(pending_, frame);
}

std::optional<FrameScheduler::Clock::time_point> FrameScheduler::due() const {
  if (!hasPending_) return std::nullopt;
  // The oldest write of the window ages out at this time (a window that is
  // not full has nothing to wait for).
  if (written_ < kMaxFramesPerWindow) return Clock::time_point{};
  return writes_[static_cast<std::size_t>(next_)] + window_;
}

void FrameScheduler::writeDue(Clock::time_point now) {
  if (running_ && hasPending_ && !windowFull(now)) write(now);
}

void FrameScheduler::invalidate() {
  rasterizer_.invalidate();
}

void FrameScheduler::stop(bool flush) {
  if (!running_) return;
  if (flush) write(Clock::now());
  hasPending_ = false;
  running_ = false;
}

void FrameScheduler::write(Clock::time_point now) {
  if (!hasPending_) return;
  hasPending_ = false;
  bytes_.clear();
  rasterizer_.renderTaking(pending_, bytes_);
  // A frame that changes nothing on the screen is not a frame written.
  if (bytes_.empty()) return;
  sink_(bytes_);
  writes_[static_cast<std::size_t>(next_)] = now;
  next_ = (next_ + 1) % kMaxFramesPerWindow;
  if (written_ < kMaxFramesPerWindow) ++written_;
}

}  // namespace term
