#pragma once

#include <string>

namespace app {

// Clears the screen, announces the recipe and runs `ujust NAME` attached to the
// terminal with standard input from /dev/null. Whatever happens to the recipe
// is not reported.
void launchRecipe(const std::string& name);

}  // namespace app
