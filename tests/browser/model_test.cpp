/*
 * Checks how a model owns its recipes and which list a choice is made from. Fields are set
 * directly instead of sending messages, so tab, search state and selection can be put into
 * combinations such as stale results or an index past the end. currentRecipes picks the list for
 * that state, and runRecipe takes the selected entry from it into chosenRecipe.
 */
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
  // Matches as a subsequence: b and t occur in that order in "beta", while "alpha" has no b.
  copy.searchQuery = "bt";
  updateFilteredRecipe(copy);
  ASSERT_EQ(copy.filteredRecipe->size(), 1u);
  EXPECT_EQ((*copy.filteredRecipe)[0].name, "beta");
  // Equal addresses, not just equal text: the result points into the characters the copied model
  // keeps alive.
  EXPECT_EQ((*copy.filteredRecipe)[0].name.data(), (*copy.allRecipes)[1].name.data());
  copy.selectedRecipe = 0;
  // Index 0 counts in the filtered list, so it gives "beta"; in the full list it would be "alpha".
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
  // Setting searchQuery alone does not rebuild the results, so the empty list is put in by hand.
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

}  // namespace
}  // namespace browser
