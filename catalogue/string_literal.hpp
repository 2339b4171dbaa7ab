#pragma once
// The string literals of the recipe language, as they appear in attributes
// and import lines on one line of text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

struct StringLiteral {
  std::string value;
  std::size_t end = 0;  // offset just past the closing quote
};

// The literal that opens at `at`: '...' (taken as written), "..." (with the
// escapes \n \r \t \" \\ and \u{hex}), or either quote tripled. Nothing when
// no quote opens there, the literal is not closed on the line, or an escape is
// not one of those.
std::optional<StringLiteral> readStringLiteral(std::string_view text, std::size_t at);

}  // namespace catalogue
