#pragma once
// A scratch recipe directory for loader tests, and helpers that show a
// catalogue as one line of text so table cases stay readable.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/loader.hpp"

namespace catalogue::testing {

class RecipeDir {
 public:
  RecipeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "recipes-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  RecipeDir(const RecipeDir&) = delete;
  RecipeDir& operator=(const RecipeDir&) = delete;
  ~RecipeDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << content;
  }

  Catalogue load() const { return loadCatalogue(path_.string()); }

 private:
  std::filesystem::path path_;
};

// "General[a=first, b=] System[c=x]": categories in their listed order, each
// with its recipes as name=description in the category's order.
inline std::string describe(const Catalogue& cat) {
  std::string out;
  for (const std::string& category : cat.categories) {
    if (!out.empty()) out += ' ';
    out += category + '[';
    const auto found = cat.recipesByCat.find(category);
    if (found != cat.recipesByCat.end()) {
      bool first = true;
      for (const std::uint32_t index : found->second) {
        const recipe& r = cat.allRecipes.at(index);
        if (!first) out += ", ";
        first = false;
        out.append(r.name).append(1, '=').append(r.description);
      }
    }
    out += ']';
  }
  return out;
}

// What holds for every catalogue: categories sorted, unique and exactly the
// keys of recipesByCat; allRecipes sorted by name and holding the same entries
// as the per-category lists; similarity always 0.
inline void expectWellFormed(const Catalogue& cat) {
  EXPECT_TRUE(std::is_sorted(cat.categories.begin(), cat.categories.end()));
  EXPECT_EQ(std::adjacent_find(cat.categories.begin(), cat.categories.end()), cat.categories.end());
  std::vector<std::string> keys;
  std::vector<recipe> fromCategories;
  for (const auto& [category, indexes] : cat.recipesByCat) {
    keys.push_back(category);
    EXPECT_FALSE(indexes.empty()) << category;
    for (const std::uint32_t index : indexes) {
      ASSERT_LT(index, cat.allRecipes.size()) << category;
      fromCategories.push_back(cat.allRecipes[index]);
    }
  }
  EXPECT_EQ(keys, cat.categories);

  const auto byName = [](const recipe& a, const recipe& b) { return a.name < b.name; };
  EXPECT_TRUE(std::is_sorted(cat.allRecipes.begin(), cat.allRecipes.end(), byName));
  const auto byAll = [](const recipe& a, const recipe& b) {
    return std::tie(a.name, a.description) < std::tie(b.name, b.description);
  };
  std::vector<recipe> all = cat.allRecipes;
  std::sort(all.begin(), all.end(), byAll);
  std::sort(fromCategories.begin(), fromCategories.end(), byAll);
  EXPECT_EQ(all, fromCategories);
  for (const recipe& r : cat.allRecipes) EXPECT_EQ(r.similarity, 0) << r.name;
}

}  // namespace catalogue::testing
