#include "bench/pty/recipe_namespace.hpp"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ptybench {

namespace fs = std::filesystem;

namespace {

void check(int result, const std::string& what) {
  if (result != 0) throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

RecipeNamespace::RecipeNamespace(const fs::path& recipes, const fs::path& scratch) {
  check(::unshare(CLONE_NEWNS), "private mount namespace (run as root)");
  // Nothing mounted from here on may reach the host's namespace.
  check(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), "making mounts private");
  // The mount point is made in the overlay's own layer before the overlay is
  // mounted, even where the host has the directory: the host's directory may be
  // a test run's temporary mount point, removed while the benchmark runs.
  const fs::path upper = scratch / "upper";
  const fs::path work = scratch / "work";
  fs::create_directories(upper / fs::path(kRecipeDir).lexically_relative("/usr/share"));
  fs::create_directories(work);
  const std::string options =
      "lowerdir=/usr/share,upperdir=" + upper.string() + ",workdir=" + work.string();
  check(::mount("overlay", "/usr/share", "overlay", 0, options.c_str()), "overlay on /usr/share");
  check(::mount(recipes.c_str(), kRecipeDir, nullptr, MS_BIND, nullptr),
        std::string("binding the recipes at ") + kRecipeDir);
}

RecipeNamespace::~RecipeNamespace() {
  // The namespace ends with the process; the mounts go now only so that the
  // scratch directory under them can be removed.
  ::umount2(kRecipeDir, MNT_DETACH);
  ::umount2("/usr/share", MNT_DETACH);
}

}  // namespace ptybench
