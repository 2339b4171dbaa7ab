// Outside text read once into lines of runs, and runs put into cells.
#include "term/screen/styled_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/screen/paint_runs.hpp"

namespace {

using term::Canvas;
using term::Color;
using term::Pen;

std::string rowText(const Canvas& c, int y) {
  std::string s;
  for (int x = 0; x < c.width(); ++x) s += c.at(x, y).grapheme();
  return s;
}

// Every line of the text read into runs, painted from column x to the edge.
void paint(Canvas& c, int x, std::string_view text) {
  const term::StyledLines lines = term::readStyledLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i)
    term::paintRuns(c, x, static_cast<int>(i), lines.line(i), c.width() - x);
}

std::vector<std::string> lineTexts(const term::StyledLines& lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string s;
    for (const term::StyledRun& r : lines.line(i)) s += r.text;
    out.push_back(s);
  }
  return out;
}

TEST(StyledLines, SplitAtLineFeeds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty text is one empty line", "", {""}},
      {"a final LF leaves an empty last line", "a\n", {"a", ""}},
      {"CR LF is one line end", "a\r\nb\r\n", {"a", "b", ""}},
      {"a lone CR is a control",
       "a\rb",
       {"a\xEF\xBF\xBD"
        "b"}},
      {"sequences take no bytes of the text", "\x1b[1ma\x1b[0m\n\x1b[31m\nb", {"a", "", "b"}},
      {"a tab is four spaces from where it is read", "\tx", {"    x"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lineTexts(term::readStyledLines(c.text)), c.lines) << c.name;
}

TEST(StyledLines, TheSpacesOfTabsAreKnownWithoutCountingAsWidth) {
  // Tabs on either side of a line end and of a pen change.
  const term::StyledLines lines = term::readStyledLines("a\t\x1b[1m\tb\t\nx\r\n\t\xC3\xA4");
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines.tabSpaces(0), (std::vector<std::size_t>{1, 5, 10}));
  EXPECT_EQ(lines.widthWithoutTabs(0), 2);
  EXPECT_EQ(lines.tabSpaces(1), std::vector<std::size_t>{});
  EXPECT_EQ(lines.tabSpaces(2), std::vector<std::size_t>{0});
  EXPECT_EQ(lines.widthWithoutTabs(2), 1);
}

TEST(StyledLines, PensHoldAcrossLinesAndChangeOnlyAtSequences) {
  const term::StyledLines lines = term::readStyledLines("a\x1b[41mb\nc\x1b[0md\ne");
  ASSERT_EQ(lines.size(), 3U);
  const Pen red{0, {}, Color::index(1)};
  const std::vector<term::StyledRun> first = lines.line(0), second = lines.line(1);
  ASSERT_EQ(first.size(), 2U);
  EXPECT_EQ(first[1].text, "b");
  EXPECT_EQ(first[1].pen, red);
  ASSERT_EQ(second.size(), 2U);
  // The line starts in the colour the line above left on.
  EXPECT_EQ(second[0].text, "c");
  EXPECT_EQ(second[0].pen, red);
  EXPECT_EQ(second[1].pen, Pen{});
  EXPECT_EQ(lines.line(2).front().pen, Pen{});
}

TEST(StyledLines, SequencesAreMarkedWhereTheyStood) {
  // A sequence that changes nothing still stands between the runs, and one
  // before a line feed stays with the line it ends.
  std::vector<std::vector<bool>> marks;
  term::readStyledText("a\x1b[0mb \x1b[0m\nc", [&](std::span<const term::StyledRun> runs, bool) {
    std::vector<bool> m;
    for (const term::StyledRun& r : runs) m.push_back(r.afterSgr);
    marks.push_back(m);
  });
  EXPECT_EQ(marks, (std::vector<std::vector<bool>>{{false, true, true}, {false}}));
}

TEST(PaintRuns, SgrRunsBecomeThePenOfTheirCells) {
  Canvas c(10, 2);
  paint(c, 1, "a\x1b[1;35mbc\x1b[0md\nx\x1b[38;5;145my");
  EXPECT_EQ(rowText(c, 0), " abcd     ");
  EXPECT_EQ(c.at(1, 0).pen, Pen{});
  EXPECT_EQ(c.at(2, 0).pen, (Pen{term::kBold, Color::index(5), {}}));
  EXPECT_EQ(c.at(3, 0).pen, (Pen{term::kBold, Color::index(5), {}}));
  EXPECT_EQ(c.at(4, 0).pen, Pen{});
  // Every line starts at the same column.
  EXPECT_EQ(rowText(c, 1), " xy       ");
  EXPECT_EQ(c.at(2, 1).pen.fg, Color::index(145));
}

TEST(PaintRuns, OutsideBytesCannotReachTheTerminalRaw) {
  Canvas c(12, 1);
  // Cursor moves, an OSC title, a C0 control, a C1 CSI with its final byte,
  // an invalid byte: each one replacement character.
  paint(c, 0,
        "a\x1b[2Jb\x1b]0;title\x07"
        "c\x07\xc2\x9b"
        "d\xff"
        "e");
  EXPECT_EQ(rowText(c, 0),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "e   ");
}

TEST(PaintRuns, WideCharactersAndTheRightEdge) {
  Canvas c(5, 1);
  // The wide character that would straddle the edge is cut, and so is all after it.
  paint(c, 0, "ab漢字z");
  EXPECT_EQ(rowText(c, 0), "ab漢 ");
  EXPECT_EQ(c.at(2, 0).width, 2);
  EXPECT_TRUE(c.at(3, 0).continuation());
  EXPECT_TRUE(c.at(4, 0).blank());
}

TEST(PaintRuns, ClustersStayWhole) {
  Canvas c(8, 1);
  // A mark after a sequence has no character to sit on in its run: it is
  // dropped rather than made part of a cluster nobody measured.
  paint(c, 0, "e\xcc\x81\x1b[1m\u2600\uFE0F\x1b[m\u0301x");
  EXPECT_EQ(c.at(0, 0).grapheme(), "e\xcc\x81");
  EXPECT_EQ(c.at(1, 0).grapheme(), "\u2600\uFE0F");
  EXPECT_EQ(c.at(1, 0).width, 2);
  EXPECT_EQ(c.at(1, 0).pen.attrs, term::kBold);
  EXPECT_TRUE(c.at(2, 0).continuation());
  EXPECT_EQ(c.at(3, 0).grapheme(), "x");
}

TEST(PaintRuns, CutAtItsColumns) {
  Canvas c(8, 1);
  const term::StyledLines lines = term::readStyledLines("\x1b[31mabcd\x1b[0m");
  EXPECT_EQ(term::paintRuns(c, 1, 0, lines.line(0), 3), 4);
  EXPECT_EQ(rowText(c, 0), " abc    ");
  EXPECT_EQ(c.at(1, 0).pen.fg, Color::index(1));
}

}  // namespace
