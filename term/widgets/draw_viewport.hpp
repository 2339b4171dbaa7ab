#pragma once
// A viewport drawn into a canvas inside a frame.

#include "term/screen/canvas.hpp"
#include "term/screen/style.hpp"
#include "term/widgets/viewport.hpp"

namespace term {

// Draws the frame with its top-left corner at frame cell (x, y) and in it the
// lines the window shows, as wide as the window (or the frame's inside, when
// the frame has a width and that is narrower) and as tall as the window. Lines
// wider than the window are cut in place; a line that the expansion of its
// tabs makes wider than that wraps onto the rows below. A colour a line leaves
// on holds on the lines after it, not on the frame or the blank cells.
void drawViewport(Canvas& canvas, const Viewport& v, int x, int y, const Style& frame);

}  // namespace term
