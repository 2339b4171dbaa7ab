#pragma once
// A scrollable window onto lines of text, drawn inside a frame style.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "term/cmd.hpp"
#include "term/msg.hpp"
#include "term/style.hpp"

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
  std::shared_ptr<const std::vector<std::string>> lines;
  int longestLineWidth = 0;

  static Viewport create(int width, int height);

  // CR LF to LF, split at LF, widest line; an offset beyond the last line moves
  // to the start of the last page.
  void setContent(std::string_view text);
  // Same, with lines already split (no CR LF, no LF inside).
  void setLines(std::vector<std::string> lines);

  std::size_t lineCount() const { return lines ? lines->size() : 0; }
  int maxYOffset() const;
  void setYOffset(int offset);  // held within 0 and maxYOffset()

  // Wheel scrolling; returns no command.
  Cmd update(const Msg& msg);

  std::string view() const;
};

}  // namespace term
