#pragma once
// The whole screen drawn into a canvas: the runs of the layout put into cells
// with the palette's pens, and the widgets (the search, finder and form
// fields, the code viewport) drawn into the boxes the layout gives them.

#include "browser/model.hpp"
#include "render/layout.hpp"
#include "render/palette.hpp"
#include "term/screen/canvas.hpp"

namespace render {

// Puts the layout's runs into the canvas.
void paint(const Layout& l, const Palette& p, term::Canvas& canvas);

// Draws the frame into a canvas the size of the terminal, cleared, and
// returns its layout. A canvas of no cells (the size not known yet) is first
// made as large as the frame.
Layout draw(const model& m, const Palette& p, term::Canvas& canvas);

}  // namespace render
