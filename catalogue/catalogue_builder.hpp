#pragma once
// Collects recipes in reading order and hands over the finished catalogue.

#include <string>

#include "catalogue/loader.hpp"
#include "catalogue/recipe.hpp"

namespace catalogue {

class CatalogueBuilder {
 public:
  void add(const std::string& category, const recipe& entry);
  // Sorts the category names and the list of all recipes by bytes.
  Catalogue finish() &&;

 private:
  Catalogue catalogue_;
};

}  // namespace catalogue
