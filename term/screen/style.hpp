#pragma once
// What a part of the screen is drawn with: a pen (attributes and colours,
// decided once from the colour facts) and the properties of the box its lines
// stand in (width, height, padding, alignment, border). Lines come already
// wrapped; drawing puts them into a region of a canvas.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "term/screen/canvas.hpp"
#include "term/screen/cell.hpp"
#include "term/screen/color_facts.hpp"

namespace term {

// A colour text ("5", "240", "#faebd7") for a light and for a dark background.
struct AdaptiveColor {
  std::string_view light;
  std::string_view dark;
};

// The pen for `attrs` (bits of Attr) in `foreground`, as the terminal the
// facts describe shows it. Without colour nothing at all shows: no colour and
// no attribute either.
Pen resolvePen(const ColorFacts& facts, std::uint8_t attrs, const AdaptiveColor* foreground);

// The white space of an underlined text is drawn underlined (and in reverse
// video when the text is) in its colour alone, without bold or italic.
Pen spacePenOf(const Pen& pen);

// Each glyph is one character of one column.
// Each glyph is one character of one column.
struct BorderGlyphs {
  std::string_view top, bottom, left, right;
  std::string_view topLeft, topRight, bottomLeft, bottomRight;
};

// Thin lines with square corners.
inline constexpr BorderGlyphs kNormalBorder{"─", "─", "│", "│", "┌", "┐", "└", "┘"};

struct Sides {
  bool top = true, right = true, bottom = true, left = true;
};

struct Padding {
  int top = 0, right = 0, bottom = 0, left = 0;
};

// One line of a box: a few runs side by side, each text or blank cells with
// a pen of its own. Texts are measured when they are added.
class Line {
 public:
  static constexpr int kMaxRuns = 6;

  Line() = default;
  Line(std::string_view text, const Pen& pen) { add(text, pen); }

  // White space in the text is drawn with `spacePen` (see spacePenOf).
  Line& add(std::string_view text, const Pen& pen, const Pen& spacePen);
  Line& add(std::string_view text, const Pen& pen) { return add(text, pen, pen); }
  Line& blanks(int cells, const Pen& pen);

  int cells() const { return cells_; }
  // Draws the runs from column x of frame row y; returns the column after.
  int draw(Canvas& canvas, int x, int y) const;

 private:
  struct Run {
    std::string_view text;  // empty: `cells` blanks
    int cells = 0;
    Pen pen, spacePen;
  };
  std::array<Run, kMaxRuns> runs_{};
  int count_ = 0;
  int cells_ = 0;
};

struct Style {
  int width = 0;               // 0: as wide as the widest line
  int height = 0;              // 0: as tall as the lines
  double alignHorizontal = 0;  // 0 left, 0.5 centre, 1 right
  double alignVertical = 0;    // 0 top, 0.5 middle, 1 bottom
  Padding padding;
  const BorderGlyphs* border = nullptr;
  Sides sides;

  // Border cells plus padding, left and right / top and bottom.
  int horizontalFrameSize() const;
  int verticalFrameSize() const;

  struct Size {
    int width = 0, height = 0;
  };
  // Draws `lines` in the box with its top-left corner at frame cell (x, y):
  // padding, the blank rows that make up the height (placed by the vertical
  // alignment), every line placed in the box's width when it has a width or
  // several lines, and the border around. Filling cells are blank. Returns
  // the box's size.
  Size draw(Canvas& canvas, int x, int y, std::span<const Line> lines) const;

  // The border alone around `innerWidth` x `innerHeight` cells whose top-left
  // cell is (x, y) of the border's top-left corner plus the border.
  void drawBorder(Canvas& canvas, int x, int y, int innerWidth, int innerHeight) const;

  bool top() const { return border && sides.top; }
  bool right() const { return border && sides.right; }
  bool bottom() const { return border && sides.bottom; }
  bool left() const { return border && sides.left; }
};

// The cells before a line of `cells` in a room of `room` cells at `position`
// (0 left, 1 right): the odd cell of a centred line goes after it.
int placeBefore(int room, int cells, double position);

}  // namespace term
