#include "browser/search.hpp"

#include <gtest/gtest.h>

#include "tests/browser/fixtures.hpp"

namespace browser {
namespace {

struct RankCase {
  const char* query;
  const char* name;
  std::int64_t rank;
};

TEST(FuzzyRank, RanksByNameLengthWhenTheQueryIsASubsequence) {
  const RankCase cases[] = {
      {"AB", "xaYb", 2},  // upper-case query, letters apart
      {"ba", "ab", -1},   // order matters
      {"ab", "ab", 0},    // exact
      {"ab", "a-b", 1},
      {"ab", "xab", 1},
      {"", "update", 6},        // empty query: every name, by length
      {"toolong", "tool", -1},  // longer than the name in bytes
      {"UPD", "update-system", 10},
      {"é", "e", -1},     // non-ASCII query: longer in bytes than the name
      {"é", "cafe", -1},  // folds to nothing an ASCII name holds
      {"É", "xé", 1},     // simple lower-case folding beyond ASCII
      {"aa", "a", -1},
      {"aa", "aba", 1},  // greedy leftmost walk finds the subsequence
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fuzzyRank(c.query, c.name), c.rank) << c.query << " in " << c.name;
  }
}

std::vector<std::string> names(const RecipeList& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.emplace_back(r.name);
  return out;
}

TEST(UpdateFilteredRecipe, OrdersByRankKeepingNameOrderAmongEqualRanks) {
  struct Case {
    std::string query;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"ab", {"ab", "a-b", "xab"}},      {"AB", {"ab", "a-b", "xab"}},
      {"zzzzzzzzzzzzzzzz", {}},          {"x", {"xab"}},
      {"", {"ab", "a-b", "b-a", "xab"}},
  };
  model m = initialModelFrom(testing::makeCatalogue({{"General", {"xab", "b-a", "ab", "a-b"}}}));
  for (const auto& c : cases) {
    m.searchQuery = c.query;
    updateFilteredRecipe(m);
    EXPECT_EQ(names(*m.filteredRecipe), c.expected) << "query " << c.query;
  }
}

TEST(UpdateFilteredRecipe, EqualRanksStayInNameOrderBeyondTwelveResults) {
  // 40 names of the same length: all rank equally for "r".
  model m =
      initialModelFrom(testing::makeCatalogue({{"General", testing::numberedNames("r", 40)}}));
  m.searchQuery = "r";
  updateFilteredRecipe(m);
  EXPECT_EQ(names(*m.filteredRecipe), testing::numberedNames("r", 40));
  for (const auto& r : *m.filteredRecipe) EXPECT_EQ(r.similarity, 3);
  // The catalogue itself keeps similarity 0.
  for (const auto& r : *m.allRecipes) EXPECT_EQ(r.similarity, 0);
}

}  // namespace
}  // namespace browser
