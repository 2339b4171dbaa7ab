#pragma once
// The model a dry-run refresh works on: one recipe, highlighted, with the
// code panel open in an 80x40 viewport, its dry runs started for real.

#include <string>

#include "browser/model.hpp"
#include "catalogue/catalogue_builder.hpp"

namespace benchfix {

inline browser::model codePanelModel(const std::string& name, const std::string& description) {
  catalogue::CatalogueBuilder builder;
  builder.add("General", name, description);
  browser::model m = browser::initialModelFrom(std::move(builder).finish());
  m.codeViewport = term::Viewport::create(80, 40);
  m.showCode = true;
  m.processRunner = browser::systemProcessRunner();
  m.dryRun.recipe = name;
  return m;
}

}  // namespace benchfix
