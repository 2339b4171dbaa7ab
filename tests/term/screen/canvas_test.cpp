/*
 * Checks what ends up in a canvas's cells when text, single clusters and fills are drawn, above
 * all where wide characters are cut by an edge or overwritten in part. Most tests draw on a small
 * canvas and compare a row, flattened to text by row(), along with the column print() returns. The
 * rule behind many cases is that half a wide character never stays: when one of its cells is
 * overwritten, the other becomes a blank. Further tests cover the pens, the advance stored in a
 * cell, and rows scrolled off the top.
 */
#include "term/screen/canvas.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using term::Canvas;
using term::Pen;

const Pen kBold{term::kBold, {}, {}};
const Pen kUnder{term::kUnderline, {}, {}};
// Three emoji held together by two joiners: five code points and 18 bytes, yet one cluster.
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";

// A row as text: continuation cells show as '+', so that a wide character's
// two cells and a blanked half are told apart.
std::string row(const Canvas& c, int y) {
  std::string s;
  for (int x = 0; x < c.width(); ++x)
    s += c.at(x, y).continuation() ? std::string("+") : std::string(c.at(x, y).grapheme());
  return s;
}

struct PrintCase {
  const char* label;
  std::function<int(Canvas&)> draw;  // returns the column print() gave back
  std::string want;                  // row 0 of a 6-cell canvas
  // The column after the last cell drawn, or the starting column when nothing was.
  int end;
};

TEST(CanvasPrint, Table) {
  // In the second case a and b take columns 3 and 4, and the wide character would need 5 and 6 on
  // a canvas that ends at 5. Printing stops there: the x after it is not drawn either, although it
  // would fit, and the result is 5.
  const PrintCase cases[] = {
      {"text stops at the right edge", [](Canvas& c) { return c.print(2, 0, "abcdef", {}); },
       "  abcd", 6},
      {"a wide character that does not fit in the last cell is left out",
       [](Canvas& c) { return c.print(3, 0, "ab界x", {}); }, "   ab ", 5},
      {"a wide character takes its cell and a continuation",
       [](Canvas& c) { return c.print(0, 0, "a界b", {}); }, "a界+b  ", 4},
      {"ASCII over a wide character's lead blanks its continuation",
       [](Canvas& c) {
         // Takes cells 1 and 2; the x then replaces the lead in cell 1, so cell 2 must turn blank.
         c.print(1, 0, "界", {});
         return c.print(1, 0, "x", {});
       },
       " x    ", 2},
      {"ASCII over a continuation blanks the lead",
       [](Canvas& c) {
         c.print(1, 0, "界", {});
         return c.print(2, 0, "x", {});
       },
       "  x   ", 3},
      {"a run of ASCII ending on a wide character's lead blanks its continuation",
       [](Canvas& c) {
         // Takes cells 2 and 3. The run covers 0 to 2, so only its last letter meets the lead, and
         // cell 3 lies beyond the run.
         c.print(2, 0, "界", {});
         return c.print(0, 0, "xyz", {});
       },
       "xyz   ", 3},
      {"a run of ASCII starting on a continuation blanks the lead",
       [](Canvas& c) {
         c.print(0, 0, "界", {});
         return c.print(1, 0, "xy", {});
       },
       " xy   ", 3},
      {"a run of ASCII over a whole wide character and the lead of another",
       [](Canvas& c) {
         // The two take cells 1 to 4. The run covers 0 to 3: the first goes completely, the second
         // loses its lead, and its continuation in cell 4 is blanked.
         c.print(1, 0, "界界", {});
         return c.print(0, 0, "wxyz", {});
       },
       "wxyz  ", 4},
      {"controls are skipped, invalid bytes show as the replacement character",
       [](Canvas& c) {
         // The literal is split because a hex escape takes every hex digit that follows, and b is
         // one.
         return c.print(0, 0,
                        "a\x07\x1b\xff"
                        "b",
                        {});
       },
       "a\xEF\xBF\xBD"
       "b   ",
       3},
      {"a combining mark joins the character before it",
       [](Canvas& c) { return c.print(0, 0, "e\u0301x", {}); }, "e\u0301x    ", 2},
      {"an emoji with VS16 takes two cells",
       [](Canvas& c) { return c.print(0, 0, "\u2600\uFE0Fx", {}); }, "\u2600\uFE0F+x   ", 3},
      {"a ZWJ family is one cluster of two cells",
       [](Canvas& c) { return c.print(0, 0, kFamily + "x", {}); }, kFamily + "+x   ", 3},
      {"a flag is one cluster of two cells",
       [](Canvas& c) { return c.print(0, 0, "\U0001F1E9\U0001F1EAx", {}); },
       "\U0001F1E9\U0001F1EA+x   ", 3},
      {"a wide cluster that does not fit in the last cell is left out",
       [](Canvas& c) { return c.print(4, 0, "a\u2600\uFE0F", {}); }, "    a ", 5},
      {"a cluster longer than a cell keeps its longest sound prefix",
       [](Canvas& c) { return c.print(0, 0, kFamily + "\u200D\U0001F466x", {}); },
       kFamily + "+x   ", 3},
      {"a mark with nothing to sit on is dropped",
       [](Canvas& c) { return c.print(0, 0, "\u0301x", {}); }, "x     ", 1},
      {"a start left of the canvas draws nothing",
       [](Canvas& c) { return c.print(-1, 0, "ab", {}); }, "      ", -1},
  };
  for (const auto& tc : cases) {
    Canvas c(6, 2);
    const int end = tc.draw(c);
    EXPECT_EQ(row(c, 0), tc.want) << tc.label;
    EXPECT_EQ(end, tc.end) << tc.label;
  }
}

// What a terminal that adds up the widths of code points advances for a
// cell, which the rasterizer needs to know where that differs.
TEST(CanvasPut, CellsKnowWhatCodePointsAddUpTo) {
  const struct {
    std::string cluster;
    // The sum over code points, not the cluster's width: the family is 2+0+2+0+2 = 6 though it
    // fills two cells, and the sun with VS16 is 1+0 = 1.
    int advance;
  } cases[] = {
      {"a", 1},
      {"\u754C", 2},
      {"\u2600\uFE0F", 1},
      {kFamily, 6},
      {kFamily + "\u200D\U0001F466", 6},  // what is kept of it
      {"\U0001F1E9\U0001F1EA", 2},
  };
  for (const auto& c : cases) {
    Canvas by5(6, 1), byCluster(6, 1);
    const term::Grapheme g = term::graphemeAt(c.cluster, 0);
    // Makes sure the sample is a single cluster, or the two put() calls would not be given the
    // same thing.
    ASSERT_EQ(g.length, c.cluster.size());
    by5.put(0, 0, c.cluster, g.width, {});
    byCluster.put(0, 0, c.cluster, g, {});
    EXPECT_EQ(by5.at(0, 0).advance, c.advance) << c.cluster;
    // The call given only a width must store the same cell, advance included, as the one given the
    // whole grapheme.
    EXPECT_TRUE(by5 == byCluster) << c.cluster;
  }
}

TEST(CanvasPrint, SpacesTakeTheSpacingPen) {
  Canvas c(6, 1);
  c.print(0, 0, "a b\u00a0c", kBold, kUnder);
  EXPECT_EQ(c.at(0, 0).pen, kBold);
  EXPECT_EQ(c.at(1, 0).pen, kUnder);
  EXPECT_EQ(c.at(2, 0).pen, kBold);
  EXPECT_EQ(c.at(3, 0).pen, kUnder);  // the no-break space is white space too
  EXPECT_EQ(c.at(4, 0).pen, kBold);
}

TEST(CanvasPrint, RowsAboveTheShownOnesAdvanceButDrawNothing) {
  Canvas c(6, 2);
  c.setTopRow(1);
  // Row 0 now lies above the canvas, yet the result is still 1+1+2 = 4, so a caller can go on from
  // that column. Row 1 lands in the canvas's first row.
  EXPECT_EQ(c.print(0, 0, "ab界", {}), 4);
  EXPECT_EQ(c.print(0, 1, "cd", {}), 2);
  EXPECT_EQ(row(c, 0), "cd    ");
  EXPECT_EQ(row(c, 1), "      ");
}

TEST(CanvasFill, CellsOutsideTheCanvasAreLeftOutAndHalvesBlanked) {
  Canvas c(6, 1);
  c.print(0, 0, "界", {});
  // Asks for columns -2 to 0, of which only 0 exists; it holds the wide character's lead.
  c.fill(-2, 0, 3, {}, "─");
  EXPECT_EQ(row(c, 0), "─     ");  // the wide character's continuation went with its lead
  c.print(4, 0, "界", {});
  // Asks for columns 5 to 8, of which only 5 exists. It holds the continuation, so the lead in
  // cell 4 turns into a space.
  c.fill(5, 0, 4, kBold, "─");
  EXPECT_EQ(row(c, 0), "─    ─");
  EXPECT_EQ(c.at(5, 0).pen, kBold);
  EXPECT_EQ(c.at(4, 0).grapheme(), " ");
}

}  // namespace
