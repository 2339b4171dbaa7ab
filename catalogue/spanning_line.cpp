#include "catalogue/spanning_line.hpp"

#include <array>

namespace catalogue {
namespace {

constexpr std::string_view kDelimiters[] = {"'''", "\"\"\"", "```", "'", "\"", "`"};

// The bytes that may open a string, a comment or a continuation: every line
// in the first column is scanned, and most hold none of them but the
// header's colon and name.
bool isSpecial(char c) {
  static constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> table{};
    for (const unsigned char b : std::string_view("#'\"`\\")) table[b] = true;
    return table;
  }();
  return kSpecial[static_cast<unsigned char>(c)];
}

}  // namespace

void SpanningLine::scan(std::string_view line) {
  continued_ = false;
  for (std::size_t at = 0; at < line.size();) {
    if (!quote_.empty()) {
      // Only double-quoted strings know escapes; an escaped line feed (the
      // backslash last on the line) keeps the string open.
      if (quote_.front() == '"' && line[at] == '\\') {
        at += 2;
      } else if (line[at] == quote_.front() && line.substr(at).starts_with(quote_)) {
        at += quote_.size();
        quote_ = {};
      } else {
        ++at;
      }
      continue;
    }
    while (at < line.size() && !isSpecial(line[at])) ++at;
    if (at == line.size()) return;
    const char c = line[at];
    if (c == '#') return;  // a comment to the end of the line
    if (c == '\\') {
      continued_ = at + 1 == line.size();
      ++at;
      continue;
    }
    for (const std::string_view delimiter : kDelimiters) {
      if (line.substr(at).starts_with(delimiter)) {
        quote_ = delimiter;
        at += delimiter.size();
        break;
      }
    }
  }
}

void SpanningLine::append(std::string_view text) {
  if (dropped_) return;
  if (joined_.size() + text.size() > maxBytes_) {
    dropped_ = true;
    joined_.clear();
    return;
  }
  joined_.append(text);
}

bool SpanningLine::begins(std::string_view line) {
  scan(line);
  if (!active()) return false;
  joined_.clear();
  dropped_ = false;
  append(line);
  return true;
}

std::optional<SpanningLine::Line> SpanningLine::add(std::string_view line) {
  if (continued_) {
    // The backslash and the line feed stand for white space between words.
    if (!joined_.empty()) joined_.back() = ' ';
  } else {
    append("\n");
  }
  scan(line);
  append(line);
  if (active()) return std::nullopt;
  if (dropped_) return Line{{}, true};
  return Line{joined_};
}

}  // namespace catalogue
