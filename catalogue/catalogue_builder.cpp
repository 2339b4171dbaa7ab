#include "catalogue/catalogue_builder.hpp"

#include <algorithm>
#include <utility>

namespace catalogue {

void CatalogueBuilder::add(const std::string& category, recipe entry) {
  // Recipes come in runs of one category: the list of the last one is looked
  // up again only when the category changes.
  if (lastList_ == nullptr || category != lastCategory_) {
    auto [slot, isNew] = catalogue_.recipesByCat.try_emplace(category);
    if (isNew) catalogue_.categories.push_back(category);
    lastCategory_ = category;
    lastList_ = &slot->second;
  }
  lastList_->push_back(entry);
  catalogue_.allRecipes.push_back(std::move(entry));
}

Catalogue CatalogueBuilder::finish() && {
  std::sort(catalogue_.categories.begin(), catalogue_.categories.end());
  std::sort(catalogue_.allRecipes.begin(), catalogue_.allRecipes.end(),
            [](const recipe& a, const recipe& b) { return a.name < b.name; });
  return std::move(catalogue_);
}

}  // namespace catalogue
