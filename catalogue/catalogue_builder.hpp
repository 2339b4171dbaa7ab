#pragma once
// Collects recipes in reading order and hands over the finished catalogue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.hpp"
#include "catalogue/recipe.hpp"

namespace catalogue {

class CatalogueBuilder {
 public:
  CatalogueBuilder();
  // Copies the name and the description into the catalogue's text store; the
  // recipe goes to the list of all recipes, and its index there to its
  // category's list when the catalogue is finished.
  void add(std::string_view category, std::string_view name, std::string_view description);
  // Sorts the list of all recipes by name (bytes; equal names keep their
  // reading order) and the category names, and fills each category's list
  // with the indexes of its recipes in reading order.
  Catalogue finish() &&;

 private:
  Catalogue catalogue_;  // allRecipes in reading order until finish()
  // catalogue_.text, while it can still be written.
  std::shared_ptr<TextStore> text_;
  // Per recipe of allRecipes, its category as an index into categories (which
  // stays in order of first appearance until finish()).
  std::vector<std::uint32_t> categoryOf_;
  std::map<std::string, std::uint32_t, std::less<>> categoryIndex_;
  std::string lastCategory_;
  std::uint32_t lastIndex_ = 0;
};

}  // namespace catalogue
