#pragma once
// A catalogue of one long category ("recipe-0", "recipe-1", ...) on a colour
// terminal, sized by a window-size message as the program would size it.

#include <cstdint>
#include <string>
#include <vector>

#include "browser/model.hpp"

namespace benchfix {

inline browser::model oneCategoryModel(int recipes, int width, int height) {
  catalogue::Catalogue cat;
  cat.categories = {"General"};
  std::vector<std::uint32_t>& general = cat.recipesByCat["General"];
  cat.allRecipes.reserve(static_cast<std::size_t>(recipes));
  for (int i = 0; i < recipes; ++i) {
    cat.allRecipes.push_back(
        {"recipe-" + std::to_string(i), "Recipe number " + std::to_string(i), 0});
    general.push_back(static_cast<std::uint32_t>(i));
  }
  browser::model m = browser::initialModelFrom(std::move(cat));
  m.colors = {term::ColorProfile::Ansi256, true};
  return m.Update(term::WindowSizeMsg{width, height}).first;
}

}  // namespace benchfix
