/*
 * Scans an import line once from left to right, moving one position past each part; the first
 * mismatch returns nothing.
 */
#include "catalogue/import_line.hpp"

#include <cstddef>

#include "catalogue/string_literal.hpp"

namespace catalogue {
namespace {

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

}  // namespace

std::optional<std::string> importPath(std::string_view line) {
  constexpr std::string_view kKeyword = "import";
  if (!line.starts_with(kKeyword)) return std::nullopt;
  std::size_t at = skipSpace(line, kKeyword.size());
  // The "?" is skipped but not reported, so callers cannot tell `import?` from `import`.
  if (at < line.size() && line[at] == '?') at = skipSpace(line, at + 1);
  std::optional<StringLiteral> path = readStringLiteral(line, at);
  if (!path) return std::nullopt;
  at = skipSpace(line, path->end);
  // `import "a" # note` passes here, `import "a" b` gives nothing.
  if (at < line.size() && line[at] != '#') return std::nullopt;
  return std::move(path->value);
}

}  // namespace catalogue
