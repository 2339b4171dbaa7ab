#pragma once
// Reads the parameter list of a recipe header such as
// `toggle-updates ACTION="prompt":`: whether `ujust NAME` can run the recipe
// without arguments, and each parameter's name, kind and default as written.

#include <string_view>
#include <vector>

#include "catalogue/recipe.hpp"

namespace catalogue {

enum class ParameterList {
  kNotAHeader,    // the text is not a parameter list ending in the header's colon
  kAllOptional,   // every parameter has a default or is `*`-variadic
  kSomeRequired,  // at least one parameter must be given on the command line
};

// `afterName` is the line text that follows the recipe name: white space, one
// or more parameters separated by white space (none is needed after a quoted
// or parenthesized default), then a colon that is not followed by "=". A
// parameter is `[*+]?$?NAME( *= *DEFAULT)?`, NAME being
// `[a-zA-Z_][a-zA-Z0-9_-]*` and DEFAULT a quoted string (backslash escapes in
// double quotes; the quote may be tripled), a backtick expression, a
// parenthesized expression, or a run of characters other than white space
// and ":" in which parentheses enclose a function's arguments.
//
// Where `parameters` is given and the text is a parameter list, it receives
// the parameters in order, their texts viewing `afterName` (no choices, and
// no string value yet: the caller reads the default's literal).
ParameterList readParameterList(std::string_view afterName,
                                std::vector<Parameter>* parameters = nullptr);

}  // namespace catalogue
