#include "catalogue/recipe_file_parser.hpp"

#include <re2/re2.h>

#include "catalogue/title_case.hpp"
#include "catalogue/unicode_trim.hpp"

namespace catalogue {
namespace {

struct LinePatterns {
  RE2 group{R"(^\s*\[group\(["']([^"']+)["']\)\])"};
  RE2 comment{R"(^\s*#\s*(.*))"};
  RE2 header{R"(^\s*([a-zA-Z0-9_-]+)\s*:\s*.*)"};
};

const LinePatterns& linePatterns() {
  static const LinePatterns patterns;
  return patterns;
}

std::string_view view(const re2::StringPiece& piece) {
  return {piece.data(), piece.size()};
}

bool isRegexSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// `name: ...` is a recipe header but `name := ...` (and `name:=...`) assigns a
// variable. `nameEnd` is the offset just past the captured name.
bool isAssignment(std::string_view text, std::size_t nameEnd) {
  std::size_t at = nameEnd;
  while (at < text.size() && isRegexSpace(text[at])) ++at;
  // The header pattern guarantees the colon at `at`.
  return at + 1 < text.size() && text[at + 1] == '=';
}

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

void RecipeFileParser::line(std::string_view raw) {
  const std::string_view text = trimUnicodeSpace(raw);
  const LinePatterns& patterns = linePatterns();
  const re2::StringPiece input(text.data(), text.size());
  re2::StringPiece capture;

  if (RE2::PartialMatch(input, patterns.group, &capture)) {
    const std::string_view name = trimUnicodeSpace(view(capture));
    group_ = name.empty() ? std::string(kGeneralCategory) : titleCase(name);
    return;
  }
  if (RE2::PartialMatch(input, patterns.comment, &capture)) {
    pendingDescription_.assign(capture.data(), capture.size());
    return;
  }
  if (!RE2::PartialMatch(input, patterns.header, &capture)) return;

  const std::string_view name = view(capture);
  const std::size_t nameEnd = static_cast<std::size_t>(name.data() - text.data()) + name.size();
  const bool hidden = name.front() == '_' || contains(text, "alias") ||
                      contains(text, "[private]") || isAssignment(text, nameEnd);
  if (!hidden) {
    out_.add(group_, recipe{std::string(name), pendingDescription_, 0});
  }
  pendingDescription_.clear();
}

}  // namespace catalogue
