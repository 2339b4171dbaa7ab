#include "catalogue/parameter_choices.hpp"

#include <cstddef>

namespace catalogue {
namespace {

bool isRegexSpecial(char c) {
  return std::string_view("\\.^$*+?()[]{}|").find(c) != std::string_view::npos;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The pattern without one group around all of it.
std::string_view withoutOuterGroup(std::string_view pattern) {
  if (!pattern.starts_with('(') || !pattern.ends_with(')')) return pattern;
  std::string_view inner = pattern.substr(1, pattern.size() - 2);
  if (inner.starts_with("?:")) inner.remove_prefix(2);
  return inner;
}

}  // namespace

std::vector<std::string_view> choicesInPattern(std::string_view pattern) {
  const std::string_view alternatives = withoutOuterGroup(pattern);
  std::vector<std::string_view> choices;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= alternatives.size(); ++at) {
    if (at < alternatives.size() && alternatives[at] != '|') {
      if (isRegexSpecial(alternatives[at])) return {};
      continue;
    }
    // An empty alternative accepts the empty value, which is no choice to
    // offer; a pattern of one literal is a fixed value, not a choice.
    if (at > start) choices.push_back(alternatives.substr(start, at - start));
    start = at + 1;
  }
  if (choices.size() < 2) return {};
  return choices;
}

std::vector<std::string_view> choicesInDescription(std::string_view description) {
  std::size_t label = description.find("Options:");
  if (label == std::string_view::npos) label = description.find("options:");
  if (label == std::string_view::npos) return {};
  std::string_view rest = description.substr(label + 8);
  std::vector<std::string_view> choices;
  while (true) {
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end]) && rest[end] != '|') ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    const bool more = rest.starts_with('|');
    // "Options: on | off." and "Options: on | off, or nothing".
    if (!more && (word.ends_with('.') || word.ends_with(','))) word.remove_suffix(1);
    if (word.empty()) break;
    choices.push_back(word);
    if (!more) break;
    rest.remove_prefix(1);
  }
  if (choices.size() < 2) return {};
  return choices;
}

}  // namespace catalogue
