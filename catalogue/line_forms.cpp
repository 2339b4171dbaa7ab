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
