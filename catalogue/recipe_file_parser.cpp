#include "catalogue/recipe_file_parser.hpp"

#include <re2/re2.h>

#include "catalogue/alias_line.hpp"
#include "catalogue/attribute_line.hpp"
#include "catalogue/import_line.hpp"
#include "catalogue/line_forms.hpp"
#include "catalogue/line_patterns.hpp"
#include "catalogue/parameter_list.hpp"
#include "catalogue/plain_text.hpp"
#include "catalogue/regex_space.hpp"
#include "catalogue/title_case.hpp"
#include "catalogue/unicode_trim.hpp"

namespace catalogue {
namespace {

// Captures need RE2's slower submatch engines, so find out first with a plain
// match whether there is anything to capture.
bool search(const re2::StringPiece& input, const RE2& pattern, re2::StringPiece* capture) {
  return pattern.Match(input, 0, input.size(), RE2::UNANCHORED, nullptr, 0) &&
         RE2::PartialMatch(input, pattern, capture);
}

std::string_view view(const re2::StringPiece& piece) {
  return {piece.data(), piece.size()};
}

// `name: ...` is a recipe header but `name := ...` (and `name:=...`) assigns a
// variable. `nameEnd` is the offset just past the captured name.
bool isAssignment(std::string_view text, std::size_t nameEnd) {
  std::size_t at = nameEnd;
  while (at < text.size() && isRegexSpace(text[at])) ++at;
  // The header form guarantees the colon at `at`.
  return at + 1 < text.size() && text[at + 1] == '=';
}

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

void RecipeFileParser::clearPending() {
  pendingComment_.clear();
  pendingDoc_.reset();
  pendingPrivate_ = false;
  pendingNamesSystems_ = false;
  pendingNamesLinux_ = false;
}

void RecipeFileParser::line(std::string_view raw) {
  // Headers, attributes, comments and imports stand at the start of a line;
  // an indented line is part of a recipe body, however much it looks like one
  // of them ("    Usage: ujust x", "    # the cache lives in /var").
  const bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
  const std::string_view text = trimUnicodeSpace(raw);
  if (text.empty()) {
    // A blank line parts a comment from the header below it.
    clearPending();
    return;
  }
  if (indented) return;

  // The line text is trimmed, so a group line starts right with the
  // attribute; only those few lines go to the regex engine.
  re2::StringPiece capture;
  if (text.starts_with("[group(") &&
      search(re2::StringPiece(text.data(), text.size()), groupPattern(), &capture)) {
    const std::string_view name = trimUnicodeSpace(view(capture));
    // Made plain before title-casing: a replaced control then stands between
    // words like any other separator.
    group_ = name.empty() ? std::string(kGeneralCategory) : titleCase(plainText(name));
    return;
  }
  if (text.front() == '[') {
    // Attribute lines sit between a recipe's comment and its header.
    if (const std::optional<Attributes> attributes = readAttributeLine(text)) {
      pendingPrivate_ = pendingPrivate_ || attributes->isPrivate;
      // Several lines of them add up: `[windows]` then `[linux]` is both.
      pendingNamesSystems_ = pendingNamesSystems_ || attributes->namesSystems;
      pendingNamesLinux_ = pendingNamesLinux_ || attributes->namesLinux;
      if (attributes->doc) pendingDoc_ = plainText(*attributes->doc);
    }
    return;
  }
  if (const std::optional<std::string_view> comment = commentText(text)) {
    // "#!/usr/bin/env just" names an interpreter; it describes nothing.
    pendingComment_ = comment->starts_with('!') ? std::string() : plainText(*comment);
    return;
  }
  if (text.starts_with("import")) {
    if (std::optional<std::string> path = importPath(text)) {
      if (imports_.size() < kMaxImports) imports_.push_back(std::move(*path));
      clearPending();
      return;
    }
  }
  if (text.starts_with("alias")) {
    if (const std::optional<AliasLine> alias = readAliasLine(text)) {
      // Private like a recipe: by its name, or by the attribute above it.
      if (alias->name.front() != '_' && !pendingPrivate_) out_.addAlias(alias->name, alias->target);
      clearPending();
      return;
    }
  }
  header(text);
  // Whatever the line was, a header, an assignment or anything else, the
  // lines above it describe no later recipe.
  clearPending();
}

void RecipeFileParser::header(std::string_view text) {
  // A leading "@" only keeps `just` from echoing the recipe's lines; the name
  // and everything after it read as they would without it.
  const std::string_view header = text.starts_with('@') ? text.substr(1) : text;
  if (header.empty() || !isNameChar(header.front())) return;

  bool runnable = true;
  std::size_t nameEnd = 0;
  if (const std::optional<std::string_view> simpleName = headerName(header)) {
    nameEnd = simpleName->size();
    if (isAssignment(header, nameEnd)) return;
  } else {
    while (nameEnd < header.size() && isNameChar(header[nameEnd])) ++nameEnd;
    // A parameter list ends in a colon; most other lines have none.
    if (header.find(':', nameEnd) == std::string_view::npos) return;
    // A header with parameters: a recipe when `ujust NAME` can run it as it
    // is, otherwise a definition of the name that is not listed.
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
  // A recipe only for other systems is one `just` leaves out here before it
  // looks at names: it is not listed, `ujust NAME` cannot run it, and it
  // takes no other definition's place, even where it would otherwise count.
  if (pendingNamesSystems_ && !pendingNamesLinux_) return;
  const std::string_view name = header.substr(0, nameEnd);
  // A name beginning with "-" would reach `ujust` as an option ("--edit").
  const bool hidden =
      name.front() == '_' || name.front() == '-' || pendingPrivate_ || contains(text, "[private]");
  if (runnable && !hidden) {
    out_.add(group_, name, pendingDoc_ ? *pendingDoc_ : pendingComment_);
  } else {
    // Still a definition: where the same name is defined again, this one
    // may be the one that `ujust` runs.
    out_.addUnlisted(name);
  }
}

}  // namespace catalogue
