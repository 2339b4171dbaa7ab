#pragma once
// A recipe file of three described recipes in the default category: enough
// for the tests whose subject is the terminal, not the list.

#include <string_view>

namespace e2e {

constexpr std::string_view kThreeRecipes =
    "# First\n"
    "alpha:\n"
    "    @echo alpha\n"
    "\n"
    "# Second\n"
    "bravo:\n"
    "    @echo bravo\n"
    "\n"
    "# Third\n"
    "charlie:\n"
    "    @echo charlie\n";

}  // namespace e2e
