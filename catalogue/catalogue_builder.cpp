#include "catalogue/catalogue_builder.hpp"

#include <algorithm>
#include <utility>

namespace catalogue {

void CatalogueBuilder::add(const std::string& category, const recipe& entry) {
  auto [slot, isNew] = catalogue_.recipesByCat.try_emplace(category);
  if (isNew) catalogue_.categories.push_back(category);
  slot->second.push_back(entry);
  catalogue_.allRecipes.push_back(entry);
}

Catalogue CatalogueBuilder::finish() && {
  std::sort(catalogue_.categories.begin(), catalogue_.categories.end());
  std::sort(catalogue_.allRecipes.begin(), catalogue_.allRecipes.end(),
            [](const recipe& a, const recipe& b) { return a.name < b.name; });
  return std::move(catalogue_);
}

}  // namespace catalogue
