#pragma once
// A scrollable window onto lines of styled runs (text from outside, read once
// with its colours), drawn inside a frame style.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/screen/canvas.hpp"
#include "term/screen/style.hpp"
#include "term/screen/styled_lines.hpp"

namespace term {

struct Viewport {
  int width = 0;
  int height = 0;
  int yOffset = 0;
  Style frameStyle;
  bool mouseWheelEnabled = true;
  int mouseWheelDelta = 3;
  // Content lines are shared between copies: a model copy per message must not
  // copy them.
  std::shared_ptr<const StyledLines> lines;
  int longestLineWidth = 0;

  static Viewport create(int width, int height);

  // Content made ready away from the viewport (on another thread, say): the
  // lines and the width of the widest.
  struct Content {
    std::shared_ptr<const StyledLines> lines;
    int longestLineWidth = 0;
  };
  // Outside text read into lines (see readStyledLines), widest line.
  static Content contentOf(std::string_view text);
  static Content contentOf(StyledLines lines);

  // The same, set; an offset beyond the last line moves to the start of the
  // last page.
  void setContent(std::string_view text);
  void setContent(Content content);

  std::size_t lineCount() const { return lines ? lines->size() : 0; }

  // Where setting content of `count` lines leaves the offset: a position past
  // the last line moves to the start of the last page, any other stays.
  int offsetForContent(std::size_t count) const;
  // The lines [first, end) that drawing shows of `count` lines at `offset`.
  struct LineRange {
    int first = 0;
    int end = 0;
  };
  LineRange drawnLines(std::size_t count, int offset) const;
  // The offset at which the last of `count` lines stands on the last row.
  int lastPageOffset(std::size_t count) const;
  int maxYOffset() const;
  void setYOffset(int offset);  // held within 0 and maxYOffset()

  // Wheel scrolling; returns no command.
  Cmd update(const Msg& msg);

  // Draws the frame with its top-left corner at frame cell (x, y) and in it
  // the lines the window shows, as wide as the frame's width (or the
  // viewport's, when narrower) and as tall as the viewport. Lines wider than
  // the viewport are cut in place; a line that the expansion of its tabs makes
  // wider than the frame wraps onto the rows below. A colour a line leaves on
  // holds on the lines after it, not on the frame or the blank cells.
  void draw(Canvas& canvas, int x, int y) const;
};

}  // namespace term
