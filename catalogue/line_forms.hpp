#pragma once
// The forms of a recipe file's lines that one scan of a line's bytes tells:
// a group line, a comment, a header's name, an import and an alias.
//
// The group, comment and header forms each stand for a regular expression
// (tests/fixtures/line_patterns.hpp holds them, and the tests hold the scans
// to them): on the bytes of one line (no line feed), a form matches where its
// pattern matches, and gives the same bytes of the line as the pattern's
// capture. A regex engine's search costs several times more, and these forms
// are most of the lines of a recipe file. Import and alias lines are read as
// `just` reads them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// White space as the patterns' \s matches it (RE2: space, tab, LF, FF, CR),
// for every scan that has to agree with them.
inline bool isRegexSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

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

// `import "path"` and `import? 'path'`: another recipe file that the file's
// recipes are read together with. `line` is the trimmed text of a top-level
// line. The path of the file it imports, as written (absolute, or relative to
// the importing file's folder), when the line is an import: "import", an
// optional "?", a string literal, then nothing but an optional comment.
std::optional<std::string> importPath(std::string_view line);

// `alias NAME := TARGET`: another name that `just` runs a recipe by.
struct AliasLine {
  std::string_view name;
  std::string_view target;
};

// `line` is the trimmed text of a top-level line. The alias and the recipe it
// names when the line is an alias: "alias", white space, a name, ":=", a
// recipe name, then nothing but an optional comment. Nothing otherwise (a
// recipe called "alias", a variable assigned to, a target in a module).
std::optional<AliasLine> readAliasLine(std::string_view line);

}  // namespace catalogue
