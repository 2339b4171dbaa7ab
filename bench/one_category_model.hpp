#pragma once
// A catalogue of one long category ("recipe-0", "recipe-1", ...) on a colour
// terminal, sized by a window-size message as the program would size it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/model.hpp"
#include "catalogue/text_store.hpp"

namespace benchfix {

inline browser::model oneCategoryModel(int recipes, int width, int height) {
  auto text = std::make_shared<catalogue::TextStore>();
  catalogue::Catalogue cat;
  cat.categories = {"General"};
  cat.categoryTitles = {"General"};
  std::vector<std::uint32_t>& general = cat.recipesByCat["General"];
  cat.allRecipes.reserve(static_cast<std::size_t>(recipes));
  for (int i = 0; i < recipes; ++i) {
    cat.allRecipes.push_back({text->add("recipe-" + std::to_string(i)),
                              text->addCleaned("Recipe number " + std::to_string(i)), 0});
    general.push_back(static_cast<std::uint32_t>(i));
  }
  cat.text = std::move(text);
  browser::model m = browser::initialModelFrom(std::move(cat));
  m.colors = {term::ColorProfile::Ansi256, true};
  return m.Update(term::WindowSizeMsg{width, height}).first;
}

}  // namespace benchfix
