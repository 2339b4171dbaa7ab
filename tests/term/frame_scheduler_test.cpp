/*
 * Checks when submitted frames reach the output and from which thread, by giving the scheduler a
 * sink that records its writes. Below the limit of frames per window a submit writes at once; past
 * it one frame waits, is replaced by newer ones, and goes out when the window allows or at a
 * flushing stop. Each test starts the scheduler before submitting and stops it before the final
 * checks.
 */
#include "term/frame_scheduler.hpp"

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
    // Captures `this`, so a test must declare its Sink before the scheduler, which is then
    // destroyed first.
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
    // The predicate also counts writes made before the wait began; after ten seconds without
    // enough of them the result is false.
    return changed.wait_for(lock, 10s, [&] { return writes.size() >= n; });
  }
};

// A one-row frame showing `text`.
term::Canvas frame(const std::string& text) {
  term::Canvas c(20, 1);
  c.print(0, 0, text, {});
  return c;
}

TEST(FrameScheduler, FramesUnderTheLimitGoOutAtOnceFromTheCallersThread) {
  Sink sink;
  // With a window of one hour no time limit can pass during the test, so what is written depends
  // on the calls alone.
  term::FrameScheduler frames(sink.fn(), 1h);
  frames.start();
  for (int i = 0; i < term::FrameScheduler::kMaxFramesPerWindow; ++i) {
    term::Canvas c = frame("frame " + std::to_string(i));
    frames.submit(c);
    ASSERT_EQ(sink.count(), static_cast<std::size_t>(i + 1)) << "written before submit returned";
  }
  frames.stop(true);
  for (const auto& id : sink.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(FrameScheduler, AtTheLimitOnlyTheNewestFrameWaitsForTheWindow) {
  Sink sink;
  // Long enough to submit all the frames inside one window, yet short enough to wait for its end.
  term::FrameScheduler frames(sink.fn(), 300ms);
  frames.start();
  const int limit = term::FrameScheduler::kMaxFramesPerWindow;
  for (int i = 0; i < limit; ++i) {
    term::Canvas c = frame("frame " + std::to_string(i));
    frames.submit(c);
  }
  for (const char* text : {"late one", "late two", "newest"}) {
    term::Canvas c = frame(text);
    frames.submit(c);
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
      term::Canvas c = frame(std::to_string(i));
      frames.submit(c);
    }
    term::Canvas waiting = frame("waiting");
    frames.submit(waiting);
    frames.stop(flush);
    // The waiting frame adds one write with a flush and none without.
    EXPECT_EQ(sink.count(), limit + (flush ? 1 : 0));
  }
}

TEST(FrameScheduler, RepaintAllRewritesAnUnchangedFrame) {
  Sink sink;
  term::FrameScheduler frames(sink.fn(), 1h);
  frames.start();
  term::Canvas a = frame("same");
  frames.submit(a);
  term::Canvas b = frame("same");
  frames.submit(b);
  EXPECT_EQ(sink.count(), 1u);
  frames.invalidate();
  term::Canvas c = frame("same");
  frames.submit(c);
  // Stopping without a flush would drop a waiting frame, so a count of two shows that the submit
  // itself wrote the repaint.
  frames.stop(false);
  ASSERT_EQ(sink.count(), 2u);
  EXPECT_NE(sink.writes.back().find("\x1b[2J"), std::string::npos);
}

}  // namespace
