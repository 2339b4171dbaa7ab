#pragma once
// How the texts of the panels are wrapped: the rules that decide how many
// rows and cells a panel takes, which the layout places by.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "browser/model.hpp"
#include "term/screen/color_facts.hpp"
#include "term/text/safe_text.hpp"

namespace render {

using browser::model;

// The cells of the tab row: the arrows, the neighbours' cells and the active one.
inline constexpr int kArrowCells = 4;
inline constexpr int kNeighbourCells = 21;
inline constexpr int kActiveCells = 28;
inline constexpr int kTitleRows = 3;
// The footer box holds at least this many rows between its sides.
inline constexpr int kFooterBoxRows = 6;

// The category at index i, or the empty text when i names none (before the
// first tab, after the last, or with no category at all).
term::SafeText categoryAt(const model& m, std::int64_t i);

// A text made fit for cells (no controls, no line feed) wrapped to `cells`
// by the cell rules (term::WrapRules::Cells): its lines, views into it. With
// `spacesBreak` false no space breaks a line, as if it were underlined.
std::vector<std::string_view> cellLines(std::string_view shown, int cells, bool spacesBreak = true);

// The words of `text` (the runs between Unicode white space) that the byte
// rules (term::WrapRules::Bytes) put on each line: line 0 is empty when the
// first word has `limit` bytes or more; no line at all when the text has no
// words.
std::vector<std::vector<std::string_view>> byteLines(std::string_view text, int limit);

// Help lines and footer texts are wrapped by bytes to the panel's width less
// a margin: two cells of side borders for the help, two more of padding for
// the footer.
int helpTextBytes(const model& m);
int footerTextBytes(const model& m);

// The attribute sequences a colour terminal was always sent around the
// selected name in the footer, and which its wrap therefore counts: bold in
// the selection colour before it (7 bytes), the reset after it (4 bytes);
// nothing without colour.
struct NameMarks {
  int before = 0, after = 0;
};
NameMarks selectedNameMarks(const term::ColorFacts& facts);

// The footer's first text, "Selected:" and the highlighted name, wrapped by
// the byte rules with the name's attribute bytes: the words in order (the
// label first, then the name's words) and the line of each.
struct FooterTop {
  std::vector<std::string_view> words;
  std::vector<int> lines;
  int lineCount() const { return lines.empty() ? 1 : lines.back() + 1; }
  // Cells of line l: its words and one space between each two.
  int lineCells(int l) const;
};
FooterTop footerTop(const model& m);

}  // namespace render
