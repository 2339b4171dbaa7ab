#include "browser/model.hpp"

#include <gtest/gtest.h>

#include "browser/search.hpp"
#include "tests/browser/fixtures.hpp"

namespace browser {
namespace {

using testing::makeCatalogue;
using testing::numberedNames;

TEST(InitialModel, ACopiedModelKeepsItsRecipesTextAfterTheCatalogueAndTheOriginalAreGone) {
  model copy;
  {
    const catalogue::Catalogue cat = makeCatalogue({{"General", {"beta", "alpha"}}});
    const model m = initialModelFrom(cat);  // the catalogue copied, not moved
    copy = m;
  }
  ASSERT_EQ(copy.allRecipes->size(), 2u);
  EXPECT_EQ((*copy.allRecipes)[0].name, "alpha");
  EXPECT_EQ((*copy.allRecipes)[1].description, "about beta");
  // Search results made afterwards view the same text.
  copy.showSearch = true;
  copy.searchQuery = "bt";
  updateFilteredRecipe(copy);
  ASSERT_EQ(copy.filteredRecipe->size(), 1u);
  EXPECT_EQ((*copy.filteredRecipe)[0].name, "beta");
  EXPECT_EQ((*copy.filteredRecipe)[0].name.data(), (*copy.allRecipes)[1].name.data());
  copy.selectedRecipe = 0;
  ASSERT_TRUE(runRecipe(copy));
  EXPECT_EQ(copy.chosenRecipe, "beta");
}

TEST(CurrentRecipes, FollowsTabAndSearchState) {
  model m = initialModelFrom(makeCatalogue({{"Apps", {"b", "a"}}, {"System", {"c"}}}));
  EXPECT_EQ(currentRecipes(m).size(), 2u);
  m.currentTab = 1;
  ASSERT_EQ(currentRecipes(m).size(), 1u);
  EXPECT_EQ(currentRecipes(m)[0].name, "c");

  // Search shown with an empty query: all recipes, even with stale results.
  m.showSearch = true;
  m.filteredRecipe = std::make_shared<const RecipeList>(RecipeList{{"stale", {}, 1}});
  ASSERT_EQ(currentRecipes(m).size(), m.allRecipes->size());
  EXPECT_EQ(&currentRecipes(m)[0], m.allRecipes->data());
  // A query that matches nothing: empty.
  m.searchQuery = "zzz";
  m.filteredRecipe = std::make_shared<const RecipeList>();
  EXPECT_TRUE(currentRecipes(m).empty());
}

TEST(CurrentRecipes, EmptyCatalogueGivesAnEmptyListAndNoChoice) {
  model m = initialModelFrom(catalogue::Catalogue{});
  EXPECT_TRUE(currentRecipes(m).empty());
  EXPECT_EQ(highlightedRecipe(m), nullptr);
  EXPECT_FALSE(runRecipe(m));
  EXPECT_TRUE(m.chosenRecipe.empty());
}

TEST(RunRecipe, StoresTheHighlightedNameOnlyForAValidIndex) {
  model m = initialModelFrom(makeCatalogue({{"General", {"first", "second"}}}));
  m.selectedRecipe = 5;  // a stale row zone put it beyond the list
  EXPECT_FALSE(runRecipe(m));
  EXPECT_TRUE(m.chosenRecipe.empty());
  m.selectedRecipe = 1;
  EXPECT_TRUE(runRecipe(m));
  EXPECT_EQ(m.chosenRecipe, "second");
}

// At 80x24 with one-line descriptions the list has 8 rows.
model sizedList(int listLength) {
  model m = initialModelFrom(makeCatalogue({{"General", numberedNames("r", listLength)}}));
  return m.Update(term::WindowSizeMsg{80, 24}).first;
}

struct FollowCase {
  const char* what;
  int listLength;
  std::int64_t top;
  std::int64_t selected;
  std::int64_t expectedTop;
};

TEST(ScrollViewport, MovesTheListJustFarEnoughToShowTheHighlight) {
  const FollowCase cases[] = {
      {"highlight moves below the last row", 30, 0, 8, 1},
      {"highlight moves above the first row", 30, 5, 4, 4},
      {"highlight shown: the list stays", 30, 5, 12, 5},
      {"a jump to row 0 from far down shows it at once", 30, 20, 0, 0},
      {"a jump far below shows it on the last row", 30, 0, 25, 18},
      {"a list shrunk under its top shows its last page", 5, 20, 0, 0},
      {"a longer list shrunk under its top", 30, 50, 29, 22},
      {"no highlighted entry: the list stays", 30, 7, 40, 7},
  };
  for (const auto& c : cases) {
    model m = sizedList(c.listLength);
    m.listTop = c.top;
    m.selectedRecipe = c.selected;
    scrollViewport(m);
    EXPECT_EQ(m.listTop, c.expectedTop) << c.what;
  }
}

// Right, Left and "s" put the highlight on the first row of another list;
// the list used to follow one row per message, leaving the highlight off the
// screen while Enter would run it.
TEST(ScrollViewport, AChangeOfListShowsTheHighlightAtOnce) {
  const term::KeyMsg down{"down", "", false, false};
  for (const char* change : {"right", "left", "s"}) {
    model m = initialModelFrom(
        makeCatalogue({{"A", numberedNames("a", 40)}, {"B", numberedNames("b", 40)}}));
    m = m.Update(term::WindowSizeMsg{80, 24}).first;
    if (std::string(change) == "left") m = m.Update(term::KeyMsg{"right", "", false, false}).first;
    for (int i = 0; i < 30; ++i) m = m.Update(down).first;
    ASSERT_EQ(m.listTop, 23) << change;
    m = m.Update(term::KeyMsg{change, change[1] ? "" : change, false, false}).first;
    EXPECT_EQ(m.selectedRecipe, 0) << change;
    EXPECT_EQ(m.listTop, 0) << change;
  }
}

}  // namespace
}  // namespace browser
