#pragma once
// Colour texts ("5", "240", "#faebd7"), their conversion to what a terminal
// can show, and the decision of the colour capability from the environment.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "term/screen/cell.hpp"
#include "term/screen/color_facts.hpp"

namespace term {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A parsed colour text: either a palette index 0-255 or a 24-bit colour.
struct ColorValue {
  std::optional<int> index;
  Rgb rgb;
};

// Nullopt for anything but a decimal index 0-255 or "#" and six hex digits.
std::optional<ColorValue> parseColor(std::string_view text);

// The colour xterm shows for a palette index 0-255.
Rgb xtermColor(int index);

// Nearest entry of the 6x6x6 cube (indices 16-231), each component on its own.
int nearestCubeIndex(Rgb c);

// Nearest of the sixteen basic colours by Euclidean distance in HSLuv, with
// the hue divided by 100 and saturation and lightness on a 0-1 scale; the
// lowest index wins a tie.
int nearestBasicIndex(Rgb c);

// The colour `text` is shown in under `profile`: a palette index (the
// nearest one the terminal has), or 24 bits on a true-colour terminal for a
// "#rrggbb". The default colour when nothing is to be shown: no colour at all,
// or a text that is no colour.
Color terminalColor(std::string_view text, ColorProfile profile);

// Capability from the environment. `getenv` returns nullopt for an unset variable.
using EnvironmentReader = std::function<std::optional<std::string>(const char*)>;
ColorProfile profileFromEnvironment(const EnvironmentReader& getenv, bool stdoutIsTerminal);

// Background from COLORFGBG ("15;0", "default;0"): its last ';' field as a
// basic palette index. Nullopt when absent or not an index 0-15.
std::optional<Rgb> backgroundFromColorFgBg(std::string_view value);

// Dark when the HSL lightness is below one half.
bool isDark(Rgb c);

}  // namespace term
