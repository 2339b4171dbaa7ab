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
  // Its public aliases in name order, each followed by a space.
  std::string aliases = {};
  bool operator==(const Listed&) const = default;
};

using Listing = std::map<std::string, Listed>;

// The absolute path of the `just` found when the build was configured; empty
// when there was none.
std::string justProgram();

// How `just` is asked.
struct JustSetUp {
  // The root file sets `allow-duplicate-recipes`, as the images' root files do.
  bool allowDuplicateRecipes = true;
  // HOME for `just`, where "~/" in imports matters; otherwise the test's own.
  std::string home;
};

// A root file in `scratch` that imports the directory's recipe files in name
// order, as the browser reads them where there is no root of the system's.
std::filesystem::path writeRoot(const std::filesystem::path& recipeDir,
                                const std::filesystem::path& scratch, const JustSetUp& setUp);

// What `just --dump --dump-format json` says of a root file that imports the
// directory's recipe files in name order: its public recipes that run without
// arguments. Nothing when `just` refuses the files (its message in `error`).
// The JSON dump leaves out, as `just NAME` and `just --list` do, the recipes
// whose operating-system attributes all name other systems than this one
// (only the plain-text dump still shows them), so on Linux it lists what
// `just NAME` runs, with the definition it runs.
std::optional<Listing> justListing(const std::filesystem::path& recipeDir,
                                   const std::filesystem::path& scratch, std::string* error,
                                   const JustSetUp& setUp = {});

// The same for a root file of its own, with its own settings.
std::optional<Listing> justListingOfRoot(const std::filesystem::path& root, std::string* error,
                                         const JustSetUp& setUp = {});

// Whether `just --yes --dry-run NAME` over the same root file runs (exits 0),
// as `ujust NAME` would; what it printed in `output`.
bool justDryRuns(const std::filesystem::path& recipeDir, const std::filesystem::path& scratch,
                 const std::string& name, const JustSetUp& setUp, std::string* output);
bool justDryRunsOfRoot(const std::filesystem::path& root, const std::string& name,
                       const JustSetUp& setUp, std::string* output);

// The same view of the browser's catalogue; `ownGroups` names the recipes
// whose category is compared (those with a [group] of their own).
Listing catalogueListing(const catalogue::Catalogue& cat, const Listing& ownGroups);

}  // namespace oracle
