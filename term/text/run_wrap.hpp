#pragma once
// The one word-wrapper for text held as runs: pieces of a line that each keep
// their own style (a pen, an ink), which the caller holds and this never
// reads. What breaks where is decided by one of three sets of rules, those of
// the places that wrap text:
//
// Code (the code panel): breaks only at white space, which is dropped at the
// break, and after hyphens; a word as wide as the limit or wider is never
// split; white space counts one column per byte. An attribute sequence before
// a run (`marked`) takes no room but ends the white space before it, which
// then stays.
//
// Cells (list rows, tab cells, the too-small notice, a line the expansion of
// its tabs made wider than the code panel): ASCII white space breaks unless
// its run holds it (`spacesHold`: underlined, reversed or on a background);
// a hyphen ends its word; a word wider than the limit is cut at the limit;
// white space at the end of the line stays when it fits. A limit below 1
// leaves the line whole.
//
// Bytes (the help lines and the footer): words are the runs of text between
// Unicode white space (a run's end ends a word too), placed greedily on byte
// counts with the bytes a colour terminal is sent around each run; lines join
// their words with one space each; a first word of `limit` bytes or more
// leaves the first line empty; a word is never cut.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace term {

struct WrapRun {
  std::string_view text;
  bool marked = false;      // Code: an attribute sequence stood right before it
  bool spacesHold = false;  // Cells: its white space does not break
  int bytesBefore = 0;      // Bytes: sent before its first word
  int bytesAfter = 0;       // Bytes: sent after its last word
};

// A piece of a run's text: bytes [begin, end) of runs[run].text.
struct WrapPiece {
  std::size_t run = 0;
  std::size_t begin = 0, end = 0;
  bool operator==(const WrapPiece&) const = default;
};
using WrappedLine = std::vector<WrapPiece>;

enum class WrapRules : unsigned char { Code, Cells, Bytes };

// Wraps one line (no line feed in it) made of `runs` at `limit`. For Code,
// `lineFeedAfter` says whether a line feed ended the line in its text: white
// space at the end of the text's last line goes, at the end of other lines it
// stays where it fits. For Bytes every piece is one word. Always at least one
// line, which may be empty.
std::vector<WrappedLine> wrapRuns(std::span<const WrapRun> runs, int limit, WrapRules rules,
                                  bool lineFeedAfter = true);
// The same into `out`, whose lines keep their room from the last call: for
// wrapping many lines one after the other.
void wrapRuns(std::span<const WrapRun> runs, int limit, WrapRules rules, bool lineFeedAfter,
              std::vector<WrappedLine>& out);

}  // namespace term
