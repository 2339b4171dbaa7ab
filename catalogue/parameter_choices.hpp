#pragma once
// The values a recipe names for a parameter, which the argument form offers:
// the alternatives of an `[arg("NAME", pattern="a|b|c")]` attribute, or the
// list a description gives after "Options:" ("Options: enable | disable").

#include <string_view>
#include <vector>

namespace catalogue {

// The alternatives of a pattern that is nothing but literal words between
// "|" (the whole may stand in one group: "(a|b)", "(?:a|b)"); empty when the
// pattern is any other regular expression, whose values cannot be listed.
// Views into `pattern`.
std::vector<std::string_view> choicesInPattern(std::string_view pattern);

// The words after the first "Options:" (or "options:") of a description,
// separated by "|": at least two, each a run of characters other than white
// space and "|", a full stop or comma ending the list dropped from the last.
// Views into `description`.
std::vector<std::string_view> choicesInDescription(std::string_view description);

}  // namespace catalogue
