#pragma once
// The comment and header forms of a line, told by a scan of its bytes. They
// give exactly what commentPattern() and headerPattern() match and capture, on
// any text of one line (no line feed); a regex engine's search costs several
// times more, and these two forms are most of the lines of a recipe file.

#include <array>
#include <optional>
#include <string_view>

namespace catalogue {

// A character of a recipe name: the header pattern's [a-zA-Z0-9_-]. Asked
// for every byte of every name, so it is one look-up in a table.
inline bool isNameChar(char c) {
  static constexpr std::array<bool, 256> kNameChars = [] {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b) {
      table[b] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                 b == '_' || b == '-';
    }
    return table;
  }();
  return kNameChars[static_cast<unsigned char>(c)];
}

// The comment pattern's capture: everything after the first "#" and the white
// space that directly follows it, when only white space comes before the "#".
std::optional<std::string_view> commentText(std::string_view line);

// The header pattern's capture: the leading run of name characters
// (after white space), when white space and then ":" follow it.
std::optional<std::string_view> headerName(std::string_view line);

}  // namespace catalogue
