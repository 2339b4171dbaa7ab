#pragma once
// The whole screen drawn into a canvas: the too-small notice, the text shown
// before the terminal size is known, or the browser panel and the code panel
// in one of three layouts, each where browser::layout says it stands.

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "term/screen/canvas.hpp"

namespace render {

// Draws the frame into a canvas the size of the terminal, cleared; a frame
// taller than the terminal shows its last rows. A canvas of no cells (the
// size not known yet) is first made as large as the frame.
void draw(const browser::model& m, const Palette& p, term::Canvas& canvas);

}  // namespace render
