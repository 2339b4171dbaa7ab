#include "catalogue/attribute_line.hpp"

#include <cstddef>
#include <vector>

#include "catalogue/string_literal.hpp"

namespace catalogue {
namespace {

// A line that goes on over the lines below it (a string spanning lines, a
// backslash at the end) comes with its line feeds.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool startsIdentifier(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool continuesIdentifier(char c) {
  return startsIdentifier(c) || (c >= '0' && c <= '9') || c == '-';
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  void skipSpace() {
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
  }
  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool peek(char c) {
    skipSpace();
    return at_ < text_.size() && text_[at_] == c;
  }
  std::optional<std::string_view> identifier() {
    skipSpace();
    if (at_ >= text_.size() || !startsIdentifier(text_[at_])) return std::nullopt;
    const std::size_t start = at_;
    while (at_ < text_.size() && continuesIdentifier(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  std::optional<std::string> string() {
    skipSpace();
    std::optional<StringLiteral> literal = readStringLiteral(text_, at_);
    if (!literal) return std::nullopt;
    at_ = literal->end;
    return std::move(literal->value);
  }
  // Only white space or a comment is left.
  bool atLineEnd() {
    skipSpace();
    return at_ >= text_.size() || text_[at_] == '#';
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The operating-system attributes `just` knows, and whether each takes in
// Linux, the only system this program runs on.
struct SystemAttribute {
  std::string_view name;
  bool onLinux;
};
constexpr SystemAttribute kSystemAttributes[] = {
    {"linux", true},      {"unix", true},     {"android", false},
    {"dragonfly", false}, {"freebsd", false}, {"macos", false},
    {"netbsd", false},    {"openbsd", false}, {"windows", false},
};

// One argument in parentheses: a string, or a keyword argument
// `key="value"` (as `[arg("x", long="x")]` gives them). Only the strings
// count for the attributes read here.
bool readArgument(Reader& in, std::vector<std::string>& strings) {
  if (in.identifier()) return in.take('=') && in.string().has_value();
  std::optional<std::string> argument = in.string();
  if (!argument) return false;
  strings.push_back(std::move(*argument));
  return true;
}

// `name`, `name(args)` or `name: arg`, applied to `out`; false when malformed.
bool readAttribute(Reader& in, Attributes& out) {
  const std::optional<std::string_view> name = in.identifier();
  if (!name) return false;
  std::vector<std::string> arguments;
  if (in.take('(')) {
    if (!in.take(')')) {
      do {
        if (!readArgument(in, arguments)) return false;
      } while (in.take(','));
      if (!in.take(')')) return false;
    }
  } else if (in.take(':')) {
    std::optional<std::string> argument = in.string();
    if (!argument) return false;
    arguments.push_back(std::move(*argument));
  }
  if (*name == "private" && arguments.empty()) out.isPrivate = true;
  if (*name == "doc" && arguments.size() <= 1)
    out.doc = arguments.empty() ? std::string() : std::move(arguments.front());
  // The first group of the line names the category, as the list of groups
  // `just` keeps begins with it.
  if (*name == "group" && arguments.size() == 1 && !out.group)
    out.group = std::move(arguments.front());
  if (arguments.empty()) {
    for (const SystemAttribute& system : kSystemAttributes) {
      if (*name != system.name) continue;
      out.namesSystems = true;
      out.namesLinux = out.namesLinux || system.onLinux;
    }
  }
  return true;
}

}  // namespace

std::optional<Attributes> readAttributeLine(std::string_view line) {
  Reader in(line);
  if (!in.take('[')) return std::nullopt;
  Attributes attributes;
  do {
    if (!readAttribute(in, attributes)) return std::nullopt;
  } while (in.take(','));
  if (!in.take(']') || !in.atLineEnd()) return std::nullopt;
  return attributes;
}

}  // namespace catalogue
