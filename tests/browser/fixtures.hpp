#pragma once
// Small catalogues for browser tests.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/model.hpp"
#include "tests/fixtures/catalogue.hpp"

namespace browser::testing {

// Categories given by recipe names; each recipe's description is "about NAME".
inline catalogue::Catalogue makeCatalogue(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& categories) {
  std::vector<fixtures::CategoryFixture> built;
  for (const auto& [category, names] : categories) {
    fixtures::CategoryFixture c{category, {}};
    for (const auto& name : names) c.recipes.push_back({name, "about " + name, 0});
    built.push_back(std::move(c));
  }
  return fixtures::makeCatalogue(built);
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
