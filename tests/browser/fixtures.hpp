#pragma once
// Small catalogues for browser tests.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/model.hpp"

namespace browser::testing {

// A category of `count` recipes named prefix + zero-padded index.
inline catalogue::Catalogue makeCatalogue(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& categories) {
  catalogue::Catalogue cat;
  for (const auto& [category, names] : categories) {
    cat.categories.push_back(category);
    for (const auto& name : names) {
      catalogue::recipe r{name, "about " + name, 0};
      cat.recipesByCat[category].push_back(r);
      cat.allRecipes.push_back(r);
    }
  }
  std::sort(cat.categories.begin(), cat.categories.end());
  std::sort(cat.allRecipes.begin(), cat.allRecipes.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return cat;
}

inline std::vector<std::string> numberedNames(const std::string& prefix, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", i);
    names.push_back(prefix + buf);
  }
  return names;
}

}  // namespace browser::testing
