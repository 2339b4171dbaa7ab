/*
 * Works out the panels' text before anything is placed: tab names, the bytes a line may hold, and
 * the footer's "Selected:" line split into words with a line number for each. Wrapping counts
 * bytes, colour sequences included, while lineCells counts the cells seen, so the two must not be
 * mixed.
 */
#include "browser/panel_text.hpp"

#include <algorithm>

#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"
#include "term/text/word_wrap.hpp"

namespace browser {

// An index outside the list gives an empty name, so the tab row can ask for the neighbours of the
// first and last tab.
std::string_view categoryAt(const model& m, std::int64_t i) {
  if (!m.categories || i < 0 || i >= static_cast<std::int64_t>(m.categories->size())) return {};
  return (*m.categories)[static_cast<std::size_t>(i)];
}

std::string tabCellText(std::string_view name, int cells, bool underlined) {
  return term::wordWrap(term::shownText(name), cells, !underlined);
}

int helpTextBytes(const model& m) {
  return static_cast<int>(m.width) - 2;
}

int footerTextBytes(const model& m) {
  return static_cast<int>(m.width) - 4;
}

NameMarks selectedNameMarks(const term::ColorFacts& facts) {
  if (!facts.colour()) return {};
  return {7, 4};  // ESC [ 1 ; 3 5 m and ESC [ 0 m
}

FooterTop footerTop(const model& m) {
  static constexpr std::string_view kLabel = "Selected:";
  const recipe* r = highlightedRecipe(m);
  const std::string_view name = r ? std::string_view(r->name) : std::string_view();
  const NameMarks marks = selectedNameMarks(m.colors);

  FooterTop top;
  top.words.push_back({kLabel, 0});
  const std::size_t first = top.words.size();
  for (std::string_view w : words(name)) top.words.push_back({w, 0});
  // Even an empty name is sent its sequences, which then make a word.
  if (top.words.size() == first && marks.before + marks.after > 0) top.words.push_back({{}, 0});
  // A one-word name carries both marks: with colour, a 6-byte name counts 6 + 7 + 4 = 17 bytes.
  if (top.words.size() > first) {
    top.words[first].extraBytes += marks.before;
    top.words.back().extraBytes += marks.after;
  }
  top.lines = wrapLines(top.words, footerTextBytes(m));
  return top;
}

// "Selected:" and a 6-cell name on one line give 9 + 1 + 6 = 16; extraBytes stay out.
int FooterTop::lineCells(int l) const {
  int cells = 0;
  bool any = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (lines[i] != l) continue;
    if (any) ++cells;
    cells += term::displayWidth(words[i].text);
    any = true;
  }
  return cells;
}

}  // namespace browser
