#include "catalogue/plain_text.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace catalogue {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';

bool inRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

// OSC, DCS, SOS, PM and APC carry a string up to BEL or ST (ESC \, or the C1
// form, as UTF-8 or as a raw byte). An ESC that does not open ST, or CAN or
// SUB, breaks the string off as a terminal would; the break itself is left to
// the caller. Characters are stepped over whole, so that a byte 0x9C inside a
// UTF-8 character is not taken for ST.
std::size_t controlStringEnd(std::string_view s, std::size_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
  const auto length = static_cast<std::int64_t>(s.size());
  while (at < s.size()) {
    const char c = s[at];
    if (c == kBel) return at + 1;
    if (c == kEsc) return at + 1 < s.size() && s[at + 1] == '\\' ? at + 2 : at;
    if (c == '\x18' || c == '\x1a') return at;
    std::int64_t next = static_cast<std::int64_t>(at);
    UChar32 cp;
    U8_NEXT(bytes, next, length, cp);
    if (cp < 0) {
      if (static_cast<unsigned char>(c) == 0x9C) return at + 1;
      next = static_cast<std::int64_t>(at) + 1;
    } else if (cp == 0x9C) {
      return static_cast<std::size_t>(next);
    }
    at = static_cast<std::size_t>(next);
  }
  return s.size();
}

// CSI: parameter and intermediate bytes, then one final byte. A byte of any
// other kind ends a broken sequence before it and is dealt with on its own.
std::size_t csiEnd(std::string_view s, std::size_t at) {
  for (; at < s.size(); ++at) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (inRange(b, 0x40, 0x7E)) return at + 1;
    if (!inRange(b, 0x20, 0x3F)) return at;
  }
  return s.size();
}

// Offset just past the escape sequence whose ESC stands at `esc`.
std::size_t escapeSequenceEnd(std::string_view s, std::size_t esc) {
  std::size_t at = esc + 1;
  if (at >= s.size()) return at;
  const auto kind = static_cast<unsigned char>(s[at]);
  switch (kind) {
    case '[':
      return csiEnd(s, at + 1);
    case ']':  // OSC
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      return controlStringEnd(s, at + 1);
    default:
      break;
  }
  if (inRange(kind, 0x20, 0x2F)) {
    // nF: intermediate bytes, then one final byte ("ESC ( B", "ESC # 8").
    while (at < s.size() && inRange(static_cast<unsigned char>(s[at]), 0x20, 0x2F)) ++at;
    const bool final = at < s.size() && inRange(static_cast<unsigned char>(s[at]), 0x30, 0x7E);
    return final ? at + 1 : at;
  }
  // Two-byte forms ("ESC c", "ESC 7"); before anything else the ESC stands alone.
  return inRange(kind, 0x30, 0x7E) ? at + 1 : at;
}

bool isC0OrDel(unsigned char b) {
  return (b < 0x20 && b != '\t') || b == 0x7F;
}

// Copies the character that starts with the non-ASCII byte at `at`, or its
// replacement, and returns the offset after it.
std::size_t appendNonAscii(std::string& out, std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int64_t next = static_cast<std::int64_t>(at);
  UChar32 c;
  U8_NEXT(bytes, next, static_cast<std::int64_t>(text.size()), c);
  if (c < 0) {
    // Not UTF-8: a byte in the C1 range is still a control to an 8-bit
    // terminal; any other byte is kept as the text it was. The bytes after
    // it are looked at on their own.
    if (inRange(static_cast<unsigned char>(text[at]), 0x80, 0x9F)) {
      out += kReplacement;
    } else {
      out += text[at];
    }
    return at + 1;
  }
  if (c >= 0x80 && c <= 0x9F) {
    out += kReplacement;
  } else {
    out.append(text, at, static_cast<std::size_t>(next) - at);
  }
  return static_cast<std::size_t>(next);
}

}  // namespace

std::string plainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b == static_cast<unsigned char>(kEsc)) {
      out += kReplacement;
      at = escapeSequenceEnd(text, at);
    } else if (isC0OrDel(b)) {
      out += kReplacement;
      ++at;
    } else if (b < 0x80) {
      out += text[at++];
    } else {
      at = appendNonAscii(out, text, at);
    }
  }
  return out;
}

}  // namespace catalogue
