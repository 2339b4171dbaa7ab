#pragma once
// Styled text: a style is a record of optional properties; render() draws a
// text with it (wrapping, attributes, padding, height, alignment, border, cuts).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace term {

// A colour text: a decimal palette index ("5", "240") or "#rrggbb".
struct AdaptiveColor {
  std::string light;
  std::string dark;
};

struct BorderGlyphs {
  std::string top, bottom, left, right;
  std::string topLeft, topRight, bottomLeft, bottomRight;
  std::string middleLeft, middleRight, middle, middleTop, middleBottom;
};

class Style {
 public:
  Style& bold(bool on = true);
  Style& italic(bool on = true);
  Style& underline(bool on = true);
  Style& reverse(bool on = true);
  Style& foreground(AdaptiveColor colour);
  Style& width(int cells);
  Style& height(int rows);
  Style& alignHorizontal(double position);
  Style& alignVertical(double position);
  Style& padding(int top, int right, int bottom, int left);
  // Glyph set and sides: no side given means all four; one applies to all;
  // two are top-and-bottom then right-and-left; three are top, right-and-left,
  // bottom; four are top, right, bottom, left.
  Style& border(const BorderGlyphs& glyphs, std::vector<bool> sides = {});
  Style& borderGlyphs(const BorderGlyphs& glyphs);
  Style& borderTop(bool on);
  Style& borderRight(bool on);
  Style& borderBottom(bool on);
  Style& borderLeft(bool on);
  Style& maxWidth(int cells);
  Style& maxHeight(int rows);
  Style& unsetWidth();
  Style& unsetHeight();

  // Takes every property the base has set and this style has not, except padding and margins.
  Style& inherit(const Style& base);

  std::string render(std::string_view text) const;

  std::optional<int> getWidth() const;
  std::optional<int> getHeight() const;
  // Border cells plus padding plus margins, left and right / top and bottom.
  int horizontalFrameSize() const;
  int verticalFrameSize() const;

 private:
  bool anySet() const;
  bool sideDrawn(const std::optional<bool>& side) const;

  // Set properties live in std::optional members; unset means "not set".
  std::optional<bool> bold_, italic_, underline_, reverse_;
  std::optional<AdaptiveColor> foreground_;
  std::optional<int> width_, height_, maxWidth_, maxHeight_;
  std::optional<double> alignH_, alignV_;
  int padTop_ = 0, padRight_ = 0, padBottom_ = 0, padLeft_ = 0;
  bool paddingSet_ = false;
  std::optional<BorderGlyphs> glyphs_;
  std::optional<bool> borderTop_, borderRight_, borderBottom_, borderLeft_;
};

// Widest line of a text in cells (escape sequences count zero).
int width(std::string_view text);

// Cuts one line to its first `cells` cells, keeping every escape sequence.
std::string cutToWidth(std::string_view line, int cells);

// Places a block in `cells` cells at `position` (0 left, 1 right): every line
// gets its filling spaces, an odd one after the line when centred. A block
// with no room to spare comes back unchanged.
std::string placeHorizontal(int cells, double position, std::string_view text);

// Joins blocks side by side, aligning shorter ones vertically at `position`
// (0 top, 1 bottom; an odd extra line goes on top when centred). Every line of
// a block is filled to that block's width.
std::string joinHorizontal(double position, const std::vector<std::string>& blocks);

// What the terminal can show, decided once per process from the environment.
enum class ColorProfile { NoColor, Ansi16, Ansi256, TrueColor };

ColorProfile colorProfile();
bool hasDarkBackground();
// Decides both facts now, as the first styled text would (the background is
// only asked for when colours can be shown), so that the terminal's answer to
// the background query arrives before anything else reads the terminal.
void settleColorEnvironment();

// Tests fix both facts instead of probing the environment and the terminal.
void setColorEnvironmentForTesting(ColorProfile profile, bool darkBackground);

}  // namespace term
