#pragma once
// How far an escape sequence reaches, as a terminal would read it. One grammar
// for everything that walks styled text: measuring, cutting, zone scanning and
// the filter that decides what outside text may keep.

#include <cstddef>
#include <string_view>

namespace term {

struct EscapeSpan {
  std::size_t length = 0;  // bytes, the introducer included
  bool complete = false;   // ended by its own terminator or final byte
};

// The sequence that starts with the ESC at byte i of s:
// - CSI (ESC [): parameter and intermediate bytes 0x20-0x3F, then a final byte
//   0x40-0x7E;
// - the strings OSC (ESC ]), DCS (ESC P), SOS (ESC X), PM (ESC ^) and APC
//   (ESC _): up to BEL or the string terminator (ESC \ or C1 ST);
// - ESC, intermediate bytes 0x20-0x2F, then a final byte 0x30-0x7E (ESC ( B,
//   ESC # 8, ESC c, ESC 7, ...);
// - otherwise the ESC alone.
// A malformed sequence ends before the first byte that cannot belong to it, and
// never runs past a line feed; one cut off by the end of s runs to the end.
EscapeSpan escapeSpanAt(std::string_view s, std::size_t i);

// The same for a sequence whose introducer has already been read (a C1 CSI,
// OSC, DCS, ...): `kind` is the character that follows ESC in its 7-bit form
// ('[', ']', 'P', 'X', '^' or '_'), `body` the first byte after the
// introducer. The length counts from `body`.
EscapeSpan escapeBodyAt(std::string_view s, std::size_t body, char kind);

// True for the string kinds (OSC, DCS, SOS, PM, APC).
bool isStringKind(char kind);

}  // namespace term
