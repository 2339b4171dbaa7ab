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

// What the drawing side puts into a model after every message, as the frame
// of an 80x24 terminal has it with one-line descriptions: a list of 8 rows
// and a code panel of 78 cells by 20 rows of text. Browser tests fix it once;
// the render tests check the real one.
inline void frameOf80x24(model& m) {
  m.listRows = 8;
  m.codeViewport.width = 78;
  m.codeViewport.height = 20;
}

// Messages as the terminal sends them: a named key ("down"; one character
// is also typed), a typed run, a window size.
inline term::Msg key(const std::string& text) {
  return term::KeyMsg{text, text.size() == 1 ? text : "", false, false};
}
inline term::Msg typed(const std::string& text) {
  return term::KeyMsg{text, text, false, false};
}
inline term::Msg size(int w, int h) {
  return term::WindowSizeMsg{w, h};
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
