#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "term/text/safe_text.hpp"

namespace catalogue {

// How a parameter takes its arguments: one, or all that are left (`+NAME`
// needs at least one, `*NAME` none).
enum class ParameterKind : std::uint8_t { Plain, Plus, Star };

// One parameter of a recipe header, as `just` reads it. Texts are views into
// the catalogue's text store, like the recipe's own.
struct Parameter {
  std::string_view name;
  ParameterKind kind = ParameterKind::Plain;
  bool hasDefault = false;
  // The default as written after "=": a quoted string, a backtick or
  // parenthesized expression, or a variable's name.
  std::string_view defaultText;
  // The string a quoted default stands for; an expression's value is known
  // only when `just` evaluates it.
  bool defaultIsString = false;
  std::string_view defaultValue;
  // The values the recipe names for it: the alternatives of its
  // `[arg("NAME", pattern="a|b")]`, or the "Options: a | b" of the
  // description for the first parameter. Empty when any value goes.
  std::vector<std::string_view> choices;
  // The default as written and the choices as they are shown, cleaned once
  // where the catalogue is built; the texts above stay as they are, for they
  // are what the recipe runs with.
  term::SafeText shownDefault;
  std::vector<term::SafeText> shownChoices;

  bool operator==(const Parameter&) const = default;
};

// One catalogue entry. Its texts and parameters are views into the text
// store of the catalogue it came from (Catalogue::text), which whoever holds
// the entry keeps alive.
struct recipe {
  std::string_view name;        // ASCII letters, digits, "_" and "-"
  term::SafeText description;   // may be empty; cleaned where it was read
  std::int64_t similarity = 0;  // 0 in the catalogue; the match rank in search results
  // Its public aliases in name order, each followed by one space ("" for
  // none): the other names `ujust` runs it by.
  std::string_view aliases = {};
  const Parameter* firstParameter = nullptr;
  std::uint32_t parameterCount = 0;
  // `[confirm]`: `just` asks before it runs the recipe, the dry run too.
  bool confirm = false;

  std::span<const Parameter> parameters() const { return {firstParameter, parameterCount}; }

  bool operator==(const recipe&) const = default;
};

}  // namespace catalogue
