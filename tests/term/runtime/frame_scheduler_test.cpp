#include "term/runtime/frame_scheduler.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records each write with the thread it came from.
struct Sink {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> writes;
  std::vector<std::thread::id> threads;

  term::FrameScheduler::Sink fn() {
    return [this](std::string_view bytes) {
      std::lock_guard lock(mutex);
      writes.emplace_back(bytes);
      threads.push_back(std::this_thread::get_id());
      changed.notify_all();
    };
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return writes.size();
  }
  bool waitForCount(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return writes.size() >= n; });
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
  term::FrameScheduler frames(sink.fn(), 300ms);
  frames.start();
  const int limit = term::FrameScheduler::kMaxFramesPerWindow;
  for (int i = 0; i < limit; ++i) {
    submit(frames, "frame " + std::to_string(i));
  }
  for (const char* text : {"late one", "late two", "newest"}) {
    submit(frames, text);
  }
  EXPECT_EQ(sink.count(), static_cast<std::size_t>(limit)) << "the window is full";
  ASSERT_TRUE(sink.waitForCount(static_cast<std::size_t>(limit) + 1));
  frames.stop(true);
  ASSERT_EQ(sink.count(), static_cast<std::size_t>(limit) + 1)
      << "the frames in between are dropped";
  EXPECT_NE(sink.writes.back().find("newest"), std::string::npos) << sink.writes.back();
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
  frames.stop(false);
  ASSERT_EQ(sink.count(), 2u);
  EXPECT_NE(sink.writes.back().find("\x1b[2J"), std::string::npos);
}

}  // namespace
