/*
 * Reads an alias line from left to right with a single cursor. The helpers return the position
 * they were given when nothing matches, so a cursor that has not moved after a name means the name
 * is missing and the line is refused. The name and target returned are views into the line, valid
 * only while its text lives.
 */
#include "catalogue/alias_line.hpp"

#include <cstddef>

#include "catalogue/line_forms.hpp"

namespace catalogue {
namespace {

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

// A name as `just` reads one: a letter or "_", then name characters.
std::size_t nameEnd(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  const char first = text[at];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_'))
    return at;
  while (at < text.size() && isNameChar(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<AliasLine> readAliasLine(std::string_view line) {
  constexpr std::string_view kKeyword = "alias";
  if (!line.starts_with(kKeyword)) return std::nullopt;
  std::size_t at = skipSpace(line, kKeyword.size());
  if (at == kKeyword.size()) return std::nullopt;  // "alias:" or "aliases"
  const std::size_t nameStart = at;
  at = nameEnd(line, at);
  if (at == nameStart) return std::nullopt;
  const std::string_view name = line.substr(nameStart, at - nameStart);
  at = skipSpace(line, at);
  // The cursor never passes the line's size, so at the end this substr is empty and does not
  // throw.
  if (!line.substr(at).starts_with(":=")) return std::nullopt;
  at = skipSpace(line, at + 2);
  const std::size_t targetStart = at;
  at = nameEnd(line, at);
  if (at == targetStart) return std::nullopt;
  const std::string_view target = line.substr(targetStart, at - targetStart);
  at = skipSpace(line, at);
  // For "mod::build" the target stops at the first colon, so the line is refused.
  if (at < line.size() && line[at] != '#') return std::nullopt;
  return AliasLine{name, target};
}

}  // namespace catalogue
