#include "term/screen/rasterizer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fixtures/vterm_screen.hpp"
#include "tests/fixtures/without_scroll_up_down.hpp"

namespace {

using fixtures::VtermScreen;
using term::Canvas;
using term::Cell;
using term::Color;
using term::Pen;

std::string describe(const Canvas& c, int x, int y) {
  const Cell& cell = c.at(x, y);
  return "(" + std::to_string(x) + "," + std::to_string(y) + ") '" + std::string(cell.grapheme()) +
         "' w" + std::to_string(cell.width) + " attrs " + std::to_string(cell.pen.attrs) + " fg " +
         std::to_string(static_cast<int>(cell.pen.fg.kind)) + "/" + std::to_string(cell.pen.fg.r) +
         " bg " + std::to_string(static_cast<int>(cell.pen.bg.kind)) + "/" +
         std::to_string(cell.pen.bg.r);
}

// Cell for cell: characters, widths, attributes and colours.
::testing::AssertionResult sameScreen(const Canvas& want, const Canvas& got) {
  if (want.width() != got.width() || want.height() != got.height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (!(want.at(x, y) == got.at(x, y)))
        return ::testing::AssertionFailure()
               << "want " << describe(want, x, y) << " got " << describe(got, x, y);
  return ::testing::AssertionSuccess();
}

// Pens a terminal can show and libvterm can report back.
const Pen kPens[] = {
    {},
    {term::kBold, {}, {}},
    {term::kItalic | term::kUnderline, {}, {}},
    {term::kReverse, Color::index(2), {}},
    {0, Color::index(5), {}},
    {term::kBold, Color::index(5), {}},
    {0, Color::index(12), {}},
    {0, Color::index(145), {}},
    {term::kStrike | term::kBlink, Color::rgb(250, 235, 215), {}},
    {0, {}, Color::index(4)},
    {term::kBold, Color::index(1), Color::rgb(10, 20, 30)},
};
const char* const kNarrow[] = {"a", "Z", "é", "─", "│", "▶", "0", "~"};
const char* const kWide[] = {"漢", "字", "😀"};

class GridMaker {
 public:
  explicit GridMaker(unsigned seed) : rng_(seed) {}

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void randomCell(Canvas& c, int x, int y) {
    const Pen& pen = kPens[pick(static_cast<int>(std::size(kPens)))];
    const int kind = pick(10);
    if (kind < 3) {
      c.put(x, y, " ", 1, kind == 0 ? pen : Pen{});
    } else if (kind < 8) {
      c.put(x, y, kNarrow[pick(static_cast<int>(std::size(kNarrow)))], 1, pen);
    } else {
      // Also tried in the last column, where it cannot fit and is refused.
      c.put(x, y, kWide[pick(static_cast<int>(std::size(kWide)))], 2, pen);
    }
  }

  Canvas random(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pick(3) != 0) randomCell(c, x, y);
    // A wide character in the last two columns of some rows.
    if (w >= 2)
      for (int y = 0; y < h; y += 2) c.put(w - 2, y, kWide[0], 2, kPens[pick(4)]);
    return c;
  }

  // A successor that looks like a next frame: a few cells changed, a band
  // moved by whole rows, a tail blanked, or something else entirely.
  Canvas successor(const Canvas& first) {
    const int w = first.width(), h = first.height();
    Canvas next = first;
    switch (pick(5)) {
      case 0:
        return random(w, h);
      case 1: {
        const int top = pick(h), bottom = top + pick(h - top);
        const int by = pick(2) ? 1 + pick(3) : -(1 + pick(3));
        for (int y = top; y <= bottom; ++y) {
          const int from = y + by;
          for (int x = 0; x < w; ++x) {
            if (from >= top && from <= bottom) {
              const Cell& c = first.at(x, from);
              if (!c.continuation()) next.put(x, y, c.grapheme(), c.width, c.pen);
            } else {
              next.put(x, y, " ", 1, {});
            }
          }
        }
        break;
      }
      case 2: {
        const int y = pick(h);
        next.fill(pick(w), y, w, {});
        break;
      }
      default:
        break;
    }
    const int changes = pick(8);
    for (int i = 0; i < changes; ++i) randomCell(next, pick(w), pick(h));
    return next;
  }

 private:
  std::mt19937 rng_;
};

TEST(Rasterizer, TerminalShowsTheSecondGridAfterTheFirstInFullThenTheDiff) {
  const int sizes[][2] = {{1, 1}, {2, 3}, {7, 5}, {13, 4}, {80, 24}, {31, 9}};
  for (const auto& size : sizes) {
    for (unsigned seed = 0; seed < 60; ++seed) {
      SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " seed " +
                   std::to_string(seed));
      GridMaker make(seed * 7919u + static_cast<unsigned>(size[0]));
      Canvas frame = make.random(size[0], size[1]);
      term::Rasterizer r;
      // The same frames handed over rather than copied: each is drawn into
      // the canvas the previous one gave back, as the program loop does.
      term::Rasterizer taker;
      Canvas handed;
      VtermScreen screen(size[0], size[1]);
      // A few frames in a row, so that what the rasterizer remembers (pen,
      // cursor, grid) is used as well as set.
      for (int step = 0; step < 4; ++step) {
        std::string bytes;
        r.render(frame, bytes);
        screen.feed(bytes);
        ASSERT_TRUE(sameScreen(frame, screen.canvas())) << "frame " << step;
        handed = frame;
        std::string takenBytes;
        taker.renderTaking(handed, takenBytes);
        ASSERT_EQ(takenBytes, bytes) << "frame " << step;
        frame = make.successor(frame);
      }
    }
  }
}

TEST(Rasterizer, UnchangedFrameWritesNothing) {
  GridMaker make(1);
  const Canvas c = make.random(20, 5);
  term::Rasterizer r;
  std::string bytes;
  r.render(c, bytes);
  bytes.clear();
  r.render(c, bytes);
  EXPECT_EQ(bytes, "");
}

TEST(Rasterizer, RepaintsInFullWhenToldOrResized) {
  GridMaker make(2);
  const Canvas c = make.random(12, 4);
  term::Rasterizer r;
  std::string bytes;
  r.render(c, bytes);

  // Something wrote over the screen behind our back; after the hook the
  // frame is brought back although it did not change.
  VtermScreen screen(12, 4);
  screen.feed("garbage\x1b[7mover\x1b[31m everything");
  r.invalidate();
  bytes.clear();
  r.render(c, bytes);
  EXPECT_EQ(bytes.rfind("\x1b[m\x1b[2J", 0), 0u) << bytes;
  screen.feed(bytes);
  EXPECT_TRUE(sameScreen(c, screen.canvas()));

  const Canvas bigger = make.random(15, 6);
  bytes.clear();
  r.render(bigger, bytes);
  EXPECT_EQ(bytes.rfind("\x1b[m\x1b[2J", 0), 0u) << bytes;
}

TEST(Rasterizer, BottomRightCellLeavesTheScreenWhereItWas) {
  // Written with auto-wrap off, the last cell cannot scroll the screen even
  // on a terminal that wraps at once, and auto-wrap is back on afterwards.
  Canvas c(4, 2);
  c.print(0, 0, "top", {});
  c.print(0, 1, "edge", {});
  term::Rasterizer r;
  std::string bytes;
  r.render(c, bytes);
  EXPECT_NE(bytes.find("\x1b[?7l"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\x1b[?7h");
  VtermScreen screen(4, 2);
  screen.feed(bytes);
  EXPECT_TRUE(sameScreen(c, screen.canvas()));
}

struct BandMove {
  const char* name;
  int by;  // > 0: the list moved up (the highlight went down)
  std::string_view scroll;
};

class BandScroll : public ::testing::TestWithParam<BandMove> {};

TEST_P(BandScroll, MovesByIndexOrReverseIndexNotRewritten) {
  const int by = GetParam().by;
  Canvas before(30, 10), after(30, 10);
  const Pen pen{0, Color::index(145), {}};
  for (int i = 0; i < 8; ++i) {
    before.print(0, i + 1, "row number " + std::to_string(10 + i), pen);
    after.print(0, i + 1, "row number " + std::to_string(10 + i + by), pen);
  }
  before.print(0, 0, "header", {});
  after.print(0, 0, "header", {});
  before.print(0, 9, "footer", {});
  after.print(0, 9, "footer", {});
  term::Rasterizer r;
  std::string bytes;
  r.render(before, bytes);
  VtermScreen screen(30, 10);
  screen.feed(bytes);
  bytes.clear();
  r.render(after, bytes);
  EXPECT_NE(bytes.find(GetParam().scroll), std::string::npos) << bytes;
  EXPECT_EQ(fixtures::withoutScrollUpDown(bytes), bytes)
      << "CSI S and CSI T are not VT100 nor console";
  // Only the rows that came in are written.
  EXPECT_EQ(bytes.find("row number " + std::to_string(by > 0 ? 13 : 12)), std::string::npos);
  screen.feed(fixtures::withoutScrollUpDown(bytes));
  EXPECT_TRUE(sameScreen(after, screen.canvas()));
}

INSTANTIATE_TEST_SUITE_P(Rasterizer, BandScroll,
                         ::testing::Values(BandMove{"up_one", 1, "\x1b[2;9r\x1b[9H\n\x1b[r"},
                                           BandMove{"up_three", 3, "\x1b[2;9r\x1b[9H\n\n\n\x1b[r"},
                                           BandMove{"down_one", -1, "\x1b[2;9r\x1b[2H\x1bM\x1b[r"},
                                           BandMove{"down_two", -2,
                                                    "\x1b[2;9r\x1b[2H\x1bM\x1bM\x1b[r"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// What libvterm shows at column x of the first row.
std::string shownAt(const VtermScreen& screen, int x) {
  return std::string(screen.canvas().at(x, 0).grapheme());
}

// libvterm adds up the widths of a cluster's code points, as xterm and the
// Linux console do: one column for a narrow emoji with U+FE0F, six for a
// family of three. The text after such a cluster must still stand in the
// column the canvas has it in, the first frame and every change after.
TEST(Rasterizer, TextAfterAClusterMeasuredApartStandsInItsColumn) {
  const struct {
    const char* what;
    std::string cluster;
    int width;
  } cases[] = {
      {"VS16 emoji, narrower apart", "\u2600\uFE0F", 2},
      {"ZWJ family, wider apart", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 2},
      {"skin tone, wider apart", "\U0001F44D\U0001F3FD", 2},
      {"flag, the same apart", "\U0001F1E9\U0001F1EA", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VtermScreen screen(12, 1);
    term::Rasterizer r;
    std::string out;
    Canvas canvas(12, 1);
    // A first frame with something in every column, which the cluster's
    // frame must leave nothing of.
    canvas.print(0, 0, "abcdefghijkl", {});
    r.render(canvas, out);
    canvas.clear();
    EXPECT_EQ(canvas.print(0, 0, "-" + c.cluster + "xy", {}), 1 + c.width + 2);
    out.clear();
    r.render(canvas, out);
    screen.feed(out);
    EXPECT_EQ(shownAt(screen, 1 + c.width), "x") << screen.text();
    EXPECT_EQ(shownAt(screen, 2 + c.width), "y") << screen.text();
    for (int x = 3 + c.width; x < 12; ++x) EXPECT_EQ(shownAt(screen, x), " ") << screen.text();
    EXPECT_EQ(screen.text().find_first_of("abcdefghijkl"), std::string::npos) << screen.text();

    // Only the text after it changes: still in its column.
    canvas.print(1 + c.width, 0, "zw", {});
    out.clear();
    r.render(canvas, out);
    screen.feed(out);
    EXPECT_EQ(shownAt(screen, 1 + c.width), "z") << screen.text();
    EXPECT_EQ(shownAt(screen, 2 + c.width), "w") << screen.text();
  }
}

// Near the right edge, what a family draws past the cell on such a terminal
// stays in its row: auto-wrap is off, and the last column is written again.
TEST(Rasterizer, AClusterMeasuredApartNearTheEdgeStaysInItsRow) {
  VtermScreen screen(8, 2);
  term::Rasterizer r;
  std::string out;
  Canvas canvas(8, 2);
  canvas.print(0, 0, "abcde\U0001F468\u200D\U0001F469\u200D\U0001F467z", {});
  canvas.print(0, 1, "12345678", {});
  r.render(canvas, out);
  screen.feed(out);
  EXPECT_EQ(shownAt(screen, 7), "z") << screen.text();
  EXPECT_EQ(screen.text().substr(screen.text().find('\n') + 1), "12345678");
}

}  // namespace
