#include "term/screen/style.hpp"

#include <algorithm>
#include <cmath>

#include "term/screen/color.hpp"
#include "term/text/width.hpp"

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

Line& Line::add(std::string_view text, const Pen& pen, const Pen& spacePen) {
  if (count_ == kMaxRuns) return *this;
  const int cells = displayWidth(text);
  runs_[static_cast<std::size_t>(count_++)] = Run{text, cells, pen, spacePen};
  cells_ += cells;
  return *this;
}

Line& Line::blanks(int cells, const Pen& pen) {
  if (count_ == kMaxRuns || cells <= 0) return *this;
  runs_[static_cast<std::size_t>(count_++)] = Run{{}, cells, pen, pen};
  cells_ += cells;
  return *this;
}

int Line::draw(Canvas& canvas, int x, int y) const {
  for (int r = 0; r < count_; ++r) {
    const Run& run = runs_[static_cast<std::size_t>(r)];
    if (run.text.empty()) {
      canvas.fill(x, y, run.cells, run.pen);
      x += run.cells;
    } else {
      x = canvas.print(x, y, run.text, run.pen, run.spacePen);
    }
  }
  return x;
}

int placeBefore(int room, int cells, double position) {
  const int gap = room - cells;
  if (gap <= 0 || position <= 0.0) return 0;
  if (position >= 1.0) return gap;
  return static_cast<int>(std::floor(gap * position));
}

int Style::horizontalFrameSize() const {
  return padding.left + padding.right + (left() ? 1 : 0) + (right() ? 1 : 0);
}

int Style::verticalFrameSize() const {
  return padding.top + padding.bottom + (top() ? 1 : 0) + (bottom() ? 1 : 0);
}

Style::Size Style::draw(Canvas& canvas, int x, int y, std::span<const Line> lines) const {
  const int contentRows = padding.top + static_cast<int>(lines.size()) + padding.bottom;
  const int rows = std::max(height, contentRows);
  const int above = placeBefore(rows, contentRows, alignVertical);

  int widest = 0;
  for (const Line& line : lines)
    widest = std::max(widest, padding.left + line.cells() + padding.right);
  // A lone line without a width is as wide as itself; otherwise every line is
  // placed in the widest.
  const bool placed = rows > 1 || width > 0;
  const int inner = placed ? std::max(width, widest) : widest;

  const int innerX = x + (left() ? 1 : 0);
  const int innerY = y + (top() ? 1 : 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int lineCells = padding.left + line.cells() + padding.right;
    const int before = placed ? placeBefore(inner, lineCells, alignHorizontal) : 0;
    line.draw(canvas, innerX + before + padding.left,
              innerY + above + padding.top + static_cast<int>(i));
  }
  drawBorder(canvas, x, y, inner, rows);
  return {inner + (left() ? 1 : 0) + (right() ? 1 : 0),
          rows + (top() ? 1 : 0) + (bottom() ? 1 : 0)};
}

void Style::drawBorder(Canvas& canvas, int x, int y, int innerWidth, int innerHeight) const {
  if (!border) return;
  const BorderGlyphs& g = *border;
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
