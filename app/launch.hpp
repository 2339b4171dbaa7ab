#pragma once

#include <string>
#include <vector>

namespace app {

// Clears the screen, announces the recipe and runs `ujust NAME ARGUMENTS...`
// on the terminal (an argument vector: no shell reads the arguments): standard input from the
// terminal the keys came from, output and error the program's own. Returns the status to exit with:
// the recipe's own, 128 + N when signal N ended it, 127 when `ujust` is not found and 126 when it
// cannot be started (both after one line saying why).
int launchRecipe(const std::string& name, const std::vector<std::string>& arguments = {});

// The recipe as the launch announces it: its name and arguments, made plain.
std::string announcedRecipe(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace app
