/*
 * Checks how a frame scheduler limits its writes within a window, with a recording sink in place
 * of a terminal. The window is an hour long, so no place in it frees up by real time while a test
 * runs; where a later moment is needed, the test passes it to `writeDue` itself. Frames enter
 * through `submit` between `start` and `stop`, and the sink's count, taken right after a call,
 * tells whether that call wrote the frame or held it back.
 */
#include "term/runtime/frame_scheduler.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records each write with the thread it came from.
struct Sink {
  std::mutex mutex;
  std::vector<std::string> writes;
  std::vector<std::thread::id> threads;

  term::FrameScheduler::Sink fn() {
    return [this](std::string_view bytes) {
      std::lock_guard lock(mutex);
      // Stored as a copy: the view is only sure to hold for the length of this call.
      writes.emplace_back(bytes);
      threads.push_back(std::this_thread::get_id());
    };
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return writes.size();
  }
};

// A one-row frame showing `text`.
void submit(term::FrameScheduler& frames, const std::string& text) {
  term::Canvas canvas(20, 1);
  canvas.print(0, 0, text, {});
  frames.submit(canvas);
}

TEST(FrameScheduler, FramesUnderTheLimitGoOutAtOnceFromTheCallersThread) {
  Sink sink;
  term::FrameScheduler frames(sink.fn(), 1h);
  frames.start();
  for (int i = 0; i < term::FrameScheduler::kMaxFramesPerWindow; ++i) {
    submit(frames, "frame " + std::to_string(i));
    ASSERT_EQ(sink.count(), static_cast<std::size_t>(i + 1)) << "written before submit returned";
  }
  frames.stop(true);
  for (const auto& id : sink.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(FrameScheduler, AtTheLimitOnlyTheNewestFrameWaitsForTheWindow) {
  Sink sink;
  term::FrameScheduler frames(sink.fn(), 1h);
  frames.start();
  const int limit = term::FrameScheduler::kMaxFramesPerWindow;
  // Taken before the first write, so it can only be earlier than that write; that is why the due
  // time is checked with "at least" and not "equal".
  const auto firstWrite = term::FrameScheduler::Clock::now();
  for (int i = 0; i < limit; ++i) {
    submit(frames, "frame " + std::to_string(i));
  }
  EXPECT_FALSE(frames.due()) << "nothing waits while the window has room";
  for (const char* text : {"late one", "late two", "newest"}) {
    submit(frames, text);
  }
  EXPECT_EQ(sink.count(), static_cast<std::size_t>(limit)) << "the window is full";
  // The waiting frame may go once the first write of the window is an hour old.
  const auto due = frames.due();
  ASSERT_TRUE(due);
  EXPECT_GE(*due, firstWrite + 1h);
  frames.writeDue(*due - 1ms);
  EXPECT_EQ(sink.count(), static_cast<std::size_t>(limit)) << "not before its time";
  frames.writeDue(*due);
  ASSERT_EQ(sink.count(), static_cast<std::size_t>(limit) + 1)
      << "the frames in between are dropped";
  EXPECT_NE(sink.writes.back().find("newest"), std::string::npos) << sink.writes.back();
  EXPECT_FALSE(frames.due());
  frames.stop(true);
  EXPECT_EQ(sink.count(), static_cast<std::size_t>(limit) + 1);
}

TEST(FrameScheduler, StopFlushesOrDropsTheWaitingFrame) {
  const auto limit = static_cast<std::size_t>(term::FrameScheduler::kMaxFramesPerWindow);
  for (bool flush : {false, true}) {
    Sink sink;
    term::FrameScheduler frames(sink.fn(), 1h);
    frames.start();
    for (std::size_t i = 0; i < limit; ++i) {
      submit(frames, std::to_string(i));
    }
    // One frame over the limit, so it waits; a flushing stop then gives limit + 1 writes, a
    // dropping one leaves limit.
    submit(frames, "waiting");
    frames.stop(flush);
    EXPECT_EQ(sink.count(), limit + (flush ? 1 : 0));
  }
}

TEST(FrameScheduler, RepaintAllRewritesAnUnchangedFrame) {
  Sink sink;
  term::FrameScheduler frames(sink.fn(), 1h);
  frames.start();
  submit(frames, "same");
  submit(frames, "same");
  EXPECT_EQ(sink.count(), 1u);
  frames.invalidate();
  submit(frames, "same");
  // Stopped without a flush, so the second write can only have come from the submit itself.
  frames.stop(false);
  ASSERT_EQ(sink.count(), 2u);
  EXPECT_NE(sink.writes.back().find("\x1b[2J"), std::string::npos);
}

}  // namespace
