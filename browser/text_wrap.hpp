#pragma once

#include <string>
#include <string_view>

namespace browser {

// Breaks text at white space into lines of at most `limit` bytes, greedily.
// Runs of white space collapse to one space or one line break; a word longer
// than the limit is never cut.
std::string wrap(std::string_view text, int limit);

}  // namespace browser
