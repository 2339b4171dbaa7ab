#include "term/text/escape_sequence.hpp"

namespace term {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\a';

EscapeSpan csiBody(std::string_view s, std::size_t body) {
  for (std::size_t j = body; j < s.size(); ++j) {
    const auto b = static_cast<unsigned char>(s[j]);
    if (b >= 0x40 && b <= 0x7E) return {j + 1 - body, true};
    // A line feed or a stray byte ends a malformed sequence before it, so a
    // broken sequence never swallows the next line.
    if (b < 0x20 || b > 0x3F) return {j - body, false};
  }
  return {s.size() - body, false};
}

EscapeSpan stringBody(std::string_view s, std::size_t body) {
  for (std::size_t j = body; j < s.size(); ++j) {
    const auto b = static_cast<unsigned char>(s[j]);
    if (b == kBel) return {j + 1 - body, true};
    if (b == '\n') return {j - body, false};
    if (b == kEsc) {
      if (j + 1 < s.size() && s[j + 1] == '\\') return {j + 2 - body, true};
      // Any other ESC starts a sequence of its own.
      return {j - body, false};
    }
    // The C1 string terminator, raw or as UTF-8.
    if (b == 0x9C) return {j + 1 - body, true};
    if (b == 0xC2 && j + 1 < s.size() && static_cast<unsigned char>(s[j + 1]) == 0x9C)
      return {j + 2 - body, true};
  }
  return {s.size() - body, false};
}

}  // namespace

bool isStringKind(char kind) {
  return kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_';
}

EscapeSpan escapeBodyAt(std::string_view s, std::size_t body, char kind) {
  if (kind == '[') return csiBody(s, body);
  return stringBody(s, body);
}

EscapeSpan escapeSpanAt(std::string_view s, std::size_t i) {
  const std::size_t j = i + 1;
  if (j >= s.size()) return {1, false};
  const char kind = s[j];
  if (kind == '[' || isStringKind(kind)) {
    const EscapeSpan body = escapeBodyAt(s, j + 1, kind);
    return {2 + body.length, body.complete};
  }
  const auto b = static_cast<unsigned char>(kind);
  if (b >= 0x20 && b <= 0x2F) {
    // Intermediate bytes, then the final byte.
    for (std::size_t k = j + 1; k < s.size(); ++k) {
      const auto c = static_cast<unsigned char>(s[k]);
      if (c >= 0x30 && c <= 0x7E) return {k + 1 - i, true};
      if (c < 0x20 || c > 0x2F) return {k - i, false};
    }
    return {s.size() - i, false};
  }
  if (b >= 0x30 && b <= 0x7E) return {2, true};
  // Before a control, DEL or a non-ASCII byte the ESC stands alone.
  return {1, false};
}

}  // namespace term
