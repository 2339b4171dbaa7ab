/*
 * Reads one quoted string out of a longer text and returns its value together with the offset
 * where the caller may go on. The closing quote is found first, on the raw text; a tripled string
 * then loses its shared indentation, and a double-quoted one has its escapes worked out last. Any
 * failure along the way gives nothing instead of a partial value. The helpers keep no state
 * between calls.
 */
#include "catalogue/string_literal.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace catalogue {
namespace {

// The lead byte carries the top bits and each later byte six more: 0xE9 becomes 0xC3 0xA9. The
// caller has already ruled out surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `\u{...}` at `at` (the backslash): one to six hex digits naming a scalar
// value. Returns the offset past the closing brace, or npos.
std::size_t readUnicodeEscape(std::string_view text, std::size_t at, std::string& out) {
  std::size_t i = at + 2;
  if (i >= text.size() || text[i] != '{') return std::string_view::npos;
  std::uint32_t value = 0;
  std::size_t digits = 0;
  for (++i; i < text.size() && text[i] != '}'; ++i) {
    const int digit = hexValue(text[i]);
    // Six digits at most keep the value within 24 bits, so it cannot overflow before the range
    // check below.
    if (digit < 0 || ++digits > 6) return std::string_view::npos;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // The loop also stops when the text runs out, so a missing brace is told apart here. Nothing has
  // been appended yet if this fails.
  if (i >= text.size() || digits == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::string_view::npos;
  appendUtf8(out, value);
  return i + 1;
}

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view indentationOf(std::string_view line) {
  return line.substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
}

// A tripled string's text as `just` takes it: the indentation that all its
// lines with text share is taken off each, and a blank first or last line
// goes (a blank line between them keeps its line feed).
std::string unindent(std::string_view raw) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < raw.size();) {
    const std::size_t lf = raw.find('\n', start);
    // Each line keeps its own line feed, so the lines can be joined again without adding any.
    const std::size_t end = lf == std::string_view::npos ? raw.size() : lf + 1;
    lines.push_back(raw.substr(start, end - start));
    start = end;
  }
  std::optional<std::string_view> common;
  for (const std::string_view line : lines) {
    if (isBlankLine(line)) continue;
    const std::string_view indentation = indentationOf(line);
    if (!common) {
      common = indentation;
      continue;
    }
    // Compared byte by byte: a tab and a space never match, so lines indented differently share
    // only what comes before the difference.
    std::size_t shared = 0;
    while (shared < common->size() && shared < indentation.size() &&
           (*common)[shared] == indentation[shared])
      ++shared;
    common = common->substr(0, shared);
  }
  // With two spaces shared, the lines "  a" and "    b" come out as "a" and "  b".
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isBlankLine(lines[i])) {
      if (i != 0 && i + 1 != lines.size()) out += '\n';
    } else {
      out.append(lines[i].substr(common ? common->size() : 0));
    }
  }
  return out;
}

// The escapes of a double-quoted string worked out; nothing when one of them
// is not an escape `just` knows.
std::optional<std::string> cook(std::string_view text) {
  std::string value;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      value += text[i++];
      continue;
    }
    if (i + 1 >= text.size()) return std::nullopt;
    switch (text[i + 1]) {
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      case '"':
      case '\\':
        value += text[i + 1];
        break;
      case '\n':
        break;  // the line goes on in the string without a line feed
      case 'u': {
        const std::size_t next = readUnicodeEscape(text, i, value);
        if (next == std::string_view::npos) return std::nullopt;
        // Already past the closing brace, so the two-byte step below must be skipped.
        i = next;
        continue;
      }
      default:
        return std::nullopt;
    }
    i += 2;
  }
  return value;
}

}  // namespace

std::optional<StringLiteral> readStringLiteral(std::string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
  const char quote = text[at];
  const bool tripled = text.substr(at).starts_with(std::string(3, quote));
  const std::string_view closing = tripled ? std::string_view(quote == '"' ? "\"\"\"" : "\'\'\'")
                                           : std::string_view(quote == '"' ? "\"" : "'");
  const bool escapes = quote == '"';
  const std::size_t start = at + closing.size();
  std::size_t end = start;
  // An escaped quote closes nothing: in "a\"b" the scan goes from offset 1 to 2, 4 and 5. A
  // backslash at the very end can carry it past the size, hence the >= below.
  while (end < text.size() && !text.substr(end).starts_with(closing))
    end += escapes && text[end] == '\\' ? 2 : 1;
  if (end >= text.size()) return std::nullopt;
  const std::string_view raw = text.substr(start, end - start);
  // Indentation goes before escapes are worked out, so a \n or \t written as an escape counts
  // neither as a line break nor as indentation.
  const std::string unindented = tripled ? unindent(raw) : std::string(raw);
  std::optional<std::string> value = escapes ? cook(unindented) : unindented;
  if (!value) return std::nullopt;
  return StringLiteral{std::move(*value), end + closing.size()};
}

}  // namespace catalogue
