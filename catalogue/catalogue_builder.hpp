#pragma once
// Collects recipes in reading order and hands over the finished catalogue.

#include <string>
#include <vector>

#include "catalogue/loader.hpp"
#include "catalogue/recipe.hpp"

namespace catalogue {

class CatalogueBuilder {
 public:
  // Takes the entry over: one copy goes to its category, the entry itself to
  // the list of all recipes.
  void add(const std::string& category, recipe entry);
  // Sorts the category names and the list of all recipes by bytes.
  Catalogue finish() &&;

 private:
  Catalogue catalogue_;
  std::string lastCategory_;
  // Map nodes stay put, so the list of the last category stays valid.
  std::vector<recipe>* lastList_ = nullptr;
};

}  // namespace catalogue
