#include "catalogue/parameter_list.hpp"

#include <cstddef>
#include <string>
#include <utility>

#include "catalogue/line_forms.hpp"

namespace catalogue {
namespace {

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool startsName(char c) {
  return isLetter(c) || c == '_';
}
bool continuesName(char c) {
  return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

constexpr std::size_t kNotFound = std::string_view::npos;

// Offset just past the quoted string or backtick expression that opens at
// `at` (its quote may be tripled), or kNotFound when it is never closed. Only
// double quotes know escapes.
std::size_t skipQuoted(std::string_view text, std::size_t at) {
  const char quote = text[at];
  const std::size_t width = text.substr(at).starts_with(std::string(3, quote)) ? 3 : 1;
  const std::string_view closing = text.substr(at, width);
  for (std::size_t i = at + width; i < text.size(); ++i) {
    if (quote == '"' && text[i] == '\\') {
      ++i;  // the escaped character, whatever it is
    } else if (text.substr(i).starts_with(closing)) {
      return i + width;
    }
  }
  return kNotFound;
}

// Offset just past the parenthesized expression that opens at `at`. Strings
// inside may hold parentheses of their own, so they are skipped whole.
std::size_t skipParenthesized(std::string_view text, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'' || c == '`') {
      i = skipQuoted(text, i);
      if (i == kNotFound) return kNotFound;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i + 1;
    ++i;
  }
  return kNotFound;
}

// Offset just past the default value that starts at `at`, or kNotFound.
std::size_t skipDefault(std::string_view text, std::size_t at) {
  if (at >= text.size()) return kNotFound;
  const char c = text[at];
  if (c == '"' || c == '\'' || c == '`') return skipQuoted(text, at);
  if (c == '(') return skipParenthesized(text, at);
  // A variable, or a function call: `env("X", "y")` holds white space.
  std::size_t end = at;
  while (end < text.size() && !isRegexSpace(text[end]) && text[end] != ':') {
    if (text[end] == '(') {
      end = skipParenthesized(text, end);
      if (end == kNotFound) return kNotFound;
    } else {
      ++end;
    }
  }
  return end == at ? kNotFound : end;
}

struct ReadParameter {
  std::size_t end = kNotFound;  // offset just past it; kNotFound when malformed
  bool required = false;
  Parameter parameter;
};

ReadParameter readParameter(std::string_view text, std::size_t at) {
  ReadParameter p;
  Parameter& out = p.parameter;
  const bool starVariadic = text[at] == '*';
  if (starVariadic) out.kind = ParameterKind::Star;
  if (text[at] == '+') out.kind = ParameterKind::Plus;
  if (starVariadic || text[at] == '+') ++at;
  if (at < text.size() && text[at] == '$') ++at;  // exported to the recipe's environment
  if (at >= text.size() || !startsName(text[at])) return p;
  const std::size_t nameStart = at;
  while (at < text.size() && continuesName(text[at])) ++at;
  out.name = text.substr(nameStart, at - nameStart);
  // White space may stand on either side of the "=" (`a = "1"`).
  std::size_t equals = at;
  while (equals < text.size() && isRegexSpace(text[equals])) ++equals;
  if (equals < text.size() && text[equals] == '=') {
    std::size_t value = equals + 1;
    while (value < text.size() && isRegexSpace(text[value])) ++value;
    p.end = skipDefault(text, value);
    if (p.end != kNotFound) {
      out.hasDefault = true;
      out.defaultText = text.substr(value, p.end - value);
    }
    return p;
  }
  p.end = at;
  p.required = !starVariadic;
  return p;
}

}  // namespace

ParameterList readParameterList(std::string_view afterName, std::vector<Parameter>* parameters) {
  if (parameters != nullptr) parameters->clear();
  std::size_t at = 0;
  bool anyRequired = false;
  bool anyParameter = false;
  while (true) {
    const std::size_t spaceStart = at;
    while (at < afterName.size() && isRegexSpace(afterName[at])) ++at;
    if (at >= afterName.size()) return ParameterList::kNotAHeader;
    if (afterName[at] == ':') {
      const bool assignment = at + 1 < afterName.size() && afterName[at + 1] == '=';
      if (!anyParameter || assignment) return ParameterList::kNotAHeader;
      return anyRequired ? ParameterList::kSomeRequired : ParameterList::kAllOptional;
    }
    // A parameter is set off by white space from a name or a bare default
    // before it; after a quoted or parenthesized default it may follow
    // directly (`p a="x"b="y":`).
    if (at == spaceStart && (at == 0 || continuesName(afterName[at - 1])))
      return ParameterList::kNotAHeader;
    ReadParameter p = readParameter(afterName, at);
    if (p.end == kNotFound) return ParameterList::kNotAHeader;
    if (parameters != nullptr) parameters->push_back(std::move(p.parameter));
    anyParameter = true;
    anyRequired = anyRequired || p.required;
    at = p.end;
  }
}

}  // namespace catalogue
