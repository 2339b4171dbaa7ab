#include "catalogue/string_literal.hpp"

#include <cstdint>

namespace catalogue {
namespace {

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
    if (digit < 0 || ++digits > 6) return std::string_view::npos;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  if (i >= text.size() || digits == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::string_view::npos;
  appendUtf8(out, value);
  return i + 1;
}

}  // namespace

std::optional<StringLiteral> readStringLiteral(std::string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
  const char quote = text[at];
  const std::string_view closing = text.substr(at).starts_with(std::string(3, quote))
                                       ? std::string_view(quote == '"' ? "\"\"\"" : "'''")
                                       : std::string_view(quote == '"' ? "\"" : "'");
  const bool escapes = quote == '"';
  StringLiteral literal;
  for (std::size_t i = at + closing.size(); i < text.size();) {
    if (text.substr(i).starts_with(closing)) {
      literal.end = i + closing.size();
      return literal;
    }
    if (escapes && text[i] == '\\') {
      if (i + 1 >= text.size()) return std::nullopt;
      switch (text[i + 1]) {
        case 'n':
          literal.value += '\n';
          break;
        case 'r':
          literal.value += '\r';
          break;
        case 't':
          literal.value += '\t';
          break;
        case '"':
        case '\\':
          literal.value += text[i + 1];
          break;
        case 'u': {
          const std::size_t next = readUnicodeEscape(text, i, literal.value);
          if (next == std::string_view::npos) return std::nullopt;
          i = next;
          continue;
        }
        default:
          return std::nullopt;
      }
      i += 2;
      continue;
    }
    literal.value += text[i];
    ++i;
  }
  return std::nullopt;
}

}  // namespace catalogue
