#pragma once
// The two facts about the terminal that colours depend on: what it can show
// and whether its background is dark. Decided once at start-up and handed to
// whoever draws; tests simply make the value they need.

namespace term {

enum class ColorProfile { NoColor, Ansi16, Ansi256, TrueColor };

struct ColorFacts {
  ColorProfile profile = ColorProfile::NoColor;
  bool darkBackground = true;

  bool colour() const { return profile != ColorProfile::NoColor; }
  bool operator==(const ColorFacts&) const = default;
};

// Reads the capability from the environment and, only when colours can be
// shown, asks the terminal for its background (falling back to COLORFGBG,
// then to black). Call it before anything else reads the terminal, so that
// the terminal's answer is not taken for keys.
ColorFacts settleColorFacts();

}  // namespace term
