/*
 * Drives a viewport through its content, its scroll offset and its drawing onto a canvas. The
 * drawing tests share one path: a helper builds the viewport, `setContent` splits the text into
 * lines, `drawn` paints it inside a frame, and `rowsOf` turns the cells back into strings to
 * compare. Pens are read from the canvas itself, since the row strings carry no styling. Expected
 * offsets depend on the code panel helper giving one row to the bottom edge, so a height of 20
 * leaves 19 rows of text.
 */
#include "term/widgets/viewport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/screen/canvas.hpp"
#include "term/screen/style.hpp"
#include "term/text/width.hpp"
#include "term/widgets/draw_viewport.hpp"

namespace {

using term::MouseAction;
using term::MouseButton;
using term::MouseMsg;
using term::Viewport;

// The third entry of `sides` switches the bottom edge. There is no top edge in either frame, so
// content starts on canvas row 0, while the left border shifts it to column 1.
term::Style frame(bool bottom) {
  term::Style s;
  s.width = 80;
  s.border = &term::kNormalBorder;
  s.sides = {false, true, bottom, true};
  return s;
}

// The list panel's viewport: cut at `width` less its borders; framed 80
// wide left and right.
Viewport listViewport(int width, int height) {
  return Viewport::create(width - 2, height);
}
const term::Style kListFrame = frame(false);

// The code panel's viewport: 78 cells inside an 80-cell frame with borders
// left, right and bottom, `height` rows with the bottom edge.
Viewport codeViewport(int height) {
  return Viewport::create(78, height - 1);
}
const term::Style kCodeFrame = frame(true);

std::string numberedLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::to_string(i + 1);
  return s;
}

// The viewport drawn into a canvas as wide as the terminal and as tall as its frame.
term::Canvas drawn(const Viewport& v, const term::Style& frame, int width = 0) {
  // With no width given, the canvas holds at least the 80-cell frame, and grows for a wider
  // viewport: a width of 98 gives 100 columns. The frame's own width does not change with it.
  term::Canvas c(width > 0 ? width : std::max(80, v.width + 2),
                 v.height + frame.verticalFrameSize());
  term::drawViewport(c, v, 0, 0, frame);
  return c;
}

std::vector<std::string> rowsOf(const term::Canvas& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.height(); ++y) {
    std::string row;
    // Reads 80 columns, the frame's width, whatever the canvas width; a canvas narrower than that
    // must not be passed in. Cells beyond the frame are left out of the comparison.
    for (int x = 0; x < 80; ++x) row += c.at(x, y).grapheme();
    rows.push_back(row);
  }
  return rows;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ViewportContent, SplitsLinesAndMeasuresTheWidest) {
  // `longest` is in terminal cells, not bytes: three wide characters give 6. In the lone CR case
  // the literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the `\xBD` escape.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    int longest;
  } cases[] = {
      {"empty text is one empty line", "", {""}, 0},
      {"CR LF is one break", "ab\r\ncd", {"ab", "cd"}, 2},
      {"a lone CR is a control: one U+FFFD",
       "a\rb",
       {"a\xEF\xBF\xBD"
        "b"},
       3},
      {"trailing LF gives an empty last line", "abc\n", {"abc", ""}, 3},
      {"escapes count nothing, wide characters two",
       "\x1b[1mabc\x1b[0m\n日本語",
       {"abc", "日本語"},
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Viewport v = codeViewport(20);
    v.setContent(c.text);
    // Stops the test here if there are no lines, as the loop below dereferences them.
    ASSERT_TRUE(v.lines);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < v.lines->size(); ++i) got.emplace_back(v.lines->text(i));
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(v.longestLineWidth, c.longest);
  }
}

// 30 lines in 19 rows leave 30 - 19 = 11 as the highest offset. Five lines fit whole, so the
// result stops at 0 instead of going negative.
TEST(ViewportScroll, HighestOffsetPutsTheLastLineOnTheLastRow) {
  Viewport v = codeViewport(20);
  EXPECT_EQ(v.maxYOffset(), 0);  // no content
  v.setContent(numberedLines(30));
  EXPECT_EQ(v.maxYOffset(), 11);
  v.setContent(numberedLines(5));
  EXPECT_EQ(v.maxYOffset(), 0);
}

// The offset is held against the last line, not against `maxYOffset`. With 15 lines in 19 rows the
// highest scroll offset is 0, yet 9 stays because line index 9 exists. With 5 lines it is past the
// end and falls back to `maxYOffset`, here 0.
TEST(ViewportScroll, NewContentKeepsTheOffsetUnlessItIsPastTheLastLine) {
  Viewport v = codeViewport(20);
  v.setContent(numberedLines(30));
  v.yOffset = 9;
  v.setContent(numberedLines(15));
  EXPECT_EQ(v.yOffset, 9);
  v.setContent(numberedLines(5));
  EXPECT_EQ(v.yOffset, 0);

  // A shrunken list shows its last page.
  Viewport list = listViewport(80, 10);
  // Set before there is content. Twelve lines then put 20 past the end, and the fallback is 12 -
  // 10 = 2, which fills all ten rows.
  list.yOffset = 20;
  list.setContent(numberedLines(12));
  EXPECT_EQ(list.yOffset, 2);
}

MouseMsg wheel(MouseButton button, MouseAction action = MouseAction::Press, bool shift = false) {
  MouseMsg m;
  m.button = button;
  m.action = action;
  m.shift = shift;
  return m;
}

TEST(ViewportScroll, WheelStepsByThreeWithinTheLimits) {
  Viewport v = codeViewport(20);
  v.setContent(numberedLines(30));
  std::vector<int> offsets;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(v.update(wheel(MouseButton::WheelDown)).empty());
    offsets.push_back(v.yOffset);
  }
  // The fourth step would reach 12 and is held at 11; the fifth changes nothing.
  EXPECT_EQ(offsets, (std::vector<int>{3, 6, 9, 11, 11}));

  // Less than one step from the top, so the wheel must stop at 0 and not at -1.
  v.yOffset = 2;
  v.update(wheel(MouseButton::WheelUp));
  EXPECT_EQ(v.yOffset, 0);
  v.update(wheel(MouseButton::WheelUp));
  EXPECT_EQ(v.yOffset, 0);
}

TEST(ViewportScroll, OnlyUnshiftedVerticalWheelPressesScroll) {
  const MouseMsg ignored[] = {
      wheel(MouseButton::WheelDown, MouseAction::Release),
      wheel(MouseButton::WheelDown, MouseAction::Motion),
      wheel(MouseButton::WheelDown, MouseAction::Press, true),
      wheel(MouseButton::WheelUp, MouseAction::Press, true),
      wheel(MouseButton::WheelLeft),
      wheel(MouseButton::WheelRight),
      wheel(MouseButton::Left),
      wheel(MouseButton::Left, MouseAction::Release),
      wheel(MouseButton::Middle),
  };
  for (const auto& m : ignored) {
    Viewport v = codeViewport(20);
    v.setContent(numberedLines(30));
    // Offset 5 has room for a full step both ways, to 2 or to 8, so a message wrongly taken as a
    // scroll shows up in either direction.
    v.yOffset = 5;
    EXPECT_TRUE(v.update(m).empty());
    EXPECT_EQ(v.yOffset, 5) << "button " << static_cast<int>(m.button) << " action "
                            << static_cast<int>(m.action) << " shift " << m.shift;
  }

  // Without content the highest offset is 0, so even a valid wheel press leaves the viewport in
  // place.
  Viewport empty = codeViewport(20);
  empty.update(wheel(MouseButton::WheelDown));
  EXPECT_EQ(empty.yOffset, 0);
}

// Each text is five cells wide and is padded with 73 spaces to the 78 between the borders. Rows
// past the last line are still drawn, blank and framed.
TEST(ViewportDraw, ListViewportIsFramedLeftAndRight) {
  Viewport v = listViewport(80, 4);
  v.setContent("▶ one\n  two");
  const auto rows = rowsOf(drawn(v, kListFrame));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "│▶ one" + std::string(73, ' ') + "│");
  EXPECT_EQ(rows[1], "│  two" + std::string(73, ' ') + "│");
  EXPECT_EQ(rows[2], "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(rows[3], "│" + std::string(78, ' ') + "│");
}

TEST(ViewportDraw, CodeViewportShowsItsWindowAboveTheBottomEdge) {
  Viewport v = codeViewport(5);
  v.setContent(numberedLines(10));
  v.yOffset = 3;
  const auto rows = rowsOf(drawn(v, kCodeFrame));
  ASSERT_EQ(rows.size(), 5u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(rows[i], "│" + std::to_string(i + 4) + std::string(77, ' ') + "│");
  EXPECT_EQ(rows[4], "└" + repeat("─", 78) + "┘");
}

TEST(ViewportDraw, WideLinesAreCutAtTheFrameKeepingEscapes) {
  Viewport v = codeViewport(3);
  v.setContent("\x1b[1m" + std::string(100, 'x') + "\x1b[0m\nshort");
  const term::Canvas c = drawn(v, kCodeFrame);
  const auto rows = rowsOf(c);
  EXPECT_EQ(rows[0], "│" + std::string(78, 'x') + "│");
  // Column 78 is the last text cell, as column 0 holds the left border. Bold must reach right up
  // to the cut.
  EXPECT_EQ(c.at(78, 0).pen.attrs, term::kBold);
  EXPECT_EQ(rows[1], "│short" + std::string(73, ' ') + "│");
  EXPECT_EQ(c.at(1, 1).pen, term::Pen{}) << "the reset past the cut still counts";
}

// The viewport is 98 cells wide, so 110 x are cut to 98. The frame has room for 78, and the other
// 20 wrap to the next row, pushing "next" down to row 2.
TEST(ViewportDraw, OnAWideTerminalListRowsAreCutAtItsWidthThenWrap) {
  // The frame stays 80 cells, but the cut follows the viewport's own width.
  Viewport v = listViewport(100, 4);
  v.setContent(std::string(110, 'x') + "\nnext");
  const auto rows = rowsOf(drawn(v, kListFrame));
  EXPECT_EQ(rows[0], "│" + std::string(78, 'x') + "│");
  EXPECT_EQ(rows[1], "│" + std::string(20, 'x') + std::string(58, ' ') + "│");
  EXPECT_EQ(rows[2], "│next" + std::string(74, ' ') + "│");
}

TEST(ViewportDraw, TabsExpandAndWrapOntoTheRowsBelow) {
  Viewport v = codeViewport(4);
  // 71 cells and two tabs: 79 cells once the tabs are four spaces each.
  v.setContent("\t\t" + std::string(68, 'a') + " bb\nnext");
  const auto rows = rowsOf(drawn(v, kCodeFrame));
  // The break falls at the space before "bb": 8 + 68 cells of text, then two cells of padding.
  EXPECT_EQ(rows[0], "│" + std::string(8, ' ') + std::string(68, 'a') + std::string(2, ' ') + "│");
  EXPECT_EQ(rows[1], "│bb" + std::string(76, ' ') + "│");
  EXPECT_EQ(rows[2], "│next" + std::string(74, ' ') + "│");
}

TEST(ViewportDraw, TabsCountNoCellsWhereALineIsCutToTheWindow) {
  Viewport v = codeViewport(4);
  // Cut at 78 cells of text, the tab's spaces not counted: the spaces and a
  // word as wide as the frame, which the wrap breaks apart at the spaces.
  v.setContent("\t" + std::string(100, 'x') + "\nnext");
  const auto rows = rowsOf(drawn(v, kCodeFrame));
  // The four spaces and 78 x come to 82 cells. The spaces vanish at the break without taking a
  // row, so the x run fills row 0 and "next" follows directly on row 1.
  EXPECT_EQ(rows[0], "│" + std::string(78, 'x') + "│");
  EXPECT_EQ(rows[1], "│next" + std::string(74, ' ') + "│");
}

TEST(ViewportDraw, AColourLeftOnHoldsOnTheLinesBelowButNotOnTheFrame) {
  Viewport v = codeViewport(4);
  // Dry-run output wrapped mid-colour: the colour goes on, unclosed.
  v.setContent("\x1b[41mred\nstill red\x1b[0m\nplain");
  const term::Canvas c = drawn(v, kCodeFrame, 160);
  // Escape 41 sets the background to palette colour 1, which is the pen's third field; attributes
  // and foreground stay at their defaults.
  const term::Pen red{0, {}, term::Color::index(1)};
  EXPECT_EQ(c.at(1, 0).pen, red);
  EXPECT_EQ(c.at(1, 1).pen, red);
  EXPECT_EQ(c.at(1, 2).pen, term::Pen{});
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(c.at(0, y).pen, term::Pen{}) << "left border, row " << y;
    EXPECT_EQ(c.at(79, y).pen, term::Pen{}) << "right border, row " << y;
    // Column 40 lies past the text on every row, so the padding must stay uncoloured even where
    // the colour is still on.
    EXPECT_EQ(c.at(40, y).pen, term::Pen{}) << "filling, row " << y;
  }
}

TEST(ViewportDraw, AHeldColourShowsWhateverIsScrolledIntoView) {
  Viewport v = codeViewport(4);
  v.setContent("\x1b[41mred\nstill red\nand red\x1b[0m\nplain");
  // Three text rows for four lines make 1 the highest offset; the window starts at "still red".
  v.setYOffset(1);
  const term::Canvas c = drawn(v, kCodeFrame, 160);
  const term::Pen red{0, {}, term::Color::index(1)};
  // The line that set the colour is above the window; its colour is not.
  EXPECT_EQ(c.at(1, 0).pen, red);
  EXPECT_EQ(c.at(1, 1).pen, red);
  EXPECT_EQ(c.at(1, 2).pen, term::Pen{});
}

TEST(ViewportDraw, HeldUnderlineKeepsTabSpacesFromBreaking) {
  Viewport v = codeViewport(4);
  // The second line is underlined from the first: its expanded tab is one
  // word with what follows, which is cut at the panel's width.
  v.setContent("\x1b[4mu\n\t" + std::string(76, 'a') + "\x1b[0m");
  const auto rows = rowsOf(drawn(v, kCodeFrame));
  // The cut does not count the tab, so all 76 a survive it. Expanded, the line is 80 cells: the
  // first row takes 4 spaces and 74 a, and two a wrap. Compare the plain tab above, whose spaces
  // are dropped at the break.
  EXPECT_EQ(rows[1], "│" + std::string(4, ' ') + std::string(74, 'a') + "│");
  EXPECT_EQ(rows[2], "│aa" + std::string(76, ' ') + "│");
}

}  // namespace
