// Where the browser starts again with --stay, over recipes read afresh that
// may have changed meanwhile.

#include "app/return_place.hpp"

#include <gtest/gtest.h>

#include "tests/browser/fixtures.hpp"
#include "tests/fixtures/case_name.hpp"

namespace app {
namespace {

// One place to return to and where the browser must then stand: tab is the index of the category,
// row that of the recipe within it, both from 0.
struct PlaceCase {
  const char* label;
  ReturnPlace place;
  std::int64_t tab, row;
};

// GoogleTest finds this by argument lookup and prints the label for a failed case.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.label;
}

class ReturnTo : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ReturnTo, TheCategoryAndRecipeLeft) {
  browser::model m = browser::initialModelFrom(browser::testing::makeCatalogue(
      {{"Apps", {"install", "remove"}}, {"System", {"update", "clean", "reboot"}}}));
  returnTo(m, GetParam().place);
  EXPECT_EQ(m.currentTab, GetParam().tab);
  EXPECT_EQ(m.selectedRecipe, GetParam().row);
}

// In the second case Apps has no clean, so the recipe is found in System, tab 1, row 1: the recipe
// outweighs the category named with it.
const PlaceCase kPlaces[] = {
    {"the same category and recipe", {"System", "reboot"}, 1, 2},
    {"chosen from the search over another category", {"Apps", "clean"}, 1, 1},
    {"the recipe is gone: its category from the top", {"System", "gone"}, 1, 0},
    {"both are gone: the first category", {"Gone", "gone"}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Stay, ReturnTo, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

// The two parts are taken independently: install belongs to Apps, yet the place names System, the
// tab shown.
TEST(PlaceOf, TheCategoryShownAndTheRecipeChosen) {
  browser::model m = browser::initialModelFrom(
      browser::testing::makeCatalogue({{"Apps", {"install"}}, {"System", {"update"}}}));
  m.currentTab = 1;
  m.chosenRecipe = "install";
  const ReturnPlace place = placeOf(m);
  EXPECT_EQ(place.category, "System");
  EXPECT_EQ(place.recipe, "install");
}

}  // namespace
}  // namespace app
