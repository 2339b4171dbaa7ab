#pragma once
// Paces frames: at most one write per interval (1/60 s). A frame that comes
// when nothing was written for a whole interval goes out at once, so a key
// press reaches the screen without waiting for a tick; frames that come
// faster wait, and only the newest of them is written when the interval is up.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "term/frame_writer.hpp"

namespace term {

class FrameScheduler {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  using Clock = std::chrono::steady_clock;

  explicit FrameScheduler(Sink sink, Clock::duration interval = std::chrono::microseconds(16667));
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;
  ~FrameScheduler() { stop(false); }

  void start();
  void setSize(int width, int height);
  // The next frame is written whole rather than as a difference.
  void invalidate();
  void submit(std::string frame);
  // Ends the timer. With `flush` a frame still waiting is written first;
  // without, it is dropped. Nothing is written after stop().
  void stop(bool flush);

 private:
  void flushLocked(Clock::time_point now);
  void runTimer();

  Sink sink_;
  const Clock::duration interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  FrameWriter writer_;
  std::optional<std::string> pending_;
  std::optional<Clock::time_point> lastWrite_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread timer_;
};

}  // namespace term
