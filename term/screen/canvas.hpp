#pragma once
// A grid of cells that a frame is drawn into. Text is measured once, when it is
// put into the grid; what is drawn is then only compared and written.

#include <string_view>
#include <vector>

#include "term/screen/cell.hpp"
#include "term/text/grapheme.hpp"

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

  // Puts one grapheme cluster of `cells` columns at frame position (x, y). A
  // cluster that does not fit whole is not put; returns whether it was. Cells
  // of a wide cluster it overlaps are blanked. A cluster longer than a cell
  // holds keeps its longest sound prefix (graphemePrefix).
  bool put(int x, int y, std::string_view cluster, int cells, const Pen& pen);
  // Same, for the cluster `g` that graphemeAt found; `cluster` is its bytes
  // (U+FFFD where it is no UTF-8). Saves measuring it again.
  bool put(int x, int y, std::string_view cluster, const Grapheme& g, const Pen& pen);

  // Writes UTF-8 text from (x, y) rightwards on one row, each grapheme
  // cluster measured here; control characters and clusters of no width are
  // skipped. Stops at the first cluster that does not fit. Returns the column
  // after the text.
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
  // Puts printable ASCII, a cell per byte, from (x, canvas row r); spaces
  // with `spacePen`. All of it fits.
  void putAscii(int x, int r, std::string_view bytes, const Pen& pen, const Pen& spacePen);
  bool putCell(int x, int y, std::string_view cluster, int cells, int advance, const Pen& pen);

  int width_ = 0;
  int height_ = 0;
  int topRow_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace term
