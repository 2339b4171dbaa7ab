#pragma once
// Paces frames by a sliding window: at most `limit` frames in any one second.
// A frame goes out at once, on the caller's thread, whenever fewer than that
// many went out during the last second; only at the limit does it wait, and
// then only the newest waiting frame is written, by a timer thread (started the
// first time a frame has to wait), as soon as the oldest write of the window has
// aged out.

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "term/screen/canvas.hpp"
#include "term/screen/rasterizer.hpp"

namespace term {

class FrameScheduler {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxFramesPerWindow = 60;

  explicit FrameScheduler(Sink sink, Clock::duration window = std::chrono::seconds(1));
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;
  ~FrameScheduler() { stop(false); }

  void start();
  // Takes the frame's cells; `frame` comes back holding a canvas to reuse.
  // A frame dropped in a burst is never turned into bytes.
  void submit(Canvas& frame);
  // The next frame repaints the whole screen (after a resume from
  // suspension or anything else that may have touched the screen).
  void invalidate();
  // Ends the timer. With `flush` a frame still waiting is written first;
  // without, it is dropped. Nothing is written after stop().
  void stop(bool flush);

 private:
  bool windowFull(Clock::time_point now) const;
  void writeLocked(Clock::time_point now);
  void runTimer();

  Sink sink_;
  const Clock::duration window_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Rasterizer rasterizer_;
  std::string bytes_;
  Canvas pending_;
  bool hasPending_ = false;
  // Times of the last writes, oldest at writes_[next_] once the ring is full.
  std::array<Clock::time_point, kMaxFramesPerWindow> writes_{};
  int written_ = 0;
  int next_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  std::thread timer_;
};

}  // namespace term
