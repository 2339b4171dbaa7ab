// Where the parts of a frame land, for the cases where text wraps: these pin
// the zones the frames had when they were found by scanning the drawn text.

#include "render/layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "term/screen/color_facts.hpp"
#include "tests/fixtures/catalogue.hpp"

namespace {

using render::Zone;

browser::model sized(const catalogue::Catalogue& cat, int w, int h, term::ColorFacts colors = {}) {
  browser::model m = browser::initialModelFrom(cat);
  m.colors = colors;
  return m.Update(term::WindowSizeMsg{w, h}).first;
}

const std::string kLongCategory = "A very long category name that wraps in its cell";

TEST(Layout, LongCategoryNamesAreCutAndTheTabRowKeepsItsLine) {
  const auto cat = fixtures::makeCatalogue(
      {{kLongCategory, {{"x", "", 0}}}, {"Apps", {{"y", "", 0}}}, {"System", {{"z", "", 0}}}});
  for (int tab : {0, 1}) {
    auto m = sized(cat, 80, 24);
    m.currentTab = tab;
    const render::Layout l = render::layout(m);
    EXPECT_EQ(l.header->height, 8) << tab;
    EXPECT_EQ(l.leftTab, (Zone{1, 3, 25, 3})) << tab;
    EXPECT_EQ(l.rightTab, (Zone{54, 3, 78, 3})) << tab;
  }
}

TEST(Layout, FooterRowsCountTheNameAttributeBytesOnAColourTerminal) {
  // A 56-character name fits after "Selected: " in 76 bytes without colour,
  // and moves to a line of its own with the 11 bytes of its attributes.
  const std::string name(56, 'n');
  std::string description;
  for (int i = 0; i < 4; ++i) description += std::string(i ? " " : "") + std::string(70, 'd');
  const auto cat = fixtures::makeCatalogue({{"General", {{name, description, 0}}}});
  EXPECT_EQ(render::layout(sized(cat, 80, 24)).footer->height, 8);
  EXPECT_EQ(render::layout(sized(cat, 80, 24, {term::ColorProfile::Ansi256, true})).footer->height,
            9);
}

TEST(Layout, FramesWithoutPanelsHaveNoZones) {
  const auto cat = fixtures::makeCatalogue({{"General", {{"a", "", 0}}}});
  EXPECT_FALSE(render::layout(browser::initialModelFrom(cat)).panels);
  const auto small = sized(cat, 79, 24);
  ASSERT_TRUE(small.tooSmall);
  const render::Layout l = render::layout(small);
  EXPECT_FALSE(l.panels);
  EXPECT_FALSE(l.recipeZone(0));
}

}  // namespace
