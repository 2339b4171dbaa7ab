#pragma once
// Reads the parameter list of a recipe header such as
// `toggle-updates ACTION="prompt":`, far enough to tell whether `ujust NAME`
// can run the recipe without arguments.

#include <string_view>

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
ParameterList readParameterList(std::string_view afterName);

}  // namespace catalogue
