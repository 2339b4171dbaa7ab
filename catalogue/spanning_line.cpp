#include "catalogue/spanning_line.hpp"

namespace catalogue {
namespace {

constexpr std::string_view kDelimiters[] = {"'''", "\"\"\"", "```", "'", "\"", "`"};

}  // namespace

void SpanningLine::scan(std::string_view line) {
  continued_ = false;
  for (std::size_t at = 0; at < line.size();) {
    if (!quote_.empty()) {
      // Only double-quoted strings know escapes; an escaped line feed (the
      // backslash last on the line) keeps the string open.
      if (quote_.front() == '"' && line[at] == '\\') {
        at += 2;
        continue;
      }
      if (line.substr(at).starts_with(quote_)) {
        at += quote_.size();
        quote_ = {};
      } else {
        ++at;
      }
      continue;
    }
    const char c = line[at];
    if (c == '#') return;  // a comment to the end of the line
    if (c == '\\' && at + 1 == line.size()) {
      continued_ = true;
      return;
    }
    if (c == '\'' || c == '"' || c == '`') {
      for (const std::string_view delimiter : kDelimiters) {
        if (line.substr(at).starts_with(delimiter)) {
          quote_ = delimiter;
          at += delimiter.size();
          break;
        }
      }
      continue;
    }
    ++at;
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

std::optional<SpanningLine::Line> SpanningLine::add(std::string_view line, bool opens) {
  const bool spanning = !quote_.empty() || continued_;
  if (!spanning) {
    if (!opens) return Line{line};
    scan(line);
    if (quote_.empty() && !continued_) return Line{line};
    joined_.clear();
    dropped_ = false;
  } else if (continued_) {
    // The backslash and the line feed stand for white space between words.
    if (!joined_.empty()) joined_.back() = ' ';
    scan(line);
  } else {
    append("\n");
    scan(line);
  }
  append(line);
  if (!quote_.empty() || continued_) return std::nullopt;
  if (dropped_) return Line{{}, true};
  return Line{joined_};
}

}  // namespace catalogue
