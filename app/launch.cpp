#include "app/launch.hpp"

#include <cstdio>

#include "term/process.hpp"

namespace app {

void launchRecipe(const std::string& name) {
  std::fputs("\033[2J\033[H", stdout);
  std::printf("Running recipe: %s...\n\n", name.c_str());
  std::fflush(stdout);
  (void)term::runAttached({"ujust", name});
}

}  // namespace app
