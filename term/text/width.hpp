#pragma once
// Display width in terminal cells. Escape sequences (attributes, colours, zone
// markers) take no cells; East Asian wide and full-width characters take two;
// control, combining and format characters take none. Text is measured by
// grapheme cluster (term/text/grapheme.hpp): an emoji sequence takes the
// width of one emoji.

#include <cstddef>
#include <string>
#include <string_view>

namespace term {

// The width of one code point on its own.
int charWidth(char32_t cp);

// Length in bytes of the escape sequence that starts with the ESC at byte i
// (see escape::sequenceAt).
std::size_t escapeSequenceLength(std::string_view s, std::size_t i);

// Width of one line (line feeds count nothing).
int displayWidth(std::string_view line);

// How much of a text fits in a number of cells: the bytes and cells of its
// longest prefix of whole graphemes that fits (graphemes of no width at the
// edge included), and whether that is all of it.
struct Fit {
  std::size_t bytes = 0;
  int cells = 0;
  bool whole = true;
};
// `text` holds no escape sequence.
Fit fitCells(std::string_view text, int cells);

// Cuts one line to its first `cells` cells, keeping every escape sequence
// (past the edge only those, so that what they switch on or off still holds).
std::string cutToWidth(std::string_view line, int cells);

}  // namespace term
