#include "catalogue/line_forms.hpp"

#include <cstddef>
#include <utility>

#include "catalogue/string_literal.hpp"

namespace catalogue {
namespace {

std::size_t skipRegexSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isRegexSpace(text[at])) ++at;
  return at;
}

// The blanks between the words of an import or alias line.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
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

std::optional<std::string_view> groupName(std::string_view line) {
  constexpr std::string_view kOpening = "[group(";
  const auto isQuote = [](char c) { return c == '"' || c == '\''; };
  std::string_view rest = line.substr(skipRegexSpace(line, 0));
  if (!rest.starts_with(kOpening)) return std::nullopt;
  rest.remove_prefix(kOpening.size());
  if (rest.empty() || !isQuote(rest.front())) return std::nullopt;
  // The name takes every byte up to the next quote, whichever it is.
  std::size_t close = 1;
  while (close < rest.size() && !isQuote(rest[close])) ++close;
  if (close == 1 || close == rest.size() || !rest.substr(close + 1).starts_with(")]"))
    return std::nullopt;
  return rest.substr(1, close - 1);
}

std::optional<std::string_view> commentText(std::string_view line) {
  const std::size_t hash = skipRegexSpace(line, 0);
  if (hash >= line.size() || line[hash] != '#') return std::nullopt;
  // The capture's ".*" takes the rest: nothing anchors the end of the line.
  return line.substr(skipRegexSpace(line, hash + 1));
}

std::optional<std::string_view> headerName(std::string_view line) {
  const std::size_t start = skipRegexSpace(line, 0);
  std::size_t end = start;
  while (end < line.size() && isNameChar(line[end])) ++end;
  // The name must be the whole run: a shorter one would leave a name
  // character where white space or ":" has to follow.
  if (end == start) return std::nullopt;
  const std::size_t colon = skipRegexSpace(line, end);
  if (colon >= line.size() || line[colon] != ':') return std::nullopt;
  return line.substr(start, end - start);
}

std::optional<std::string> importPath(std::string_view line) {
  constexpr std::string_view kKeyword = "import";
  if (!line.starts_with(kKeyword)) return std::nullopt;
  std::size_t at = skipBlanks(line, kKeyword.size());
  if (at < line.size() && line[at] == '?') at = skipBlanks(line, at + 1);
  std::optional<StringLiteral> path = readStringLiteral(line, at);
  if (!path) return std::nullopt;
  at = skipBlanks(line, path->end);
  if (at < line.size() && line[at] != '#') return std::nullopt;
  return std::move(path->value);
}

std::optional<AliasLine> readAliasLine(std::string_view line) {
  constexpr std::string_view kKeyword = "alias";
  if (!line.starts_with(kKeyword)) return std::nullopt;
  std::size_t at = skipBlanks(line, kKeyword.size());
  if (at == kKeyword.size()) return std::nullopt;  // "alias:" or "aliases"
  const std::size_t nameStart = at;
  at = nameEnd(line, at);
  if (at == nameStart) return std::nullopt;
  const std::string_view name = line.substr(nameStart, at - nameStart);
  at = skipBlanks(line, at);
  if (!line.substr(at).starts_with(":=")) return std::nullopt;
  at = skipBlanks(line, at + 2);
  const std::size_t targetStart = at;
  at = nameEnd(line, at);
  if (at == targetStart) return std::nullopt;
  const std::string_view target = line.substr(targetStart, at - targetStart);
  at = skipBlanks(line, at);
  if (at < line.size() && line[at] != '#') return std::nullopt;
  return AliasLine{name, target};
}

}  // namespace catalogue
