#pragma once
// The string literals of the recipe language, as they appear in attributes
// and import lines; a line that goes on over the lines below it brings its
// line feeds.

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
// escapes \n \r \t \" \\ \u{hex} and a backslash before a line feed, which
// joins the lines), or either quote tripled (its lines' common indentation
// and a blank first and last line taken off). Nothing when no quote opens
// there, the literal is not closed in the text, or an escape is not one of
// those.
std::optional<StringLiteral> readStringLiteral(std::string_view text, std::size_t at);

}  // namespace catalogue
