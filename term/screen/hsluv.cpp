/*
 * Converts an sRGB colour to HSLuv by way of linear light, XYZ and the chroma plane of CIELUV.
 * Saturation is the colour's chroma as a percentage of the largest that sRGB reaches at the same
 * lightness and hue. No state is kept between calls.
 */
#include "term/screen/hsluv.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace term {
namespace {

// XYZ -> linear sRGB; its rows bound the chroma that sRGB can reach.
constexpr double kToRgb[3][3] = {
    {3.240969941904521, -1.537383177570093, -0.498610760293},
    {-0.96924363628087, 1.87596750150772, 0.041555057407175},
    {0.055630079696993, -0.20397695888897, 1.056971514242878},
};
constexpr double kToXyz[3][3] = {
    {0.41239079926595, 0.35758433938387, 0.18048078840183},
    {0.21263900587151, 0.71516867876775, 0.072192315360733},
    {0.019330818715591, 0.11919477979462, 0.95053215224966},
};
constexpr double kRefU = 0.19783000664283;
constexpr double kRefV = 0.46831999493879;
constexpr double kKappa = 903.2962962;
constexpr double kEpsilon = 0.0088564516;

double toLinear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Largest chroma inside the sRGB gamut for lightness l and hue h (degrees).
double maxChroma(double l, double h) {
  const double hrad = h / 360.0 * 2.0 * std::numbers::pi;
  const double sub1 = std::pow(l + 16.0, 3.0) / 1560896.0;
  // Undoes the lightness formula of rgbToHsluv, giving luminance; at l = 8 both branches come to
  // about 0.00886.
  const double sub2 = sub1 > kEpsilon ? sub1 : l / kKappa;
  double best = std::numeric_limits<double>::max();
  for (const auto& m : kToRgb) {
    // A channel held at 0 (t = 0) or at 1 (t = 1) is a straight line in the chroma plane; the
    // nearest of the six along the hue bounds the gamut.
    for (int t = 0; t < 2; ++t) {
      const double top1 = (284517.0 * m[0] - 94839.0 * m[2]) * sub2;
      const double top2 =
          (838422.0 * m[2] + 769860.0 * m[1] + 731718.0 * m[0]) * l * sub2 - 769860.0 * t * l;
      const double bottom = (632260.0 * m[2] - 126452.0 * m[1]) * sub2 + 126452.0 * t;
      const double slope = top1 / bottom;
      const double intercept = top2 / bottom;
      const double length = intercept / (std::sin(hrad) - slope * std::cos(hrad));
      // A negative length lies behind the origin, opposite to the hue, and is no bound.
      if (length >= 0) best = std::min(best, length);
    }
  }
  return best;
}

}  // namespace

Hsluv rgbToHsluv(int r, int g, int b) {
  const double lin[3] = {toLinear(r), toLinear(g), toLinear(b)};
  double xyz[3];
  for (int i = 0; i < 3; ++i)
    xyz[i] = kToXyz[i][0] * lin[0] + kToXyz[i][1] * lin[1] + kToXyz[i][2] * lin[2];
  const double y = xyz[1];
  const double l = y <= kEpsilon ? y * kKappa : 116.0 * std::cbrt(y) - 16.0;
  // Black has to leave here: its denom is zero.
  if (l < 1e-8) return {0, 0, 0};
  const double denom = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
  const double u = 13.0 * l * (4.0 * xyz[0] / denom - kRefU);
  const double v = 13.0 * l * (9.0 * xyz[1] / denom - kRefV);
  const double c = std::sqrt(u * u + v * v);
  double h = 0;
  if (c >= 1e-8) {
    h = std::atan2(v, u) * 180.0 / std::numbers::pi;
    if (h < 0) h += 360.0;
  }
  // Towards white the largest chroma shrinks to nothing, so the ratio below would be meaningless.
  if (l > 99.9999999) return {h, 0, 100};
  return {h, c / maxChroma(l, h) * 100.0, l};
}

}  // namespace term
