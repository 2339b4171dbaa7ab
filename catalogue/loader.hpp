#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue/recipe.hpp"

namespace catalogue {

inline constexpr const char* kRecipeDirectory = "/usr/share/ublue-os/just";

struct Catalogue {
  std::vector<std::string> categories;                      // sorted by bytes
  std::map<std::string, std::vector<recipe>> recipesByCat;  // reading order
  std::vector<recipe> allRecipes;                           // sorted by name
};

// Reads the fixed recipe directory. Never fails, never prints.
Catalogue loadCatalogue();
Catalogue loadCatalogue(const std::string& directory);

}  // namespace catalogue
