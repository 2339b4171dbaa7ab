#include "bench/pty/recipe_namespace.hpp"

#include <sys/mount.h>

#include "tests/fixtures/recipe_namespace.hpp"

namespace ptybench {

RecipeNamespace::RecipeNamespace(const std::filesystem::path& recipes,
                                 const std::filesystem::path& scratch)
    : scratch_(scratch) {
  std::filesystem::create_directories(scratch);
  fixtures::enterRecipeNamespace(recipes, scratch);
}

RecipeNamespace::~RecipeNamespace() {
  // The namespace ends with the process; the mounts go now only so that the
  // scratch directory under them can be removed.
  ::umount2(kRecipeDir, MNT_DETACH);
  ::umount2(fixtures::kSystemDir, MNT_DETACH);
  ::umount2("/usr/share", MNT_DETACH);
  ::umount2(scratch_.c_str(), MNT_DETACH);
}

}  // namespace ptybench
