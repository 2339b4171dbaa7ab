#pragma once
// Turns a canvas into the bytes that bring the terminal from what it showed to
// what the canvas holds. It remembers the grid it last wrote, the pen and the
// cursor, and writes only what changed: the shortest cursor moves, SGR changes
// relative to the pen in force, erase-to-end-of-line for blank tails, and a
// scroll region when a band of rows moved up or down by whole rows.
//
// It never relies on auto-wrap or on how a terminal treats its last column:
// auto-wrap is switched off around a frame that writes the last column, and
// the cursor is placed afresh after such a write.
//
// Nor on how a terminal measures a cluster of several code points (an emoji
// with U+FE0F, a joined sequence): where adding up the code points gives
// another width than the cell's, the cell is written so that it leaves no
// stale column on either kind of terminal, and the cursor is placed afresh
// (CUP) after it.

#include <string>
#include <vector>

#include "term/screen/canvas.hpp"

namespace term {

class Rasterizer {
 public:
  // Appends to `out` the bytes for `next`; nothing when the screen already
  // shows it. The first frame assumes a freshly erased screen.
  void render(const Canvas& next, std::string& out);
  // Same, keeping `next` itself as the grid the screen shows rather than a
  // copy of it: `next` comes back holding the previous frame's cells, a
  // canvas for the caller to draw the next frame into. So a frame of a new
  // size costs one canvas, not a second one to compare and copy into.
  void renderTaking(Canvas& next, std::string& out);

  // The next frame repaints the whole screen: after a resize, a resume from
  // suspension, or anything else that may have touched what the terminal
  // shows, the remembered grid, pen and cursor are no longer to be trusted.
  void invalidate() { trusted_ = false; }

 private:
  struct Scroll {
    int top = 0, bottom = 0;  // the region, inclusive
    int by = 0;               // > 0: content moves up; < 0: down
    // The rows of the frame that the moved rows show, inclusive.
    int matchTop = 0, matchBottom = -1;
  };

  // Writes the bytes for `next`; returns whether the whole screen was
  // repainted. Leaves the remembered grid to the caller: after a scroll the
  // screen's rows are found through shownRows_.
  bool write(const Canvas& next, std::string& out);
  void finishFrame();
  void repaint(const Canvas& next, std::string& out);
  bool findScroll(const Canvas& next, Scroll& s);
  void applyScroll(const Scroll& s, std::string& out);
  // Writes row y of `next` over `was`, the row the terminal shows.
  void writeRow(const Canvas& next, int y, const Cell* was, std::string& out);
  // Writes cells [from, to) of row y, and further (up to `limit`) where a
  // cell's cluster may have drawn over the ones after it; returns the column
  // after the last cell written.
  int writeCells(const Canvas& next, int y, int from, int to, int limit, std::string& out);
  struct Move;
  void moveTo(int x, int y, std::string& out);
  void setPen(const Pen& pen, std::string& out);
  // Terminals differ in what of the pen erasing and scrolling leave in the
  // cells they clear (xterm its colours, others all of it); with a plain pen
  // every one of them leaves plain blanks.
  void plainPen(std::string& out);
  static bool rowsEqual(const Cell* a, const Cell* b, int width);

  Canvas front_;  // what the terminal shows
  bool trusted_ = true;
  bool started_ = false;
  Pen pen_;
  bool penKnown_ = false;
  int cursorX_ = 0, cursorY_ = 0;
  bool cursorKnown_ = false;
  bool wrapOff_ = false;
  // Per row of the frame being written: whether it differs from what the
  // screen shows, and the row of cells the screen shows there (front_'s own
  // row, or after a scroll the one it moved from or a blank row).
  std::vector<char> changedRows_;
  std::vector<const Cell*> shownRows_;
  std::vector<char> changed_;
  std::vector<Cell> blankRow_;  // a row of an erased screen
};

}  // namespace term
