#pragma once
// The list of every key and mouse action ("?"), drawn over the screen in a
// box of its own until the next key.

#include "browser/model.hpp"
#include "render/layout.hpp"

namespace render {

// The overlay's runs, its box's top-left corner at frame cell (x, y).
Layout keysOverlay(const model& m, int x, int y);

}  // namespace render
