#include "catalogue/recipe_file_parser.hpp"

#include <re2/re2.h>

#include "catalogue/parameter_list.hpp"
#include "catalogue/plain_text.hpp"
#include "catalogue/regex_space.hpp"
#include "catalogue/title_case.hpp"
#include "catalogue/unicode_trim.hpp"

namespace catalogue {
namespace {

// Byte-wise matching: a stray byte that is not UTF-8 (an old Latin-1 comment)
// must not cut a description short. On UTF-8 text the captures are the same.
RE2::Options byteOptions() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  return options;
}

struct LinePatterns {
  RE2 group{R"(^\s*\[group\(["']([^"']+)["']\)\])", byteOptions()};
  RE2 comment{R"(^\s*#\s*(.*))", byteOptions()};
  RE2 header{R"(^\s*([a-zA-Z0-9_-]+)\s*:\s*.*)", byteOptions()};
};

const LinePatterns& linePatterns() {
  static const LinePatterns patterns;
  return patterns;
}

// Captures need RE2's slower submatch engines, so find out first with a plain
// match whether there is anything to capture; most lines do not match.
bool matches(const re2::StringPiece& input, const RE2& pattern) {
  return pattern.Match(input, 0, input.size(), RE2::UNANCHORED, nullptr, 0);
}

bool search(const re2::StringPiece& input, const RE2& pattern, re2::StringPiece* capture) {
  return matches(input, pattern) && RE2::PartialMatch(input, pattern, capture);
}

std::string_view view(const re2::StringPiece& piece) {
  return {piece.data(), piece.size()};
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

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Cheap necessary conditions for each pattern, so that most body lines never
// reach the regex engine. The line text is trimmed, so it cannot begin with any
// of the pattern's leading white space.
bool mayBeGroup(std::string_view text) {
  return text.starts_with("[group(");
}
bool mayBeComment(std::string_view text) {
  return text.starts_with('#');
}
bool mayBeHeader(std::string_view text) {
  // A run of name characters, optional white space, then the colon.
  std::size_t at = 0;
  while (at < text.size() && isNameChar(text[at])) ++at;
  if (at == 0) return false;
  while (at < text.size() && isRegexSpace(text[at])) ++at;
  return at < text.size() && text[at] == ':';
}

}  // namespace

void RecipeFileParser::line(std::string_view raw) {
  const std::string_view text = trimUnicodeSpace(raw);
  const LinePatterns& patterns = linePatterns();
  const re2::StringPiece input(text.data(), text.size());
  re2::StringPiece capture;

  if (mayBeGroup(text) && search(input, patterns.group, &capture)) {
    const std::string_view name = trimUnicodeSpace(view(capture));
    // Made plain before title-casing: a replaced control then stands between
    // words like any other separator.
    group_ = name.empty() ? std::string(kGeneralCategory) : titleCase(plainText(name));
    return;
  }
  // Once the engine has said that a comment or header line matches, its
  // capture is plain to see on the trimmed text: everything after "#" and the
  // white space that follows it, or the leading run of name characters (a
  // shorter run would leave a name character where white space or ":" must
  // follow). Working it out here spares the slower capturing engines.
  if (mayBeComment(text) && matches(input, patterns.comment)) {
    std::size_t start = 1;
    while (start < text.size() && isRegexSpace(text[start])) ++start;
    const std::string_view comment = text.substr(start);
    // "#!/usr/bin/env bash" in a recipe body names an interpreter; it
    // describes nothing, and the next recipe must not take it as its text.
    if (!comment.starts_with('!')) pendingDescription_ = plainText(comment);
    return;
  }
  // A leading "@" only keeps `just` from echoing the recipe's lines; the name
  // and everything after it read as they would without it.
  const std::string_view header = text.starts_with('@') ? text.substr(1) : text;
  std::size_t nameEnd = 0;
  while (nameEnd < header.size() && isNameChar(header[nameEnd])) ++nameEnd;
  if (nameEnd == 0) return;

  bool runnable = true;
  const re2::StringPiece headerInput(header.data(), header.size());
  if (mayBeHeader(header) && matches(headerInput, patterns.header)) {
    runnable = !isAssignment(header, nameEnd);
  } else {
    // A header with parameters: a recipe when `ujust NAME` can run it as it
    // is, otherwise no recipe; a line that is no parameter list is a body line.
    switch (readParameterList(header.substr(nameEnd))) {
      case ParameterList::kNotAHeader:
        return;
      case ParameterList::kAllOptional:
        break;
      case ParameterList::kSomeRequired:
        runnable = false;
        break;
    }
  }
  const std::string_view name = header.substr(0, nameEnd);
  // A name beginning with "-" would reach `ujust` as an option ("--edit").
  const bool hidden = name.front() == '_' || name.front() == '-' || contains(text, "alias") ||
                      contains(text, "[private]");
  if (runnable && !hidden) {
    out_.add(group_, recipe{std::string(name), std::move(pendingDescription_), 0});
  }
  pendingDescription_.clear();
}

}  // namespace catalogue
