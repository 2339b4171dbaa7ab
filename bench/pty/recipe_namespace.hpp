#pragma once
// The browser reads its recipes from a fixed directory. The benchmark moves
// itself (and so every program it starts) into a private mount namespace in
// which the generated recipes are seen there. Nothing of the host changes:
// /usr/share is overlaid with a layer in a tmpfs over the benchmark's scratch
// directory (see tests/fixtures/recipe_namespace.hpp).

#include <filesystem>

#include "tests/fixtures/recipe_namespace.hpp"

namespace ptybench {

inline constexpr const char* kRecipeDir = fixtures::kRecipeDir;

class RecipeNamespace {
 public:
  // Needs root (or CAP_SYS_ADMIN) and a single-threaded process.
  RecipeNamespace(const std::filesystem::path& recipes, const std::filesystem::path& scratch);
  ~RecipeNamespace();
  RecipeNamespace(const RecipeNamespace&) = delete;
  RecipeNamespace& operator=(const RecipeNamespace&) = delete;

 private:
  std::filesystem::path scratch_;
};

}  // namespace ptybench
