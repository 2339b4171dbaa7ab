#pragma once
// Extended grapheme clusters: what a reader takes for one character, and what
// one cell of the screen holds. Widths are this program's measure of a
// cluster; terminals that measure each code point on its own may advance by
// another number of columns, which `codePointWidth` tells.

#include <cstddef>
#include <string_view>

namespace term {

struct Grapheme {
  std::size_t length = 0;  // bytes; at least 1
  int width = 0;           // cells: 0, 1 or 2
  // The columns a terminal that adds up the widths of the code points
  // advances for this cluster.
  int codePointWidth = 0;
  // False for a byte that is no UTF-8: a cluster of its own, shown as U+FFFD
  // in one cell.
  bool valid = true;
};

// The cluster that starts at byte i of text (i < text.size(), at a cluster
// boundary). An ESC always starts a cluster of its own; callers skip escape
// sequences before asking.
Grapheme graphemeAt(std::string_view text, std::size_t i);

}  // namespace term
