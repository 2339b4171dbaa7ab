#pragma once
// A scrollable window onto lines of styled runs (text from outside, read once
// with its colours): its lines, its size in text cells and rows, and where it
// stands. Drawing it (and its frame) is draw_viewport.hpp's.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/screen/styled_lines.hpp"

namespace term {

struct Viewport {
  // The window: the cells a line is cut at, and the rows of text it shows
  // (a frame drawn around it is not counted).
  int width = 0;
  int height = 0;
  int yOffset = 0;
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
};

}  // namespace term
