#pragma once
// A captured screen as an SVG picture: a rectangle per run of one background
// colour, a text element per run of one pen, and the box-drawing lines drawn
// as lines, so that borders join whatever the font's line height. The font is
// a monospace stack the viewer has; nothing is fetched.

#include <string>

#include "docs/screenshot/capture.hpp"

namespace screenshot {

std::string toSvg(const Grid& grid);

}  // namespace screenshot
