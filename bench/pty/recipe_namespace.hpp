#pragma once
// The browser reads its recipes from a fixed directory. The benchmark moves
// itself (and so every program it starts) into a private mount namespace in
// which the generated recipes are seen there. Nothing of the host changes:
// /usr/share is overlaid with a layer in the benchmark's scratch directory, and
// the directory is made in that layer.

#include <filesystem>

namespace ptybench {

inline constexpr const char* kRecipeDir = "/usr/share/ublue-os/just";

class RecipeNamespace {
 public:
  // Needs root (or CAP_SYS_ADMIN) and a single-threaded process.
  RecipeNamespace(const std::filesystem::path& recipes, const std::filesystem::path& scratch);
  ~RecipeNamespace();
  RecipeNamespace(const RecipeNamespace&) = delete;
  RecipeNamespace& operator=(const RecipeNamespace&) = delete;
};

}  // namespace ptybench
