#pragma once
// The root justfile: the one file `ujust` hands to `just`. Only what it
// defines and imports can run, so it decides what is listed. It is found as
// `ujust` finds it, from files only: nothing is run to find it.

#include <optional>
#include <string>

namespace catalogue {

inline constexpr const char* kRecipeDirectory = "/usr/share/ublue-os/just";

// Where the recipes are looked for: the root, first match wins, and the
// recipe folder, read whole where there is no root.
struct RecipeSearch {
  // The `ujust` found on PATH (empty when there is none): a small text
  // script that names its justfile names the root, when that file exists.
  std::string ujust;
  // The root of images built on the common base, beside the recipe folder.
  std::string systemJustfile = "/usr/share/ublue-os/justfile";
  // The root of Bluefin and Aurora, inside the recipe folder.
  std::string entryJustfile = std::string(kRecipeDirectory) + "/00-entry.just";
  std::string recipeDirectory = kRecipeDirectory;
};

// The search on this system: `ujust` from PATH, the fixed paths.
RecipeSearch systemRecipeSearch();

// The root's path, or nothing when there is none (the recipe folder's files
// are then read as the imports of one root). Symbolic links are followed.
std::optional<std::string> findRootJustfile(const RecipeSearch& search);

}  // namespace catalogue
