#pragma once
// The recipe list in its viewport. Only the rows the viewport shows are drawn.

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "term/screen/canvas.hpp"

namespace render {

// Draws the list viewport with its frame's top-left corner at frame cell
// (x, y); returns the rows it took.
int drawList(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y);

}  // namespace render
