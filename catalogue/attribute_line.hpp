#pragma once
// The attribute lines above a recipe header: `[private]`, `[doc("text")]`,
// `[private, no-cd]`, `[linux]`, `[group: "apps"]`, `[confirm("sure?")]`,
// `[arg("x", long="x")]`. Only `private`, `doc`, `group` and the
// operating-system attributes change what the browser shows; the rest are
// read only to find those.

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

struct Attributes {
  bool isPrivate = false;
  // `[doc("text")]` gives the text, a bare `[doc]` an empty one (it takes the
  // comment's place with nothing); unset when there is no doc attribute.
  std::optional<std::string> doc;
  // Operating-system attributes (`[linux]`, `[windows]`, `[unix]`, ...): a
  // recipe with any of them is one `just` knows only on the systems they
  // name, here only when one of them names Linux.
  bool namesSystems = false;
  bool namesLinux = false;
  // The first `[group("name")]` or `[group: "name"]` of the line.
  std::optional<std::string> group;
};

// `line` is the trimmed text of a line that starts with "[": a comma list of
// attributes in brackets, each a name alone, with arguments in parentheses
// (strings, or keyword arguments `key="value"`), or `name: "value"`, then
// nothing but an optional comment.
// Nothing when the line is not of that form.
std::optional<Attributes> readAttributeLine(std::string_view line);

}  // namespace catalogue
