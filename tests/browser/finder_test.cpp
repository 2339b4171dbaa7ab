#include "browser/finder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/search.hpp"
#include "tests/fixtures/catalogue.hpp"

namespace browser {
namespace {

// Recipes as on a Bazzite- or Bluefin-like image: names, aliases and
// descriptions people search by.
catalogue::Catalogue imageCatalogue() {
  return fixtures::makeCatalogue({
      {"System",
       {{"update", "Update the system, flatpaks and containers", 0, "up upgrade "},
        {"toggle-tpm2", "Toggle automatic LUKS unlocking with the TPM", 0, ""},
        {"rollback-helper", "Go back to an earlier deployment", 0, ""},
        {"hide-grub", "Hide the GRUB menu", 0, ""},
        {"unhide-grub", "Show the GRUB menu", 0, ""}}},
      {"Hardware",
       {{"enroll-secure-boot-key", "Enroll the Nvidia driver's key for Secure Boot", 0, ""},
        {"thunderbolt-status", "Show Thunderbolt devices", 0, ""},
        {"configure-htpc-auto-hdr", "Turn HDR on for the living-room session", 0, ""}}},
      {"Café",
       {{"brew-setup", "Set up Homebrew: Straße und Ähnliches", 0, ""},
        {"setup", "Set things up", 0, ""},
        {"setup-ab", "", 0, ""},
        {"ab-setup", "", 0, ""}}},
  });
}

std::vector<std::string> found(const catalogue::Catalogue& cat, const FinderIndex& index,
                               const std::string& query) {
  std::vector<std::string> names;
  const FinderResults results = findRecipes(index, cat.allRecipes, query);
  for (const std::uint32_t r : *results.order) names.emplace_back(cat.allRecipes[r].name);
  return names;
}

TEST(Finder, MatchesAndRanksNamesAliasesDescriptionsAndCategories) {
  struct Case {
    const char* query;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Found by what it does, where the name says nothing of it.
      {"luks", {"toggle-tpm2"}},
      {"NVIDIA", {"enroll-secure-boot-key"}},
      {"upgrade", {"update"}},  // an alias
      {"rollback", {"rollback-helper"}},
      // A name word before fuzzy names, which rank last, by name.
      {"hdr", {"configure-htpc-auto-hdr", "hide-grub", "thunderbolt-status", "unhide-grub"}},
      // Name equal, name prefix, name word, then a description word.
      {"setup", {"setup", "setup-ab", "ab-setup", "brew-setup"}},
      // A name prefix before names holding it, fuzzy names last.
      {"up", {"update", "ab-setup", "brew-setup", "setup", "setup-ab", "configure-htpc-auto-hdr"}},
      {"upgr", {"update"}},
      // A category counts as a description word; folding beyond ASCII.
      {"CAFÉ", {"ab-setup", "brew-setup", "setup", "setup-ab"}},
      {"strasse", {}},  // simple folding: ß stays ß
      {"STRAßE", {"brew-setup"}},
      {"ähn", {"brew-setup"}},
      // Every word must be found; the weakest word ranks the recipe.
      {"grub menu", {"hide-grub", "unhide-grub"}},
      {"show grub", {"unhide-grub"}},
      {"grub nvidia", {}},
      {"  luks   tpm ", {"toggle-tpm2"}},
      // Inside a word of the description only.
      {"ontain", {"update"}},
      {"omebre", {"brew-setup"}},
      {"zzz", {}},
  };
  const catalogue::Catalogue cat = imageCatalogue();
  const FinderIndex index(cat.allRecipes, cat.categories, cat.recipesByCat, {});
  for (const Case& c : cases) EXPECT_EQ(found(cat, index, c.query), c.expected) << c.query;
}

TEST(Finder, RecentRunsComeFirstWithNothingTypedAndAmongEqualMatches) {
  const catalogue::Catalogue cat = imageCatalogue();
  const std::vector<std::string> recent = {"unhide-grub", "gone-recipe", "setup", "unhide-grub"};
  const FinderIndex index(cat.allRecipes, cat.categories, cat.recipesByCat, recent);
  const std::vector<std::string> all = found(cat, index, "");
  ASSERT_EQ(all.size(), cat.allRecipes.size());
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 3),
            (std::vector<std::string>{"unhide-grub", "setup", "ab-setup"}));
  // Both hit "grub" as a name word: the one run lately first.
  EXPECT_EQ(found(cat, index, "grub"), (std::vector<std::string>{"unhide-grub", "hide-grub"}));
  // A better hit still wins over recency.
  EXPECT_EQ(found(cat, index, "setup").front(), "setup");
  EXPECT_EQ(found(cat, index, "hdr").front(), "configure-htpc-auto-hdr");
}

TEST(Finder, NeverFindsLessThanTheNameSearch) {
  const catalogue::Catalogue cat = imageCatalogue();
  const FinderIndex index(cat.allRecipes, cat.categories, cat.recipesByCat, {});
  for (const char* query : {"upd", "tgl", "ebk", "s", "hg", "U"}) {
    const std::vector<std::string> names = found(cat, index, query);
    for (const auto& r : cat.allRecipes) {
      if (fuzzyRank(query, r.name) >= 0) {
        EXPECT_NE(std::find(names.begin(), names.end(), r.name), names.end())
            << query << " misses " << r.name;
      }
    }
  }
}

TEST(Finder, NarrowingFromThePreviousQueryFindsTheSame) {
  const catalogue::Catalogue cat = imageCatalogue();
  const std::vector<std::string> recent = {"setup"};
  const FinderIndex index(cat.allRecipes, cat.categories, cat.recipesByCat, recent);
  FinderResults previous = findRecipes(index, cat.allRecipes, "");
  std::string query;
  for (const char c : std::string("se up")) {
    query += c;
    FinderResults next = findRecipes(index, cat.allRecipes, query, &previous);
    EXPECT_EQ(*next.order, *findRecipes(index, cat.allRecipes, query).order) << query;
    previous = std::move(next);
  }
}

TEST(Finder, MatchedRangesAreBytesOfTheShownText) {
  const std::vector<FinderWord> words = finderWords("luks TPM ä");
  using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
  EXPECT_EQ(matchedRanges("Toggle LUKS with the tpm", words), (Ranges{{7, 11}, {21, 24}}));
  // "Ä" is two bytes, as is its folded form.
  EXPECT_EQ(matchedRanges("Ähnlich", words), (Ranges{{0, 2}}));
  EXPECT_EQ(matchedRanges("nothing", words), Ranges{});
  EXPECT_EQ(fuzzyRanges("hide-grub", finderWords("hdr").front()), (Ranges{{0, 1}, {2, 3}, {6, 7}}));
  EXPECT_EQ(fuzzyRanges("grub", finderWords("hdr").front()), Ranges{});
}

}  // namespace
}  // namespace browser
