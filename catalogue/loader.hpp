#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/recipe.hpp"
#include "catalogue/text_store.hpp"

namespace catalogue {

inline constexpr const char* kRecipeDirectory = "/usr/share/ublue-os/just";

struct Catalogue {
  std::vector<std::string> categories;  // sorted by bytes
  // Each category's recipes in reading order, as indexes into allRecipes:
  // every recipe is held once.
  std::map<std::string, std::vector<std::uint32_t>> recipesByCat;
  std::vector<recipe> allRecipes;  // sorted by name
  // The recipes' names and descriptions. Copies of the catalogue share it;
  // whoever keeps recipes beyond the catalogue keeps this too.
  std::shared_ptr<const TextStore> text;
};

// Reads the fixed recipe directory. Never fails, never prints.
Catalogue loadCatalogue();
Catalogue loadCatalogue(const std::string& directory);

}  // namespace catalogue
