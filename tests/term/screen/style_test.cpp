#include "term/screen/style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using term::Canvas;
using term::ColorFacts;
using term::ColorProfile;
using term::Line;
using term::Pen;
using term::Style;

const term::AdaptiveColor kText = {"240", "#faebd7"};
const term::AdaptiveColor kSelection = {"5", "5"};

std::string row(const Canvas& c, int y) {
  std::string s;
  for (int x = 0; x < c.width(); ++x) s += c.at(x, y).grapheme();
  return s;
}

std::vector<std::string> rows(const Canvas& c) {
  std::vector<std::string> out;
  for (int y = 0; y < c.height(); ++y) out.push_back(row(c, y));
  return out;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

Style bordered(term::Sides sides) {
  Style s;
  s.border = &term::kNormalBorder;
  s.sides = sides;
  return s;
}

TEST(StylePen, ColoursFollowTheFacts) {
  struct Case {
    ColorFacts facts;
    std::uint8_t attrs;
    term::AdaptiveColor colour;
    Pen expected;
  } cases[] = {
      {{ColorProfile::Ansi256, true},
       term::kBold,
       kText,
       {term::kBold, term::Color::index(230), {}}},
      {{ColorProfile::Ansi256, false},
       term::kBold,
       kText,
       {term::kBold, term::Color::index(240), {}}},
      {{ColorProfile::TrueColor, true}, 0, kText, {0, term::Color::rgb(250, 235, 215), {}}},
      {{ColorProfile::Ansi16, true}, 0, {"12", "12"}, {0, term::Color::index(12), {}}},
      {{ColorProfile::Ansi16, false}, 0, {"236", "#a8a8a8"}, {0, term::Color::index(0), {}}},
      {{ColorProfile::Ansi16, true}, 0, {"236", "#a8a8a8"}, {0, term::Color::index(7), {}}},
      {{ColorProfile::TrueColor, false}, 0, kText, {0, term::Color::index(240), {}}},
      {{ColorProfile::TrueColor, true}, 0, kSelection, {0, term::Color::index(5), {}}},
      // A colour text that is neither an index nor "#rrggbb" gives no colour.
      {{ColorProfile::TrueColor, true}, term::kItalic, {"x", "#12345"}, {term::kItalic, {}, {}}},
      // Without colour nothing shows, attributes included.
      {{ColorProfile::NoColor, true}, term::kBold | term::kItalic, kText, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(term::resolvePen(c.facts, c.attrs, &c.colour), c.expected)
        << static_cast<int>(c.facts.profile) << c.facts.darkBackground;
}

TEST(StylePen, UnderlinedSpacesKeepColourUnderlineAndReverseOnly) {
  const Pen tab{
      term::kBold | term::kItalic | term::kUnderline | term::kReverse, term::Color::index(152), {}};
  EXPECT_EQ(term::spacePenOf(tab),
            (Pen{term::kUnderline | term::kReverse, term::Color::index(152), {}}));
  const Pen bold{term::kBold, term::Color::index(5), {}};
  EXPECT_EQ(term::spacePenOf(bold), bold);

  Canvas c(3, 1);
  Line line;
  line.add("a b", tab, term::spacePenOf(tab));
  line.draw(c, 0, 0);
  EXPECT_EQ(c.at(0, 0).pen, tab);
  EXPECT_EQ(c.at(1, 0).pen, term::spacePenOf(tab));
  EXPECT_EQ(c.at(2, 0).pen, tab);
}

TEST(StyleDraw, BorderSides) {
  struct Case {
    term::Sides sides;
    std::vector<std::string> expected;
  } cases[] = {
      {{true, true, true, true}, {"┌─┐", "│x│", "└─┘"}},
      {{false, false, false, false}, {"x  ", "   ", "   "}},
      {{true, false, true, false}, {"─  ", "x  ", "─  "}},
      {{false, true, false, true}, {"│x│", "   ", "   "}},
      {{false, true, true, true}, {"│x│", "└─┘", "   "}},
      {{true, false, false, true}, {"┌─ ", "│x ", "   "}},
  };
  for (const auto& c : cases) {
    Canvas canvas(3, 3);
    const Line x("x", Pen{});
    bordered(c.sides).draw(canvas, 0, 0, {&x, 1});
    EXPECT_EQ(rows(canvas), c.expected);
  }
}

TEST(StyleDraw, CellsAreCentredWithTheOddCellAfter) {
  struct Case {
    int width;
    std::string text, expected;
  } cases[] = {
      {4, "← ", " ←  "},
      {4, " →", "  → "},
      {21, "General", spaces(7) + "General" + spaces(7)},
      {21, "Apps", spaces(8) + "Apps" + spaces(9)},
      {3, "abcd", "abc"},  // wider than its cell: cut by the canvas, not moved
  };
  for (const auto& c : cases) {
    Style s;
    s.width = c.width;
    s.alignHorizontal = 0.5;
    Canvas canvas(c.width, 1);
    const Line line(c.text, Pen{});
    const Style::Size size = s.draw(canvas, 0, 0, {&line, 1});
    EXPECT_EQ(row(canvas, 0), c.expected) << c.text;
    EXPECT_EQ(size.width, std::max(c.width, line.cells()));
  }
}

TEST(StyleDraw, HeightAddsBlankRowsByVerticalAlignment) {
  struct Case {
    double position;
    int row;
  } cases[] = {{0.0, 0}, {1.0, 3}, {0.5, 1}};
  for (const auto& c : cases) {
    Style s;
    s.height = 4;
    s.alignVertical = c.position;
    Canvas canvas(1, 4);
    const Line x("x", Pen{});
    EXPECT_EQ(s.draw(canvas, 0, 0, {&x, 1}).height, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(row(canvas, y), y == c.row ? "x" : " ") << c.position;
  }
  // Lines beyond the height are all drawn.
  Style one;
  one.height = 1;
  const Line two[] = {Line("a", Pen{}), Line("b", Pen{})};
  Canvas canvas(1, 2);
  EXPECT_EQ(one.draw(canvas, 0, 0, two).height, 2);
}

TEST(StyleDraw, FooterBoxFillsToSixRowsOrGrows) {
  Style footer = bordered({false, true, true, true});
  footer.height = 6;
  footer.padding = {0, 1, 0, 1};
  const Pen text{0, term::Color::index(230), {}};
  const std::string wide(76, 'w');
  for (int n : {3, 8}) {
    std::vector<Line> lines = {Line("short", text), Line(), Line(wide, text)};
    for (int i = 3; i < n; ++i) lines.emplace_back("line", text);
    Canvas canvas(80, 10);
    const Style::Size size = footer.draw(canvas, 0, 0, lines);
    EXPECT_EQ(size.width, 80);
    ASSERT_EQ(size.height, std::max(n, 6) + 1) << n;
    EXPECT_EQ(row(canvas, 0), "│ short" + spaces(72) + "│");
    EXPECT_EQ(row(canvas, 1), "│" + spaces(78) + "│");
    EXPECT_EQ(row(canvas, 2), "│ " + wide + " │");
    EXPECT_EQ(row(canvas, size.height - 1), "└" + repeat("─", 78) + "┘");
    // The text has its pen; padding and filling are blank.
    EXPECT_EQ(canvas.at(2, 0).pen, text);
    EXPECT_TRUE(canvas.at(1, 0).blank());
    EXPECT_TRUE(canvas.at(7, 0).blank());
  }
}

TEST(StyleDraw, TooSmallNoticeIsCentredBothWays) {
  Style notice = bordered({});
  notice.alignHorizontal = notice.alignVertical = 0.5;
  notice.height = 17;
  notice.width = 78;
  const Line lines[] = {Line("Your terminal size is too small.", Pen{}),
                        Line("Please resize the terminal window.", Pen{})};
  Canvas canvas(80, 19);
  notice.draw(canvas, 0, 0, lines);
  EXPECT_EQ(row(canvas, 8),
            "│" + spaces(23) + "Your terminal size is too small." + spaces(23) + "│");
  EXPECT_EQ(row(canvas, 9),
            "│" + spaces(22) + "Please resize the terminal window." + spaces(22) + "│");
  EXPECT_EQ(row(canvas, 7), "│" + spaces(78) + "│");
  EXPECT_EQ(row(canvas, 10), "│" + spaces(78) + "│");
}

TEST(StyleDraw, LineRunsAndBlanksKeepTheirPens) {
  const Pen muted{term::kItalic, term::Color::index(145), {}};
  const Pen name{term::kBold, term::Color::index(5), {}};
  Line line;
  line.blanks(2, muted).add("ab", muted).add("漢", name).blanks(1, Pen{});
  EXPECT_EQ(line.cells(), 7);
  Canvas canvas(8, 1);
  EXPECT_EQ(line.draw(canvas, 1, 0), 8);
  EXPECT_EQ(row(canvas, 0), "   ab漢 ");
  EXPECT_EQ(canvas.at(1, 0).pen, muted);
  EXPECT_EQ(canvas.at(3, 0).pen, muted);
  EXPECT_EQ(canvas.at(5, 0).pen, name);
  EXPECT_TRUE(canvas.at(6, 0).continuation());
  EXPECT_TRUE(canvas.at(7, 0).blank());
}

TEST(StyleDraw, FrameSizes) {
  Style s = bordered({false, true, true, true});
  s.padding = {1, 2, 0, 3};
  EXPECT_EQ(s.horizontalFrameSize(), 2 + 5);
  EXPECT_EQ(s.verticalFrameSize(), 1 + 1);
  Style sidesWithoutGlyphs;
  sidesWithoutGlyphs.sides = {true, true, true, true};
  EXPECT_EQ(sidesWithoutGlyphs.horizontalFrameSize(), 0);
}

TEST(StyleDraw, PlaceBefore) {
  struct Case {
    int room, cells;
    double position;
    int expected;
  } cases[] = {{6, 3, 0.5, 1}, {6, 2, 0.0, 0}, {6, 2, 1.0, 4},
               {3, 3, 0.5, 0}, {2, 3, 0.5, 0}, {5, 1, 0.25, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(term::placeBefore(c.room, c.cells, c.position), c.expected)
        << c.room << " " << c.cells << " " << c.position;
}

}  // namespace
