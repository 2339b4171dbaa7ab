/*
 * Turns colour text such as "#ff8700" or "208" into the Color a terminal of a given profile can be
 * sent, and works out that profile from environment variables. Text is parsed to a 24-bit value,
 * plus a palette index if it was written as one; terminalColor then keeps it or reduces it to the
 * 256-colour cube or the 16 basic colours. The same parser reads the background out of a
 * "foreground;background" value, and isDark judges a colour by lightness. Nothing here keeps state
 * between calls.
 */
#include "term/screen/color.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "term/screen/hsluv.hpp"
#include "term/text/digits.hpp"

namespace term {
namespace {

// Nominal values, in palette order. Terminals often let users change these sixteen, so distances
// measured against them are approximate.
constexpr std::array<Rgb, 16> kBasic = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xc0, 0xc0, 0xc0},
    {0x80, 0x80, 0x80},
    {0xff, 0x00, 0x00},
    {0x00, 0xff, 0x00},
    {0xff, 0xff, 0x00},
    {0x00, 0x00, 0xff},
    {0xff, 0x00, 0xff},
    {0x00, 0xff, 0xff},
    {0xff, 0xff, 0xff},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Index of the nearest cube level; a component halfway between two levels
// takes the brighter one.
int cubeStep(int v) {
  int best = 0;
  // The <= lets a later, brighter level win a tie: 115 is 20 away from both 95 and 135 and gives
  // step 2.
  for (int i = 1; i < 6; ++i)
    if (std::abs(v - kCubeLevels[i]) <= std::abs(v - kCubeLevels[best])) best = i;
  return best;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Accepts "#" with six hex digits, or one to three decimal digits up to 255. Only the decimal form
// sets the index, which callers use to tell a palette colour from a literal one.
std::optional<ColorValue> parseColor(std::string_view text) {
  if (text.size() == 7 && text[0] == '#') {
    int v[6];
    for (int i = 0; i < 6; ++i) {
      v[i] = hexDigitValue(text[i + 1]);
      if (v[i] < 0) return std::nullopt;
    }
    return ColorValue{std::nullopt, {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]}};
  }
  if (text.empty() || text.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > 255) return std::nullopt;
  return ColorValue{n, xtermColor(n)};
}

// For 208 the cube offset is 192, giving steps 5, 2 and 0, so {255, 135, 0}. Greys run from 8 at
// 232 to 238 at 255; indices outside 0 to 255 are clamped.
Rgb xtermColor(int index) {
  if (index < 16) return kBasic[static_cast<std::size_t>(std::clamp(index, 0, 15))];
  if (index < 232) {
    const int i = index - 16;
    return {kCubeLevels[static_cast<std::size_t>(i / 36)],
            kCubeLevels[static_cast<std::size_t>(i / 6 % 6)],
            kCubeLevels[static_cast<std::size_t>(i % 6)]};
  }
  const int grey = 8 + 10 * (std::min(index, 255) - 232);
  return {grey, grey, grey};
}

// Considers the cube only, not the grey ramp, so the result is 16 to 231.
int nearestCubeIndex(Rgb c) {
  return 16 + 36 * cubeStep(c.r) + 6 * cubeStep(c.g) + cubeStep(c.b);
}

int nearestBasicIndex(Rgb c) {
  const Hsluv a = rgbToHsluv(c.r, c.g, c.b);
  int best = 0;
  double bestDistance = 0;
  for (int i = 0; i < 16; ++i) {
    const Rgb& k = kBasic[static_cast<std::size_t>(i)];
    const Hsluv b = rgbToHsluv(k.r, k.g, k.b);
    const double dh = (a.h - b.h) / 100.0;
    // Saturation and lightness on their unit scale, against which the hue
    // divided by 100 weighs as intended.
    const double ds = (a.s - b.s) / 100.0;
    const double dl = (a.l - b.l) / 100.0;
    const double d = std::sqrt(dh * dh + ds * ds + dl * dl);
    // The strict comparison keeps the lower index on a tie.
    if (i == 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

Color terminalColor(std::string_view text, ColorProfile profile) {
  if (profile == ColorProfile::NoColor) return {};
  const auto colour = parseColor(text);
  if (!colour) return {};
  switch (profile) {
    case ColorProfile::TrueColor:
      // An index stays an index, so the terminal's own palette decides its shade.
      if (colour->index) return Color::index(*colour->index);
      return Color::rgb(colour->rgb.r, colour->rgb.g, colour->rgb.b);
    case ColorProfile::Ansi256:
      return Color::index(colour->index ? *colour->index : nearestCubeIndex(colour->rgb));
    case ColorProfile::Ansi16: {
      int n = colour->index ? *colour->index : nearestCubeIndex(colour->rgb);
      // Indices 0 to 15 pass unchanged; "#ff8700" first becomes 208, whose colour is then matched
      // to the basic sixteen.
      if (n > 15) n = nearestBasicIndex(xtermColor(n));
      return Color::index(n);
    }
    case ColorProfile::NoColor:
      break;
  }
  return {};
}

ColorProfile profileFromEnvironment(const EnvironmentReader& getenv, bool stdoutIsTerminal) {
  const auto get = [&](const char* name) { return getenv(name).value_or(""); };
  // Checked first, so a non-empty NO_COLOR beats even CLICOLOR_FORCE.
  if (!get("NO_COLOR").empty()) return ColorProfile::NoColor;
  const std::string force = get("CLICOLOR_FORCE");
  const bool forced = !force.empty() && force != "0";
  if (get("CLICOLOR") == "0" && !forced) return ColorProfile::NoColor;

  const auto fromTerminal = [&]() {
    if (!stdoutIsTerminal || !get("CI").empty()) return ColorProfile::NoColor;
    if (get("GOOGLE_CLOUD_SHELL") == "true") return ColorProfile::TrueColor;
    const std::string term = get("TERM");
    const std::string colorTerm = lower(get("COLORTERM"));
    if (colorTerm == "yes" || colorTerm == "true") return ColorProfile::Ansi256;
    if (colorTerm == "24bit" || colorTerm == "truecolor") {
      // screen passes 24-bit colour on only when tmux stands in front of it
      if (term.starts_with("screen") && get("TERM_PROGRAM") != "tmux") return ColorProfile::Ansi256;
      return ColorProfile::TrueColor;
    }
    if (term == "rio" || term == "contour" || term == "wezterm" || term == "alacritty" ||
        term == "xterm-kitty" || term == "xterm-ghostty")
      return ColorProfile::TrueColor;
    if (term == "linux" || term == "xterm") return ColorProfile::Ansi16;
    // Must precede the test for "color", which "256color" also contains.
    if (term.find("256color") != std::string::npos) return ColorProfile::Ansi256;
    if (term.find("color") != std::string::npos || term.find("ansi") != std::string::npos)
      return ColorProfile::Ansi16;
    return ColorProfile::NoColor;
  };
  const ColorProfile p = fromTerminal();
  // Forcing only lifts no colour to 16 colours; a richer profile stays.
  if (p == ColorProfile::NoColor && forced) return ColorProfile::Ansi16;
  return p;
}

std::optional<Rgb> backgroundFromColorFgBg(std::string_view value) {
  // The last field is the background: "15;default;0" yields index 0, black.
  const auto semi = value.rfind(';');
  const auto colour = parseColor(semi == std::string_view::npos ? value : value.substr(semi + 1));
  if (!colour || !colour->index || *colour->index > 15) return std::nullopt;
  return colour->rgb;
}

bool isDark(Rgb c) {
  const int hi = std::max({c.r, c.g, c.b});
  const int lo = std::min({c.r, c.g, c.b});
  // HSL lightness: grey 127 is dark, grey 128 is not.
  return (hi + lo) / 2.0 / 255.0 < 0.5;
}

}  // namespace term
