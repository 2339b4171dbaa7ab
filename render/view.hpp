#pragma once
// The whole screen drawn into a canvas: the runs of browser::layout put into
// cells with the palette's pens, and the two widgets (the search field, the
// code viewport) drawn into the boxes the layout gives them.

#include "browser/layout.hpp"
#include "browser/model.hpp"
#include "render/palette.hpp"
#include "term/screen/canvas.hpp"

namespace render {

// Puts the layout's runs into the canvas.
void paint(const browser::Layout& l, const Palette& p, term::Canvas& canvas);

// Draws the frame into a canvas the size of the terminal, cleared, and
// returns its layout. A canvas of no cells (the size not known yet) is first
// made as large as the frame.
browser::Layout draw(const browser::model& m, const Palette& p, term::Canvas& canvas);

}  // namespace render
