#include "catalogue/recipe_file_parser.hpp"

#include "catalogue/attribute_line.hpp"
#include "catalogue/line_forms.hpp"
#include "catalogue/parameter_choices.hpp"
#include "catalogue/parameter_list.hpp"
#include "catalogue/plain_text.hpp"
#include "catalogue/string_literal.hpp"
#include "catalogue/title_case.hpp"
#include "catalogue/unicode_trim.hpp"

namespace catalogue {
namespace {

// `name: ...` is a recipe header but `name := ...` (and `name:=...`) assigns a
// variable. `nameEnd` is the offset just past the captured name.
bool isAssignment(std::string_view text, std::size_t nameEnd) {
  std::size_t at = nameEnd;
  while (at < text.size() && isRegexSpace(text[at])) ++at;
  // The header form guarantees the colon at `at`.
  return at + 1 < text.size() && text[at + 1] == '=';
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A group line is whole as it stands, whichever quotes it mixes
// (`[group("apps')]`): its name ends at the first quote of either kind.
// `raw` is not empty. A line that starts with printable ASCII other than "["
// starts so trimmed too: most lines are told by their first byte.
bool isGroupLine(std::string_view raw) {
  const unsigned char first = static_cast<unsigned char>(raw.front());
  if (first != '[' && first > ' ' && first < 0x7F) return false;
  return groupName(trimUnicodeSpace(raw)).has_value();
}

// Whether a line holds nothing but white space. Most lines of a recipe body
// show printable ASCII after their indentation, which settles it at once.
bool isBlankLine(std::string_view raw) {
  std::size_t at = 0;
  while (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t')) ++at;
  if (at == raw.size()) return true;
  const unsigned char first = static_cast<unsigned char>(raw[at]);
  if (first > ' ' && first < 0x7F) return false;
  return trimUnicodeSpace(raw).empty();
}

}  // namespace

void RecipeFileParser::clearPending() {
  pendingComment_.clear();
  pendingDoc_.reset();
  pendingPrivate_ = false;
  pendingNamesSystems_ = false;
  pendingNamesLinux_ = false;
  pendingConfirm_ = false;
  pendingArgumentPatterns_.clear();
}

void RecipeFileParser::overLongLine() {
  firstLine_ = false;
  if (!spanning_.swallowsOverLongLine()) clearPending();
}

void RecipeFileParser::setGroup(std::string_view name) {
  const std::string_view trimmed = trimUnicodeSpace(name);
  // The recipes of a group each name it again: it is made a category name
  // once, until another name comes.
  if (trimmed == groupSource_) return;
  groupSource_.assign(trimmed);
  // Made plain before title-casing: a replaced control then stands between
  // words like any other separator.
  group_ = trimmed.empty() ? std::string(kGeneralCategory) : titleCase(plainText(trimmed));
}

void RecipeFileParser::line(std::string_view raw) {
  if (spanning_.active()) {
    if (const std::optional<SpanningLine::Line> whole = spanning_.add(raw)) {
      if (whole->overLong) {
        clearPending();
      } else {
        wholeLine(whole->text);
      }
    }
    return;
  }
  // `just` reads past a byte-order mark at the start of a file.
  if (firstLine_ && raw.starts_with(kByteOrderMark)) raw.remove_prefix(kByteOrderMark.size());
  // Headers, attributes, comments and imports stand at the start of a line;
  // an indented line is part of a recipe body, however much it looks like one
  // of them ("    Usage: ujust x", "    # the cache lives in /var").
  if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
    // A blank line parts a comment from the header below it.
    if (isBlankLine(raw)) clearPending();
  } else if (raw.empty() || raw.front() == '#' || isGroupLine(raw) || !spanning_.begins(raw)) {
    // Comments go on over no line, nor does a group line.
    wholeLine(raw);
  }
  firstLine_ = false;
}

void RecipeFileParser::wholeLine(std::string_view raw) {
  const std::string_view text = trimUnicodeSpace(raw);
  if (text.empty()) {
    // A blank line parts a comment from the header below it.
    clearPending();
    return;
  }

  if (text.front() == '[') {
    // Trimmed, a group line starts right with its "[".
    if (const std::optional<std::string_view> name = groupName(text)) {
      setGroup(*name);
      return;
    }
    // Attribute lines sit between a recipe's comment and its header.
    if (std::optional<Attributes> attributes = readAttributeLine(text)) {
      pendingPrivate_ = pendingPrivate_ || attributes->isPrivate;
      // Several lines of them add up: `[windows]` then `[linux]` is both.
      pendingNamesSystems_ = pendingNamesSystems_ || attributes->namesSystems;
      pendingNamesLinux_ = pendingNamesLinux_ || attributes->namesLinux;
      // `just` trims the text of a doc attribute as it does a comment's.
      if (attributes->doc) pendingDoc_ = plainText(trimUnicodeSpace(*attributes->doc));
      if (attributes->group) setGroup(*attributes->group);
      pendingConfirm_ = pendingConfirm_ || attributes->confirm;
      for (ArgumentPattern& a : attributes->argumentPatterns)
        pendingArgumentPatterns_.push_back(std::move(a));
    }
    return;
  }
  if (const std::optional<std::string_view> comment = commentText(text)) {
    // "#!/usr/bin/env just" on the first line names an interpreter; it
    // describes nothing. On any other line it is a comment like the rest.
    // The white space after "#" that `just` skips is any Unicode white space.
    // (The line's end is trimmed already; only a comment whose text starts
    // beyond ASCII, or with a vertical tab, has white space left to skip.)
    std::string_view described = *comment;
    if (!described.empty() &&
        (static_cast<unsigned char>(described.front()) >= 0x80 || described.front() == '\v'))
      described = trimUnicodeSpace(described);
    pendingComment_ =
        firstLine_ && described.starts_with('!') ? std::string() : plainText(described);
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
  std::vector<Parameter> parameters;
  if (const std::optional<std::string_view> simpleName = headerName(header)) {
    nameEnd = simpleName->size();
    if (isAssignment(header, nameEnd)) return;
  } else {
    while (nameEnd < header.size() && isNameChar(header[nameEnd])) ++nameEnd;
    // A parameter list ends in a colon; most other lines have none.
    if (header.find(':', nameEnd) == std::string_view::npos) return;
    // A header with parameters: a recipe when `ujust NAME` can run it as it
    // is, otherwise a definition of the name that is not listed.
    switch (readParameterList(header.substr(nameEnd), &parameters)) {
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
  // "[private]" hides a recipe only as an attribute, not inside a default
  // value or a comment on the header's line.
  const bool hidden = name.front() == '_' || name.front() == '-' || pendingPrivate_;
  if (runnable && !hidden) {
    const std::string_view description = pendingDoc_ ? *pendingDoc_ : pendingComment_;
    // The values of quoted defaults, which the parameters view until the
    // builder has copied them.
    std::vector<std::string> defaultValues;
    defaultValues.reserve(parameters.size());
    for (Parameter& p : parameters) {
      if (p.hasDefault && (p.defaultText.starts_with('"') || p.defaultText.starts_with('\''))) {
        if (std::optional<StringLiteral> literal = readStringLiteral(p.defaultText, 0)) {
          p.defaultIsString = true;
          p.defaultValue = defaultValues.emplace_back(std::move(literal->value));
        }
      }
      for (const ArgumentPattern& a : pendingArgumentPatterns_)
        if (a.parameter == p.name) p.choices = choicesInPattern(a.pattern);
    }
    if (!parameters.empty() && parameters.front().choices.empty())
      parameters.front().choices = choicesInDescription(description);
    out_.add(group_, name, description, parameters, pendingConfirm_);
  } else {
    // Still a definition: where the same name is defined again, this one
    // may be the one that `ujust` runs.
    out_.addUnlisted(name);
  }
}

}  // namespace catalogue
