#pragma once
// What a part of the screen is drawn with: a pen (attributes and colours,
// decided once from the colour facts) and the frame of the box it stands in
// (width, padding, border).

#include <cstdint>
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

struct Style {
  int width = 0;  // 0: as wide as what it holds
  Padding padding;
  const BorderGlyphs* border = nullptr;
  Sides sides;

  // Border cells plus padding, left and right / top and bottom.
  int horizontalFrameSize() const;
  int verticalFrameSize() const;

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
