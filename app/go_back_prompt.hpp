#pragma once
// With --stay, after a recipe has run: its status, and the question whether
// to go back to the recipes.

#include <string>

namespace app {

enum class AfterRecipe { GoBack, Quit };

// Writes the line with the recipe's status and the question, then reads one
// key from the terminal the keys come from: Enter goes back; q, Ctrl+C,
// Ctrl+D, the end of input or a terminal that cannot be read quits. Ctrl+Z
// suspends as in a shell. The terminal's settings are changed only while the
// key is awaited, and given back also when a signal ends the process then.
AfterRecipe askToGoBack(const std::string& announced, int status);

}  // namespace app
