#pragma once
// sRGB to HSLuv (hue 0-360, saturation and lightness 0-100), used to find the
// nearest basic colour when a colour must be shown on a 16-colour terminal.

namespace term {

struct Hsluv {
  double h = 0, s = 0, l = 0;
};

// Components in 0-255.
Hsluv rgbToHsluv(int r, int g, int b);

}  // namespace term
