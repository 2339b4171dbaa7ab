/*
 * Turns style settings into what is drawn: a pen worked out from the colour facts, the cells a
 * frame takes, and border glyphs put into a canvas. The frame sizes and the border drawing ask the
 * same side checks, so a side that is switched off neither takes a cell nor is drawn.
 */
#include "term/screen/style.hpp"

#include <algorithm>
#include <cmath>

#include "term/screen/color.hpp"

namespace term {

Pen resolvePen(const ColorFacts& facts, std::uint8_t attrs, const AdaptiveColor* foreground) {
  Pen pen;
  if (!facts.colour()) return pen;
  if (foreground)
    pen.fg =
        terminalColor(facts.darkBackground ? foreground->dark : foreground->light, facts.profile);
  pen.attrs = attrs;
  return pen;
}

Pen spacePenOf(const Pen& pen) {
  if (!(pen.attrs & kUnderline)) return pen;
  Pen spaces = pen;
  spaces.attrs = static_cast<std::uint8_t>(pen.attrs & (kUnderline | kReverse));
  return spaces;
}

int placeBefore(int room, int cells, double position) {
  const int gap = room - cells;
  // A line wider than its room gives a negative gap and starts at 0 too.
  if (gap <= 0 || position <= 0.0) return 0;
  if (position >= 1.0) return gap;
  // Rounding down: 5 cells in a room of 10 at 0.5 leave 2 before and 3 after.
  return static_cast<int>(std::floor(gap * position));
}

int Style::horizontalFrameSize() const {
  return padding.left + padding.right + (left() ? 1 : 0) + (right() ? 1 : 0);
}

int Style::verticalFrameSize() const {
  return padding.top + padding.bottom + (top() ? 1 : 0) + (bottom() ? 1 : 0);
}

void Style::drawBorder(Canvas& canvas, int x, int y, int innerWidth, int innerHeight) const {
  if (!border) return;
  const BorderGlyphs& g = *border;
  // Without a left side the inner cells start at x itself.
  const int innerX = x + (left() ? 1 : 0);
  int row = y;
  if (top()) {
    if (left()) canvas.fill(x, row, 1, Pen{}, g.topLeft);
    canvas.fill(innerX, row, innerWidth, Pen{}, g.top);
    if (right()) canvas.fill(innerX + innerWidth, row, 1, Pen{}, g.topRight);
    ++row;
  }
  for (int r = 0; r < innerHeight; ++r, ++row) {
    if (left()) canvas.fill(x, row, 1, Pen{}, g.left);
    if (right()) canvas.fill(innerX + innerWidth, row, 1, Pen{}, g.right);
  }
  if (bottom()) {
    if (left()) canvas.fill(x, row, 1, Pen{}, g.bottomLeft);
    canvas.fill(innerX, row, innerWidth, Pen{}, g.bottom);
    if (right()) canvas.fill(innerX + innerWidth, row, 1, Pen{}, g.bottomRight);
  }
}

}  // namespace term
