/*
 * Breaks panel texts into lines by one of two measures, cells or bytes, through the same wrapper.
 * The results are views into the text passed in or the recipe's name, so they must not outlive it.
 * The footer's wrap counts bytes, while its line widths are added up in cells.
 */
#include "render/panel_text.hpp"

#include <algorithm>

#include "term/text/run_wrap.hpp"
#include "term/text/width.hpp"

namespace render {

using browser::recipe;

term::SafeText categoryAt(const model& m, std::int64_t i) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (!m.categoryTitles || i < 0 || i >= static_cast<std::int64_t>(m.categoryTitles->size()))
    return {};
  return (*m.categoryTitles)[static_cast<std::size_t>(i)];
}

std::vector<std::string_view> cellLines(std::string_view shown, int cells, bool spacesBreak) {
  const term::WrapRun run{.text = shown, .spacesHold = !spacesBreak};
  // Each line is one view from its first piece to its last: pieces 0 to 3 and 4 to 7 give bytes 0
  // to 7, the space included. A line without pieces has no front or back to read, hence the empty
  // view.
  std::vector<std::string_view> lines;
  // The pieces of a line stand together in the text: only white space at a
  // break is left out.
  for (const term::WrappedLine& l : term::wrapRuns({&run, 1}, cells, term::WrapRules::Cells))
    lines.push_back(l.empty() ? std::string_view()
                              : shown.substr(l.front().begin, l.back().end - l.front().begin));
  return lines;
}

std::vector<std::vector<std::string_view>> byteLines(std::string_view text, int limit) {
  const term::WrapRun run{.text = text};
  std::vector<std::vector<std::string_view>> lines;
  bool any = false;
  for (const term::WrappedLine& l : term::wrapRuns({&run, 1}, limit, term::WrapRules::Bytes)) {
    std::vector<std::string_view>& words = lines.emplace_back();
    for (const term::WrapPiece& p : l) words.push_back(text.substr(p.begin, p.end - p.begin));
    any = any || !l.empty();
  }
  // Without this, a text of white space alone could yield lines that hold no words.
  if (!any) lines.clear();
  return lines;
}

int helpTextBytes(const model& m) {
  return static_cast<int>(m.panelWidth) - 2;
}

// A panelWidth of 80 leaves 76 bytes.
int footerTextBytes(const model& m) {
  return static_cast<int>(m.panelWidth) - 4;
}

// The marks only add to the length the wrap counts and never appear in the words: a 70-byte name
// counts as 81 with colour.
NameMarks selectedNameMarks(const term::ColorFacts& facts) {
  if (!facts.colour()) return {};
  return {7, 4};  // ESC [ 1 ; 3 5 m and ESC [ 0 m
}

FooterTop footerTop(const model& m) {
  // Static, since the returned words view it after the call.
  static constexpr std::string_view kLabel = "Selected:";
  const recipe* r = highlightedRecipe(m);
  const std::string_view name = r ? std::string_view(r->name) : std::string_view();
  const NameMarks marks = selectedNameMarks(m.colors);
  const term::WrapRun runs[] = {
      {.text = kLabel},
      {.text = name, .bytesBefore = marks.before, .bytesAfter = marks.after},
  };
  FooterTop top;
  const std::vector<term::WrappedLine> lines =
      term::wrapRuns(runs, footerTextBytes(m), term::WrapRules::Bytes);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (const term::WrapPiece& p : lines[l]) {
      // Offsets are relative to the piece's own run, so the label and the name are each cut from
      // their own text.
      top.words.push_back(runs[p.run].text.substr(p.begin, p.end - p.begin));
      // The wrapper's line index is kept, so a line left empty before the first word still counts
      // in lineCount.
      top.lines.push_back(static_cast<int>(l));
    }
  }
  return top;
}

int FooterTop::lineCells(int l) const {
  int cells = 0;
  bool any = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (lines[i] != l) continue;
    // One space goes before each word but the line's first: "Selected:" and "update" take 9 + 1 +
    // 6 = 16 cells.
    if (any) ++cells;
    cells += term::displayWidth(words[i]);
    any = true;
  }
  return cells;
}

}  // namespace render
