#pragma once
// Text from outside (a child's coloured output) read once into lines of runs:
// pieces of text with the pen they are drawn with. Drawing then only puts the
// runs of the lines it shows into cells; no sequence is read again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "term/screen/cell.hpp"

namespace term {

struct StyledRun {
  std::string_view text;
  Pen pen;
  // An SGR sequence stood right before the text where it was read (one that
  // left the pen as it was too).
  bool afterSgr = false;
};

// White space drawn with this pen shows (underlined, reversed, on a
// background colour), so the cell wrap does not break at it.
inline bool spacesShow(const Pen& pen) {
  return (pen.attrs & (kUnderline | kReverse)) != 0 || !pen.bg.isDefault();
}

// The cells a run of text takes (its graphemes' widths).
int textWidth(std::string_view text);
int runsWidth(std::span<const StyledRun> runs);

// Lines of runs, held as one text and the places where lines start and pens
// change: millions of short lines (a dry run that printed "y" four million
// times) cost a few bytes each, not a string or a run each. Immutable once
// built, so that copies of a model share it.
class StyledLines {
 public:
  // No lines at all.
  StyledLines() = default;

  std::size_t size() const { return lineStarts_.size(); }
  bool empty() const { return lineStarts_.empty(); }
  // The runs of line i in order; an empty line has none. The pen of the
  // first is the one in force where the line starts, held from the lines
  // before it.
  std::vector<StyledRun> line(std::size_t i) const;
  // The text of line i, without its pens.
  std::string_view text(std::size_t i) const;
  // Where in text(i) the spaces of each of its tabs start, in order.
  std::vector<std::size_t> tabSpaces(std::size_t i) const;
  // The width of line i with the spaces of its tabs counted as none, as a
  // line is measured where it is cut to a window.
  int widthWithoutTabs(std::size_t i) const;

  // Appends runs and line ends. Tabs become kTabSpaces here, once, and the
  // lines remember where. A text of 4 GiB or more keeps only its first 4 GiB.
  class Builder {
   public:
    // Room for `bytes` of text and `lines` lines, made at once.
    void reserve(std::size_t bytes, std::size_t lines);
    void add(std::string_view text, const Pen& pen, bool afterSgr = false);
    // Ends the line; the CR of a CR LF (the last byte of the line) goes.
    void endLine();
    // Ends the last line and hands over the lines.
    StyledLines finish();

   private:
    void startLine();
    std::string text_;
    std::vector<std::uint32_t> lineStarts_;
    struct Change {
      std::uint32_t at;
      Pen pen;
      bool sgr;
    };
    std::vector<Change> changes_;
    std::vector<std::uint32_t> tabSpaces_;  // where each tab's spaces start
    Pen pen_;
    bool lineOpen_ = false;
    friend class StyledLines;
  };

 private:
  std::string text_;
  std::vector<std::uint32_t> lineStarts_;
  std::vector<Builder::Change> changes_;  // in order of `at`, one per place
  std::vector<std::uint32_t> tabSpaces_;  // in order
};

// Reads outside text line by line: text as it may be shown, each SGR sequence
// the pen of the text after it (held across lines), every other control and
// escape sequence one U+FFFD. Calls `onLine` for each line (split at LF, the
// CR of a CR LF kept as its last byte) with its runs and whether a LF ended
// it. The empty text is one empty line; a text that ends in LF has an empty
// last line.
void readStyledText(
    std::string_view text,
    const std::function<void(std::span<const StyledRun>, bool lineFeedAfter)>& onLine);

// readStyledText into lines, CR LF as one line end.
StyledLines readStyledLines(std::string_view text);

}  // namespace term
