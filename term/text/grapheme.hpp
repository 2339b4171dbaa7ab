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

// A cluster is cut after this many bytes, at a code point. Real ones (emoji
// sequences with skin tones and tags, Indic consonant stacks) stay well under
// it; longer runs are marks piled up to make a mess. The cut bounds what one
// call reads, so a run of thousands of marks costs linear time in all.
inline constexpr std::size_t kLongestGrapheme = 128;

// The cluster that starts at byte i of text (i < text.size(), at a cluster
// boundary). An ESC always starts a cluster of its own; callers skip escape
// sequences before asking.
Grapheme graphemeAt(std::string_view text, std::size_t i);

// Width and codePointWidth of `cluster`, bytes that graphemeAt took for one
// cluster (or a whole-code-point prefix of them); `length` is its size.
Grapheme measureGrapheme(std::string_view cluster);

// The longest prefix of `cluster` that fits `room` bytes and is still one
// sound cluster: whole code points, no joiner left dangling at its end and
// no regional indicator without its partner, no tag sequence without its
// end. The width stays where the room holds the code points it depends on
// (the first two after any prepended marks: 8 bytes without those).
std::size_t graphemePrefix(std::string_view cluster, std::size_t room);

}  // namespace term
