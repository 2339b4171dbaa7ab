#pragma once
// Puts styled text (lines with SGR sequences, as styles render them) into a
// canvas: each sequence becomes the pen of the characters after it, each
// character is measured once and lands in its cells.

#include <string_view>

#include "term/screen/canvas.hpp"

namespace term {

// Draws `text` with its first line at frame row y, every line starting at
// column x. Characters past the canvas's right edge are cut (the first one
// that does not fit whole ends its line); escape sequences other than SGR are
// dropped. Returns the number of lines.
int paintStyled(Canvas& canvas, int x, int y, std::string_view text);

}  // namespace term

namespace term {

// The whole screen for a frame given as text: a canvas of `width` x `height`
// cells (0 for either: as wide or as tall as the text) showing the text from
// the top-left cell, or its last rows when it has more rows than the screen.
void paintFrame(std::string_view frame, int width, int height, Canvas& canvas);

}  // namespace term
