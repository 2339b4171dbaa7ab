#include "catalogue/parameter_list.hpp"

#include <cstddef>
#include <utility>

#include "catalogue/regex_space.hpp"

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
// `at`, or kNotFound when it is never closed. Only double quotes know escapes.
std::size_t skipQuoted(std::string_view text, std::size_t at) {
  const char quote = text[at];
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (quote == '"' && text[i] == '\\') {
      ++i;  // the escaped character, whatever it is
    } else if (text[i] == quote) {
      return i + 1;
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
  std::size_t end = at;
  while (end < text.size() && !isRegexSpace(text[end]) && text[end] != ':') ++end;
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
  if (at < text.size() && text[at] == '=') {
    p.end = skipDefault(text, at + 1);
    if (p.end != kNotFound) {
      out.hasDefault = true;
      out.defaultText = text.substr(at + 1, p.end - (at + 1));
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
    // Each parameter is set off from what comes before it by white space.
    if (at == spaceStart) return ParameterList::kNotAHeader;
    ReadParameter p = readParameter(afterName, at);
    if (p.end == kNotFound) return ParameterList::kNotAHeader;
    if (parameters != nullptr) parameters->push_back(std::move(p.parameter));
    anyParameter = true;
    anyRequired = anyRequired || p.required;
    at = p.end;
  }
}

}  // namespace catalogue
