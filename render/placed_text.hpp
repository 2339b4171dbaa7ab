#pragma once
// A wrapped text placed in a number of cells as one block: when its widest
// line leaves room, each line gets the cells that fill it to the block's
// width, before and after it as the position says, drawn with the text's own
// pen (they belong to the text, not to the box around it); otherwise the lines
// stay as they are.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "term/screen/style.hpp"

namespace render {

class PlacedText {
 public:
  // `text`: lines joined by LF; `position`: 0 left, 0.5 centre (an odd
  // filling cell after the line), 1 right.
  PlacedText(std::string_view text, int cells, double position, const term::Pen& pen);
  // The lines point into this object.
  PlacedText(const PlacedText&) = delete;
  PlacedText& operator=(const PlacedText&) = delete;

  std::span<const term::Line> lines() const { return lines_; }

 private:
  std::vector<std::string> shown_;
  std::vector<term::Line> lines_;
};

}  // namespace render
