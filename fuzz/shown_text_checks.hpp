#pragma once
// What may reach the terminal from text read out of files: printable
// characters, tab where the caller allows it, line feed between rows, and the
// program's own SGR styling. Everything else is a control that must have been
// filtered out on the way.

#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

#include "term/screen/canvas.hpp"

namespace fuzz_checks {

struct Allowed {
  bool tab = false;
  bool lineFeed = false;
  bool sgr = false;  // ESC [ digits ; : m
};

// Offset just past an SGR sequence at `at`, or 0 when there is none.
inline std::size_t sgrLength(std::string_view s, std::size_t at) {
  if (!s.substr(at).starts_with("\x1b[")) return 0;
  for (std::size_t i = at + 2; i < s.size(); ++i) {
    const char c = s[i];
    if (c == 'm') return i + 1 - at;
    if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) return 0;
  }
  return 0;
}

// True when `s` holds a C0 control, DEL, ESC or a C1 control (as UTF-8, or as
// a byte 0x80-0x9F outside every valid UTF-8 sequence) that `allowed` does
// not let through.
inline bool holdsControl(std::string_view s, Allowed allowed) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
  const auto length = static_cast<std::int64_t>(s.size());
  for (std::size_t at = 0; at < s.size();) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (b == 0x1B && allowed.sgr) {
      const std::size_t sgr = sgrLength(s, at);
      if (sgr == 0) return true;
      at += sgr;
      continue;
    }
    if (b == '\t' && allowed.tab) {
      ++at;
      continue;
    }
    if (b == '\n' && allowed.lineFeed) {
      ++at;
      continue;
    }
    if (b < 0x20 || b == 0x7F) return true;
    if (b < 0x80) {
      ++at;
      continue;
    }
    std::int64_t next = static_cast<std::int64_t>(at);
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (c < 0) {
      if (b <= 0x9F) return true;
      ++at;  // the bytes after an invalid lead are looked at on their own
      continue;
    }
    if (c >= 0x80 && c <= 0x9F) return true;
    at = static_cast<std::size_t>(next);
  }
  return false;
}

// True when a cell of the canvas holds a control: what the rasterizer would
// write for it is not plain text.
inline bool canvasHoldsControl(const term::Canvas& canvas) {
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (holdsControl(canvas.at(x, y).grapheme(), {})) return true;
  return false;
}

}  // namespace fuzz_checks
