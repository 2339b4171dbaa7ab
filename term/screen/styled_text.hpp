#pragma once
// Puts styled text (lines with SGR sequences: a child's coloured output) into
// a canvas: each sequence becomes the pen of the characters after it, each
// grapheme cluster is measured once and lands in its cells.

#include <string_view>

#include "term/screen/canvas.hpp"

namespace term {

// Draws `text` with its first line at frame row y, every line starting at
// column x. Characters past the canvas's right edge are cut (the first one
// that does not fit whole ends its line); escape sequences other than SGR are
// dropped. Returns the number of lines.
int paintStyled(Canvas& canvas, int x, int y, std::string_view text);

// Draws one line (no LF) from column x, at most `cells` columns of it; `pen`
// is the pen in force before the line and comes back as the one in force
// after it, the line's sequences past the last column included. Returns the
// column after the last character drawn.
int paintStyledLine(Canvas& canvas, int x, int y, std::string_view line, int cells, Pen& pen);

}  // namespace term
