#pragma once
// Paces frames by a sliding window: at most `limit` frames in any one second.
// A frame goes out at once, on the caller's thread, whenever fewer than that
// many went out during the last second; only at the limit does it wait, and
// then only the newest waiting frame is written, as soon as the oldest write
// of the window has aged out. The program loop, the one user, keeps that time:
// due() says when, and the loop calls writeDue() from its own poll() timeout,
// so no thread of its own is needed.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  // When the waiting frame may be written; nullopt when none waits.
  std::optional<Clock::time_point> due() const;
  // Writes the waiting frame once its time has come.
  void writeDue(Clock::time_point now);
  // The next frame repaints the whole screen (after a resume from
  // suspension or anything else that may have touched the screen).
  void invalidate();
  // With `flush` a frame still waiting is written first; without, it is
  // dropped. Nothing is written after stop() until start().
  void stop(bool flush);

 private:
  bool windowFull(Clock::time_point now) const;
  void write(Clock::time_point now);

  Sink sink_;
  const Clock::duration window_;
  Rasterizer rasterizer_;
  std::string bytes_;
  // The frame waiting to be written. Once written the rasterizer keeps it;
  // the canvas it gave back goes to the caller of submit() when the frame
  // went out at once, and stays here when it waited.
  Canvas pending_;
  bool hasPending_ = false;
  // Times of the last writes, oldest at writes_[next_] once the ring is full.
  std::array<Clock::time_point, kMaxFramesPerWindow> writes_{};
  int written_ = 0;
  int next_ = 0;
  bool running_ = false;
};

}  // namespace term
