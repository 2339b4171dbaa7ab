#pragma once
// Puts runs of text into a canvas, each grapheme with its run's pen, measured
// once as it lands in its cells.

#include <span>

#include "term/screen/canvas.hpp"
#include "term/screen/styled_lines.hpp"

namespace term {

// Draws the runs of one line from column x of frame row y, at most `cells`
// columns of them: the first grapheme that does not fit whole ends what
// shows. Graphemes of no width (controls, a mark cut from its character by
// a change of pen) are skipped. Returns the column after the last grapheme drawn.
int paintRuns(Canvas& canvas, int x, int y, std::span<const StyledRun> runs, int cells);

}  // namespace term
