#pragma once
// Display width in terminal cells. Escape sequences (attributes, colours, zone
// markers) take no cells; East Asian wide and full-width characters take two;
// control, combining and format characters take none.

#include <cstddef>
#include <string>
#include <string_view>

namespace term {

int charWidth(char32_t cp);

// Length in bytes of the escape sequence that starts with the ESC at byte i:
// CSI (ESC [, parameter bytes, final byte 0x40-0x7E), OSC (ESC ] ... BEL or
// ESC \), or ESC and one printable ASCII character. A malformed sequence ends
// before the first byte that cannot belong to it (never past a line feed); one
// cut off by the end of s runs to the end.
std::size_t escapeSequenceLength(std::string_view s, std::size_t i);

// The text without the ESC bytes that start no complete escape sequence within
// their line. Such a broken sequence would swallow what follows it on screen
// (an unterminated OSC eats the rest of the frame); the bytes after the dropped
// ESC stay as ordinary text.
std::string dropIncompleteEscapes(std::string_view text);

// Width of one line (line feeds count nothing).
int displayWidth(std::string_view line);

// Width of the widest line of a text.
int blockWidth(std::string_view text);

}  // namespace term
