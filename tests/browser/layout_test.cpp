// Where the parts of a frame land, for the cases where text wraps: these pin
// the zones the frames had when they were found by scanning the drawn text.

#include "browser/layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "term/screen/color_facts.hpp"
#include "tests/fixtures/catalogue.hpp"

namespace {

using browser::Zone;

browser::model sized(const catalogue::Catalogue& cat, int w, int h, term::ColorFacts colors = {}) {
  browser::model m = browser::initialModelFrom(cat);
  m.colors = colors;
  return m.Update(term::WindowSizeMsg{w, h}).first;
}

const std::string kLongCategory = "A very long category name that wraps in its cell";

TEST(Layout, TabZonesFollowCategoryNamesThatWrapInTheirCells) {
  const auto cat = fixtures::makeCatalogue(
      {{kLongCategory, {{"x", "", 0}}}, {"Apps", {{"y", "", 0}}}, {"System", {{"z", "", 0}}}});
  struct Case {
    int tab;
    int headerRows;
    Zone left, right;
  };
  const Case cases[] = {
      // The active name wraps: the right zone starts on its last line.
      {0, 9, {1, 3, 25, 3}, {29, 4, 53, 4}},
      // The previous name wraps: the left zone ends on its last line, left of
      // where it began, and the right one follows on that line.
      {1, 10, {1, 3, 21, 5}, {50, 5, 74, 5}},
  };
  for (const Case& c : cases) {
    auto m = sized(cat, 80, 24);
    m.currentTab = c.tab;
    const browser::Layout l = browser::layout(m);
    EXPECT_EQ(browser::panelRows(m).header, c.headerRows) << c.tab;
    EXPECT_EQ(l.leftTab, c.left) << c.tab;
    EXPECT_EQ(l.rightTab, c.right) << c.tab;
  }
}

TEST(Layout, WideTerminalWrapsALongRowAndMovesTheRowsBelowIt) {
  const std::string longName = std::string(90, 'n') + "-" + std::string(30, 'm');
  const auto cat =
      fixtures::makeCatalogue({{"General", {{"a", "", 0}, {longName, "", 0}, {"b", "", 0}}}});
  auto m = sized(cat, 200, 24);
  const browser::Layout l = browser::layout(m);
  EXPECT_EQ(l.recipeZone(0), (Zone{1, 8, 3, 8}));
  // The name is broken where the line is full and goes on on the next line.
  EXPECT_EQ(l.recipeZone(1), (Zone{1, 9, 43, 10}));
  EXPECT_EQ(l.recipeZone(2), (Zone{1, 11, 3, 11}));
  // On 80 columns every row is cut at 78 cells instead, one row each.
  auto narrow = sized(cat, 80, 24);
  EXPECT_EQ(browser::layout(narrow).recipeZone(1), (Zone{1, 9, 78, 9}));
}

TEST(Layout, FooterRowsCountTheNameAttributeBytesOnAColourTerminal) {
  // A 56-character name fits after "Selected: " in 76 bytes without colour,
  // and moves to a line of its own with the 11 bytes of its attributes.
  const std::string name(56, 'n');
  std::string description;
  for (int i = 0; i < 4; ++i) description += std::string(i ? " " : "") + std::string(70, 'd');
  const auto cat = fixtures::makeCatalogue({{"General", {{name, description, 0}}}});
  EXPECT_EQ(browser::panelRows(sized(cat, 80, 24)).footer, 8);
  EXPECT_EQ(browser::panelRows(sized(cat, 80, 24, {term::ColorProfile::Ansi256, true})).footer, 9);
}

TEST(Layout, FramesWithoutPanelsHaveNoZones) {
  const auto cat = fixtures::makeCatalogue({{"General", {{"a", "", 0}}}});
  EXPECT_FALSE(browser::layout(browser::initialModelFrom(cat)).panels);
  const auto small = sized(cat, 79, 24);
  ASSERT_TRUE(small.tooSmall);
  const browser::Layout l = browser::layout(small);
  EXPECT_FALSE(l.panels);
  EXPECT_FALSE(l.recipeZone(0));
}

}  // namespace
