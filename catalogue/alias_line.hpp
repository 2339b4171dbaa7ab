#pragma once
// `alias NAME := TARGET` lines: another name that `just` runs a recipe by.

#include <optional>
#include <string_view>

namespace catalogue {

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
