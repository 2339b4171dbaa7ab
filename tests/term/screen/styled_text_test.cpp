#include "term/screen/styled_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::Canvas;
using term::Color;
using term::Pen;

std::string rowText(const Canvas& c, int y) {
  std::string s;
  for (int x = 0; x < c.width(); ++x) s += c.at(x, y).grapheme();
  return s;
}

TEST(StyledText, SgrRunsBecomeThePenOfTheirCells) {
  Canvas c(10, 2);
  term::paintStyled(c, 1, 0, "a\x1b[1;35mbc\x1b[0md\nx\x1b[38;5;145my");
  EXPECT_EQ(rowText(c, 0), " abcd     ");
  EXPECT_EQ(c.at(1, 0).pen, Pen{});
  EXPECT_EQ(c.at(2, 0).pen, (Pen{term::kBold, Color::index(5), {}}));
  EXPECT_EQ(c.at(3, 0).pen, (Pen{term::kBold, Color::index(5), {}}));
  EXPECT_EQ(c.at(4, 0).pen, Pen{});
  // Every line starts at the same column.
  EXPECT_EQ(rowText(c, 1), " xy       ");
  EXPECT_EQ(c.at(2, 1).pen.fg, Color::index(145));
}

TEST(StyledText, OutsideBytesCannotReachTheTerminalRaw) {
  Canvas c(12, 1);
  // Cursor moves, an OSC title, C0 and C1 controls, an invalid byte.
  term::paintStyled(c, 0, 0,
                    "a\x1b[2Jb\x1b]0;title\x07"
                    "c\x07\x08\xc2\x9b"
                    "d\xff"
                    "e");
  EXPECT_EQ(rowText(c, 0),
            "abcd\xEF\xBF\xBD"
            "e      ");
}

TEST(StyledText, WideCharactersAndTheRightEdge) {
  Canvas c(5, 1);
  // The wide character that would straddle the edge is cut, and so is all after it.
  term::paintStyled(c, 0, 0, "ab漢字z");
  EXPECT_EQ(rowText(c, 0), "ab漢 ");
  EXPECT_EQ(c.at(2, 0).width, 2);
  EXPECT_TRUE(c.at(3, 0).continuation());
  EXPECT_TRUE(c.at(4, 0).blank());

  // Overwriting half of a wide character blanks its other half.
  c.put(3, 0, "x", 1, {});
  EXPECT_TRUE(c.at(2, 0).blank());
  EXPECT_EQ(rowText(c, 0), "ab x ");
}

TEST(StyledText, ClustersStayWhole) {
  Canvas c(8, 1);
  // A mark after a sequence has no character to sit on: it is dropped rather
  // than made part of a cluster nobody measured.
  term::paintStyled(c, 0, 0, "e\xcc\x81\x1b[1m\u2600\uFE0F\x1b[m\u0301x");
  EXPECT_EQ(c.at(0, 0).grapheme(), "e\xcc\x81");
  EXPECT_EQ(c.at(1, 0).grapheme(), "\u2600\uFE0F");
  EXPECT_EQ(c.at(1, 0).width, 2);
  EXPECT_EQ(c.at(1, 0).pen.attrs, term::kBold);
  EXPECT_TRUE(c.at(2, 0).continuation());
  EXPECT_EQ(c.at(3, 0).grapheme(), "x");
}

TEST(StyledText, OneLineInItsColumnsCarryingThePen) {
  Canvas c(8, 2);
  Pen pen;
  // Cut after three columns; the reset past the cut still counts.
  EXPECT_EQ(term::paintStyledLine(c, 1, 0, "\x1b[31mabcd\x1b[0m\x1b[1m", 3, pen), 4);
  EXPECT_EQ(rowText(c, 0), " abc    ");
  EXPECT_EQ(c.at(1, 0).pen.fg, Color::index(1));
  EXPECT_EQ(pen, (Pen{term::kBold, {}, {}}));
  // The next line starts with the pen the last one left.
  term::paintStyledLine(c, 0, 1, "x", 8, pen);
  EXPECT_EQ(c.at(0, 1).pen, (Pen{term::kBold, {}, {}}));
}

}  // namespace
