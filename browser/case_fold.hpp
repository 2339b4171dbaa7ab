#pragma once
// Case-insensitive comparison for the searches: every character folded by
// its simple lower-case mapping, one character to one.

#include <string>
#include <string_view>

namespace browser {

char32_t foldChar(char32_t c);

// The text's characters folded.
std::u32string foldedChars(std::string_view text);

// The text folded, appended to `out` as UTF-8 (invalid bytes as U+FFFD).
void appendFolded(std::string& out, std::string_view text);

}  // namespace browser
