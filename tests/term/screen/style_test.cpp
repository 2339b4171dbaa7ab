/*
 * Checks how colours, attributes, border sides and padding turn into pens, canvas cells and frame
 * sizes. The pen tests compare resolved pens with expected ones, directly or read back from a
 * printed canvas. The border test draws into a small canvas and compares its rows as text, so a
 * misplaced glyph shows as a changed string.
 */
#include "term/screen/style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using term::Canvas;
using term::ColorFacts;
using term::ColorProfile;
using term::Pen;
using term::Style;

// The first text serves a light background, the second a dark one: under TrueColor the cases below
// get index 240 or rgb(250, 235, 215), which is #faebd7.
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

Style bordered(term::Sides sides) {
  Style s;
  s.border = &term::kNormalBorder;
  s.sides = sides;
  return s;
}

TEST(StylePen, ColoursFollowTheFacts) {
  // Ansi16 pulls richer colours into its palette: 236 becomes index 0 and #a8a8a8 becomes 7, while
  // 12 already fits and stays.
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
  // With neither underline nor reverse set, the pen comes back whole, bold included.
  const Pen bold{term::kBold, term::Color::index(5), {}};
  EXPECT_EQ(term::spacePenOf(bold), bold);

  Canvas c(3, 1);
  // The last argument is the pen for spaces, so only cell 1 gets the reduced one.
  c.print(0, 0, "a b", tab, term::spacePenOf(tab));
  EXPECT_EQ(c.at(0, 0).pen, tab);
  EXPECT_EQ(c.at(1, 0).pen, term::spacePenOf(tab));
  EXPECT_EQ(c.at(2, 0).pen, tab);
}

TEST(StyleDraw, BorderSides) {
  // The border around one cell.
  struct Case {
    // The order is top, right, bottom, left. A side left out takes no row or column, so without a
    // top the walls start in row 0, and a corner needs both its sides.
    term::Sides sides;
    std::vector<std::string> expected;
  } cases[] = {
      {{true, true, true, true}, {"┌─┐", "│ │", "└─┘"}},
      {{false, false, false, false}, {"   ", "   ", "   "}},
      {{true, false, true, false}, {"─  ", "   ", "─  "}},
      {{false, true, false, true}, {"│ │", "   ", "   "}},
      {{false, true, true, true}, {"│ │", "└─┘", "   "}},
      {{true, false, false, true}, {"┌─ ", "│  ", "   "}},
  };
  for (const auto& c : cases) {
    Canvas canvas(3, 3);
    bordered(c.sides).drawBorder(canvas, 0, 0, 1, 1);
    EXPECT_EQ(rows(canvas), c.expected);
  }
}

TEST(StyleDraw, FrameSizes) {
  Style s = bordered({false, true, true, true});
  // Same order as the sides: 3 + 2 padding columns and two walls make 7; one padding row and the
  // bottom border make 2.
  s.padding = {1, 2, 0, 3};
  EXPECT_EQ(s.horizontalFrameSize(), 2 + 5);
  EXPECT_EQ(s.verticalFrameSize(), 1 + 1);
  Style sidesWithoutGlyphs;
  sidesWithoutGlyphs.sides = {true, true, true, true};
  EXPECT_EQ(sidesWithoutGlyphs.horizontalFrameSize(), 0);
}

TEST(StyleDraw, PlaceBefore) {
  // Half of 3 spare cells is 1.5, which gives 1; content wider than the room gives 0, not a
  // negative offset.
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
