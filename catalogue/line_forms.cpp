#include "catalogue/line_forms.hpp"

#include <cstddef>

#include "catalogue/regex_space.hpp"

namespace catalogue {
namespace {

std::size_t skipRegexSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isRegexSpace(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<std::string_view> groupName(std::string_view line) {
  constexpr std::string_view kOpening = "[group(";
  constexpr std::string_view kQuotes = "\"'";
  std::string_view rest = line.substr(skipRegexSpace(line, 0));
  if (!rest.starts_with(kOpening)) return std::nullopt;
  rest.remove_prefix(kOpening.size());
  if (rest.empty() || kQuotes.find(rest.front()) == std::string_view::npos) return std::nullopt;
  // The name takes every byte up to the next quote, whichever it is.
  const std::size_t close = rest.find_first_of(kQuotes, 1);
  if (close == std::string_view::npos || close == 1 || !rest.substr(close + 1).starts_with(")]"))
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

}  // namespace catalogue
