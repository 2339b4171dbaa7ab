#pragma once
// The group, comment and header forms of a line, told by a scan of its bytes.
// Each stands for a regular expression (tests/fixtures/line_patterns.hpp
// holds them, and the tests hold the scans to them): on the bytes of one line
// (no line feed), a form matches where its pattern matches, and gives the same
// bytes of the line as the pattern's capture. The white space the forms skip
// is the patterns' \s. A regex engine's search costs several times more, and
// these forms are most of the lines of a recipe file.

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

// `[group("name")]` after white space: the name, one byte or more up to the
// first quote. Either quote may open or close it (`[group("apps')]` too), and
// nothing after the closing "]" matters.
std::optional<std::string_view> groupName(std::string_view line);

// The comment pattern's capture: everything after the first "#" and the white
// space that directly follows it, when only white space comes before the "#".
std::optional<std::string_view> commentText(std::string_view line);

// The header pattern's capture: the leading run of name characters
// (after white space), when white space and then ":" follow it.
std::optional<std::string_view> headerName(std::string_view line);

}  // namespace catalogue
