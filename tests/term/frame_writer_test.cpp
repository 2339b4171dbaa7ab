#include "term/frame_writer.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "term/frame_scheduler.hpp"

namespace {

using term::FrameWriter;

// A writer that has already drawn `first` on a terminal of the given size.
FrameWriter drawn(const std::string& first, int width = 20, int height = 5) {
  FrameWriter w;
  w.setSize(width, height);
  w.render(first);
  return w;
}

TEST(FrameWriter, FirstFrameWritesItsNonBlankRows) {
  FrameWriter w;
  EXPECT_EQ(w.render("one\n\nthree"), "\x1b[1;1Hone\x1b[K\x1b[3;1Hthree\x1b[K");
}

TEST(FrameWriter, UnchangedFrameWritesNothing) {
  FrameWriter w = drawn("a\nb");
  EXPECT_EQ(w.render("a\nb"), "");
}

TEST(FrameWriter, OnlyChangedRowsAreRewritten) {
  FrameWriter w = drawn("a\nb\nc");
  EXPECT_EQ(w.render("a\nB\nc"), "\x1b[2;1HB\x1b[K");
  // A row that became blank is erased, not skipped.
  EXPECT_EQ(w.render("a\n\nc"), "\x1b[2;1H\x1b[K");
}

TEST(FrameWriter, RowsBelowAShorterFrameAreCleared) {
  FrameWriter w = drawn("a\nb\nc\nd");
  EXPECT_EQ(w.render("a\nb"), "\x1b[3;1H\x1b[J");
  // Once cleared they stay cleared.
  EXPECT_EQ(w.render("a\nX"), "\x1b[2;1HX\x1b[K");
}

TEST(FrameWriter, TallerFrameShowsItsLastRows) {
  FrameWriter w;
  w.setSize(20, 2);
  EXPECT_EQ(w.render("1\n2\n3\n4"), "\x1b[2J\x1b[1;1H3\x1b[K\x1b[2;1H4\x1b[K");
  // Scrolling by one moves every row.
  EXPECT_EQ(w.render("1\n2\n3\n4\n5"), "\x1b[1;1H4\x1b[K\x1b[2;1H5\x1b[K");
}

TEST(FrameWriter, LinesAreCutAtTheWidthKeepingEscapes) {
  FrameWriter w;
  w.setSize(4, 3);
  // The reset after the cut still arrives; a full row gets no erase, which
  // would wipe its last cell.
  EXPECT_EQ(w.render("\x1b[1mabcdef\x1b[0m\nab"),
            "\x1b[2J\x1b[1;1H\x1b[1mabcd\x1b[0m\x1b[2;1Hab\x1b[K");
}

TEST(FrameWriter, ResizeRepaintsEverythingEvenForTheSameFrame) {
  FrameWriter w = drawn("a\nb", 20, 5);
  w.setSize(30, 5);
  EXPECT_EQ(w.render("a\nb"), "\x1b[2J\x1b[1;1Ha\x1b[K\x1b[2;1Hb\x1b[K");
  w.setSize(30, 5);  // the same size again changes nothing
  EXPECT_EQ(w.render("a\nb"), "");
}

// Collects what the scheduler writes and lets a test wait for it.
class Recorder {
 public:
  term::FrameScheduler::Sink sink() {
    return [this](std::string_view bytes) {
      std::lock_guard lock(mutex_);
      writes_.emplace_back(bytes);
      changed_.notify_all();
    };
  }
  std::vector<std::string> writes() {
    std::lock_guard lock(mutex_);
    return writes_;
  }
  bool waitForWrites(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return writes_.size() >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> writes_;
};

TEST(FrameScheduler, FirstFrameAtOnceBurstWaitsAndOnlyItsNewestIsWritten) {
  Recorder out;
  // A long interval makes "within the interval" certain however slow the machine.
  term::FrameScheduler frames(out.sink(), std::chrono::hours(1));
  frames.start();
  frames.submit("first");
  ASSERT_EQ(out.writes().size(), 1u);
  frames.submit("second");
  frames.submit("third");
  EXPECT_EQ(out.writes().size(), 1u);
  frames.stop(true);  // the last flush writes what waits
  EXPECT_EQ(out.writes(),
            (std::vector<std::string>{"\x1b[1;1Hfirst\x1b[K", "\x1b[1;1Hthird\x1b[K"}));
}

TEST(FrameScheduler, TimerWritesTheWaitingFrame) {
  Recorder out;
  term::FrameScheduler frames(out.sink(), std::chrono::milliseconds(20));
  frames.start();
  frames.submit("first");
  frames.submit("second");
  ASSERT_TRUE(out.waitForWrites(2));
  EXPECT_EQ(out.writes().back(), "\x1b[1;1Hsecond\x1b[K");
  frames.stop(false);
}

TEST(FrameScheduler, StopWithoutFlushDropsTheWaitingFrame) {
  Recorder out;
  term::FrameScheduler frames(out.sink(), std::chrono::hours(1));
  frames.start();
  frames.submit("first");
  frames.submit("second");
  frames.stop(false);
  frames.submit("after");
  EXPECT_EQ(out.writes().size(), 1u);
}

}  // namespace
