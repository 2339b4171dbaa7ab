#pragma once
// The model a dry-run refresh works on: one recipe, highlighted, with the
// code panel open in an 80x40 viewport.

#include <string>

#include "browser/model.hpp"

namespace benchfix {

inline browser::model codePanelModel(const std::string& name, const std::string& description) {
  catalogue::Catalogue cat;
  cat.categories = {"General"};
  cat.allRecipes = {{name, description, 0}};
  cat.recipesByCat["General"] = {0};
  browser::model m = browser::initialModelFrom(cat);
  m.codeViewport = term::Viewport::create(80, 40);
  m.showCode = true;
  return m;
}

}  // namespace benchfix
