#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/recipe.hpp"
#include "catalogue/root_justfile.hpp"
#include "catalogue/text_store.hpp"

namespace catalogue {

struct Catalogue {
  std::vector<std::string> categories;  // sorted by bytes
  // Each category's name as it is shown, cleaned once: a view into `text`.
  std::vector<term::SafeText> categoryTitles;
  // Each category's recipes in reading order, as indexes into allRecipes:
  // every recipe is held once.
  std::map<std::string, std::vector<std::uint32_t>> recipesByCat;
  std::vector<recipe> allRecipes;  // sorted by name
  // The recipes' names and descriptions. Copies of the catalogue share it;
  // whoever keeps recipes beyond the catalogue keeps this too.
  std::shared_ptr<const TextStore> text;
};

// The folder an import of "~/PATH" names PATH in: HOME, as `just` takes it
// when it is set and not empty (`just` then falls back to the password
// database, which a static program cannot read without the name service's
// modules; a session that runs ujust has HOME set).
std::string homeDirectory();

// The recipes `ujust` can run: those of the root justfile it runs and of the
// files that root imports, found by `search`; without a root, those of every
// recipe file of the recipe directory, read as the imports of one root in
// name order. Never fails, never prints.
Catalogue loadCatalogue();
Catalogue loadCatalogue(const RecipeSearch& search, const std::string& home = homeDirectory());
// The recipe files of `directory` as the imports of one root. `home` stands
// for "~" at the start of an import path (an import of "~/PATH" names nothing
// while it is empty).
Catalogue loadCatalogue(const std::string& directory, const std::string& home = homeDirectory());
// The root justfile `rootFile` and what it imports.
Catalogue loadRootCatalogue(const std::string& rootFile, const std::string& home = homeDirectory());

}  // namespace catalogue
