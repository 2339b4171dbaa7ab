#pragma once

#include <string_view>

namespace catalogue {

// Strips every Unicode white-space character (not only ASCII) from both ends.
// Bytes that are not valid UTF-8 count as text and stop the stripping.
std::string_view trimUnicodeSpace(std::string_view text);

}  // namespace catalogue
