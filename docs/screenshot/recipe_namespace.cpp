#include "docs/screenshot/recipe_namespace.hpp"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace screenshot {

namespace fs = std::filesystem;

namespace {

void check(int result, const std::string& what) {
  if (result != 0) throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

void enterRecipeNamespace(const fs::path& recipes, const fs::path& scratch) {
  check(::unshare(CLONE_NEWNS), "private mount namespace (run as root)");
  // Nothing mounted from here on may reach the host's namespace.
  check(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), "making mounts private");
  // The overlay's layer lives in a tmpfs over the scratch folder, mounted in
  // this namespace alone: the host sees an empty folder.
  check(::mount("tmpfs", scratch.c_str(), "tmpfs", 0, "mode=0755"), "tmpfs on the scratch folder");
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

}  // namespace screenshot
