#pragma once
// A grid of cells that a frame is drawn into. Text is measured once, when it is
// put into the grid; what is drawn is then only compared and written.

#include <string_view>
#include <vector>

#include "term/screen/cell.hpp"

namespace term {

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height) { resize(width, height); }

  // Sets the size and blanks every cell.
  void resize(int width, int height);
  void clear();

  int width() const { return width_; }
  int height() const { return height_; }

  // Drawing coordinates are those of the frame; a frame taller than the
  // screen shows its last rows, so row `topRow` of the frame lands on the
  // canvas's first row and rows above it are dropped.
  void setTopRow(int row) { topRow_ = row; }
  int topRow() const { return topRow_; }

  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  const Cell* row(int y) const { return cells_.data() + index(0, y); }

  // Puts one character (with its combining marks) of `cells` columns at frame
  // position (x, y). A character that does not fit whole is not put; returns
  // whether it was. Cells of a wide character it overlaps are blanked.
  bool put(int x, int y, std::string_view grapheme, int cells, const Pen& pen);
  // Adds a combining mark to the character ending just left of x.
  void addMark(int x, int y, std::string_view mark);

  // Writes UTF-8 text from (x, y) rightwards on one row, each character
  // measured here; control characters are skipped. Stops at the first
  // character that does not fit. Returns the column after the text.
  int print(int x, int y, std::string_view text, const Pen& pen) {
    return print(x, y, text, pen, pen);
  }
  // Same, white space drawn with `spacePen` (an underline that spares the
  // attributes of the words but not the line under the spaces).
  int print(int x, int y, std::string_view text, const Pen& pen, const Pen& spacePen);

  // Fills columns [x, x + n) of row y with `glyph` (one character of one
  // column, measured once) drawn with `pen`.
  void fill(int x, int y, int n, const Pen& pen, std::string_view glyph = " ");

  bool operator==(const Canvas& o) const {
    return width_ == o.width_ && height_ == o.height_ && cells_ == o.cells_;
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  // The canvas row of frame row y, or -1 when it is not shown.
  int screenRow(int y) const {
    const int r = y - topRow_;
    return r >= 0 && r < height_ ? r : -1;
  }
  void unsplit(int x, int r);

  int width_ = 0;
  int height_ = 0;
  int topRow_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace term
