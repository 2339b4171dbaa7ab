#pragma once
// The recipes that `just` itself lists for a recipe directory, read from its
// JSON dump, in the form the catalogue holds them.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "catalogue/loader.hpp"

namespace oracle {

struct Listed {
  std::string description;
  // The category the recipe's own [group] attribute gives it, when it has one.
  std::optional<std::string> category;
  bool operator==(const Listed&) const = default;
};

using Listing = std::map<std::string, Listed>;

// The absolute path of the `just` found when the build was configured; empty
// when there was none.
std::string justProgram();

// What `just --dump --dump-format json` says of a root file that sets
// `allow-duplicate-recipes` and imports the directory's recipe files in name
// order: its public recipes that run without arguments. Nothing when `just`
// refuses the files (its message in `error`).
std::optional<Listing> justListing(const std::filesystem::path& recipeDir,
                                   const std::filesystem::path& scratch, std::string* error);

// The same view of the browser's catalogue; `ownGroups` names the recipes
// whose category is compared (those with a [group] of their own).
Listing catalogueListing(const catalogue::Catalogue& cat, const Listing& ownGroups);

}  // namespace oracle
