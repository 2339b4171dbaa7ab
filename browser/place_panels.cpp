// The header and footer of the browser panel, the code panel's title and the
// too-small notice, placed as runs.

#include "browser/place_panels.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/panel_text.hpp"
#include "browser/place_finder.hpp"
#include "browser/place_runs.hpp"
#include "term/screen/style.hpp"
#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"

namespace browser {
namespace {

constexpr std::string_view kTitle = "Available ujust recipes";

constexpr std::string_view kHelpBrowse = "← → Change Category | ↑ ↓ Navigate Recipes";
constexpr std::string_view kHelpSearch = "↑ ↓ Navigate Recipes";
constexpr std::string_view kKeys = "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit";
constexpr std::string_view kKeysFocused =
    "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Unfocus Search";
constexpr std::string_view kFinderKeys =
    "Matches names, aliases and descriptions | Enter: Select | Esc: Close";

constexpr std::string_view kTooSmall[] = {"Your terminal size is too small.",
                                          "Please resize the terminal window."};

void placeSides(Layout& l, int x, int y, int innerCells, int rows) {
  addGlyphColumn(l, x, y, rows, "│");
  addGlyphColumn(l, x + 1 + innerCells, y, rows, "│");
}

// "├", width − 2 times "─", "┤".
void placeDivider(const model& m, Layout& l, int x, int y) {
  const int cells = static_cast<int>(m.width);
  addGlyphs(l, x, y, 1, "├");
  addGlyphs(l, x + 1, y, cells - 2, "─");
  if (cells >= 2) addGlyphs(l, x + cells - 1, y, 1, "┤");
}

// The three rows of a panel title: the boxed text sitting on a rule that
// spans the panel between two corners.
Box placeTitleRow(const model& m, Layout& l, int x, int y, std::string_view shown) {
  const int text = addText(l, x + 2, y + 1, shown, Ink::Title) - (x + 2);
  addGlyphs(l, x + 1, y, 1, "┌");
  addGlyphs(l, x + 2, y, text, "─");
  addGlyphs(l, x + 2 + text, y, 1, "┐");
  addGlyphs(l, x + 1, y + 1, 1, "┤");
  addGlyphs(l, x + 2 + text, y + 1, 1, "├");
  addGlyphs(l, x + 1, y + 2, 1, "└");
  addGlyphs(l, x + 2, y + 2, text, "─");
  addGlyphs(l, x + 2 + text, y + 2, 1, "┘");
  const int box = text + 2;
  const int rule = std::max(0, static_cast<int>(m.width) - box - 2);
  addGlyphs(l, x, y + 1, 1, "┌");
  addGlyphs(l, x, y + 2, 1, "│");
  addGlyphs(l, x + 1 + box, y + 1, rule, "─");
  addGlyphs(l, x + 1 + box + rule, y + 1, 1, "┐");
  addGlyphs(l, x + 1 + box + rule, y + 2, 1, "│");
  return {x, y, box + rule + 2, kTitleRows};
}

// The tab row's cells are written one after the other as one text: a cell of
// several lines continues the row on its last line, and its other lines start
// at the row's left edge. Follows where the next cell starts and where each
// row ends.
class TabRowPlacer {
 public:
  TabRowPlacer(Layout& l, int left, int top) : l_(l), left_(left), top_(top), x_(left), y_(top) {}

  // `lines`: the cell's lines, each centred in `cells`.
  void cell(int cells, std::span<const std::string_view> lines, Ink ink, Ink spaceInk) {
    int line = 0;
    for (std::string_view part : lines) {
      const int partCells = term::displayWidth(part);
      const int x = line == 0 ? x_ : left_;
      addText(l_, x + term::placeBefore(cells, partCells, 0.5), y_ + line, part, ink, spaceInk);
      end(y_ + line, x + std::max(cells, partCells));
      ++line;
    }
    line = std::max(0, line - 1);
    if (line == 0) {
      x_ += cells;
    } else {
      y_ += line;
      x_ = left_ + cells;
    }
  }
  void cell(int cells, std::string_view text, Ink ink, Ink spaceInk) {
    cell(cells, std::span(&text, 1), ink, spaceInk);
  }

  int x() const { return x_; }
  int y() const { return y_; }
  int rows() const { return y_ - top_ + 1; }
  // Cells of the widest row.
  int widest() const {
    int w = 0;
    for (int e : ends_) w = std::max(w, e - left_);
    return w;
  }

 private:
  void end(int y, int x) {
    const auto r = static_cast<std::size_t>(y - top_);
    if (ends_.size() <= r) ends_.resize(r + 1, left_);
    ends_[r] = std::max(ends_[r], x);
  }

  Layout& l_;
  int left_, top_, x_, y_;
  std::vector<int> ends_;
};

std::vector<std::string_view> tabCell(const model& m, Layout& l, std::int64_t tab, int cells,
                                      bool underlined) {
  const std::string_view name = categoryAt(m, tab);
  // A one-word name of printable ASCII that fits is its own single line.
  if (term::shownAsIs(name) && name.find(' ') == std::string_view::npos &&
      static_cast<int>(name.size()) <= cells)
    return {name};
  return tabCellLines(shownIn(l, name), cells, underlined);
}

struct TabRow {
  int rows = 0, cells = 0;
};

// Records the two neighbour zones.
TabRow placeTabRow(const model& m, Layout& l, int x, int y) {
  TabRowPlacer row(l, x + 1, y);
  Zone left{row.x(), row.y(), 0, 0};
  // Both arrows are drawn even without a neighbour, so the clickable cells
  // never move.
  row.cell(kArrowCells, "← ", Ink::Plain, Ink::Plain);
  row.cell(kNeighbourCells, tabCell(m, l, m.currentTab - 1, kNeighbourCells, false), Ink::Plain,
           Ink::Plain);
  left.endX = row.x() - 1;
  left.endY = row.y();
  row.cell(kActiveCells, tabCell(m, l, m.currentTab, kActiveCells, m.colors.colour()),
           Ink::ActiveTab, Ink::ActiveTabSpaces);
  Zone right{row.x(), row.y(), 0, 0};
  row.cell(kNeighbourCells, tabCell(m, l, m.currentTab + 1, kNeighbourCells, false), Ink::Plain,
           Ink::Plain);
  row.cell(kArrowCells, " →", Ink::Plain, Ink::Plain);
  right.endX = row.x() - 1;
  right.endY = row.y();
  placeSides(l, x, y, row.widest(), row.rows());
  l.leftTab = left;
  l.rightTab = right;
  return {row.rows(), row.widest() + 2};
}

// The field draws itself; its row gets the side borders and is one zone.
int placeSearchRow(const model& m, Layout& l, int x, int y) {
  const int cells = m.textInput.cells();
  l.searchField = Box{x + 1, y, cells, 1};
  l.textInput = Zone{x, y, x + cells + 1, y};
  placeSides(l, x, y, cells, 1);
  return 1;
}

// The words of one wrapped line as runs from column x: one run when they
// stand in the text joined by single spaces, a run a word otherwise.
int placeWords(Layout& l, int x, int y, std::span<const std::string_view> ws, Ink ink) {
  if (ws.empty()) return x;
  const char* begin = ws.front().data();
  const char* end = ws.back().data() + ws.back().size();
  bool joined = true;
  for (std::size_t i = 1; i < ws.size() && joined; ++i) {
    const char* after = ws[i - 1].data() + ws[i - 1].size();
    joined = after + 1 == ws[i].data() && *after == ' ';
  }
  if (joined) return addShown(l, x, y, std::string_view(begin, end - begin), ink);
  for (std::size_t i = 0; i < ws.size(); ++i) {
    if (i > 0) x = addText(l, x, y, " ", 1, ink);
    x = addShown(l, x, y, ws[i], ink);
  }
  return x;
}

// A text wrapped by bytes to `cells` and placed as one block from (x, y):
// when its widest line leaves room, each line is filled to the block's width
// with blanks in the text's ink, before and after it as the position says
// (they belong to the text, not to the box around it); otherwise the lines
// stay as they are. Returns the cells of each line as placed.
std::vector<int> placeWrapped(Layout& l, int x, int y, std::string_view text, int cells,
                              double position, Ink ink) {
  const std::vector<std::vector<std::string_view>> lines = byteLines(text, cells);
  if (lines.empty()) {
    // Nothing to wrap: the text stands as it is, on one line.
    const std::string_view shown = shownIn(l, text);
    const int width = term::displayWidth(shown);
    const int gap = cells - width;
    if (gap < 1) return {addText(l, x, y, shown, ink) - x};
    const int after = position <= 0.0 ? gap : static_cast<int>(std::lround(gap * position));
    return {addBlanks(l, addText(l, addBlanks(l, x, y, gap - after, ink), y, shown, ink), y, after,
                      ink) -
            x};
  }
  // Cells of each line: its words and a space between each two.
  std::vector<int> widths;
  for (const auto& words : lines) {
    int w = -1;
    for (std::string_view word : words) w += 1 + term::displayWidth(word);
    widths.push_back(std::max(w, 0));  // a first line left empty
  }
  const int widest = *std::max_element(widths.begin(), widths.end());
  const bool room = cells - widest >= 1;
  std::vector<int> placed;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const int row = y + static_cast<int>(line);
    const int gap = cells - widths[line];
    const int after = position <= 0.0 ? gap : static_cast<int>(std::lround(gap * position));
    int at = x;
    if (room) at = addBlanks(l, at, row, gap - after, ink);
    at = placeWords(l, at, row, lines[line], ink);
    if (room) at = addBlanks(l, at, row, after, ink);
    placed.push_back(at - x);
  }
  return placed;
}

// A help text: words joined by single spaces, measured once.
struct HelpText {
  std::string_view text;
  int cells;
};

struct HelpTexts {
  HelpText browse, search, keys, keysFocused, finderKeys;
};

const HelpTexts& helpTexts() {
  static const HelpTexts texts{{kHelpBrowse, term::displayWidth(kHelpBrowse)},
                               {kHelpSearch, term::displayWidth(kHelpSearch)},
                               {kKeys, term::displayWidth(kKeys)},
                               {kKeysFocused, term::displayWidth(kKeysFocused)},
                               {kFinderKeys, term::displayWidth(kFinderKeys)}};
  return texts;
}

// A help line centred between the side borders; returns its rows.
int placeHelpLine(const model& m, Layout& l, int x, int y, const HelpText& help) {
  const int limit = helpTextBytes(m);
  const std::string_view text = help.text;
  if (static_cast<int>(text.size()) + 1 <= limit) {
    // Words joined by single spaces that the wrap leaves on one line: the
    // text as it is, centred with the odd cell after it.
    const int gap = limit - help.cells;
    const int after = static_cast<int>(std::lround(gap * 0.5));
    const int end = addBlanks(
        l,
        addText(l, addBlanks(l, x + 1, y, gap - after, Ink::Help), y, text, help.cells, Ink::Help),
        y, after, Ink::Help);
    placeSides(l, x, y, end - (x + 1), 1);
    return 1;
  }
  const std::vector<int> lines = placeWrapped(l, x + 1, y, text, limit, 0.5, Ink::Help);
  const int inner = *std::max_element(lines.begin(), lines.end());
  placeSides(l, x, y, inner, static_cast<int>(lines.size()));
  return static_cast<int>(lines.size());
}

// "Selected:" and the name, each line placed in the text's width as one
// block. The name's reset ends the footer's colour too: what follows the
// name on its line is blank. Returns the cells of each line.
std::vector<int> placeFooterTop(const model& m, Layout& l, int x, int y) {
  const int limit = footerTextBytes(m);
  const FooterTop top = footerTop(m);
  int widest = 0;
  for (int line = 0; line < top.lineCount(); ++line) widest = std::max(widest, top.lineCells(line));
  const bool pad = limit - widest >= 1;
  const std::size_t lastWord = top.words.size() - 1;
  std::vector<int> cells;
  for (int line = 0; line < top.lineCount(); ++line) {
    int at = x;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < top.words.size(); ++i) {
      if (top.lines[i] != line) continue;
      // The space before the name is the label's; spaces inside it are the name's.
      if (any) at = addText(l, at, y + line, " ", 1, i > 1 ? Ink::SelectedName : Ink::FooterText);
      any = true;
      at = addShown(l, at, y + line, top.words[i], i > 0 ? Ink::SelectedName : Ink::FooterText);
      last = i;
    }
    const Ink filling = last == 0          ? Ink::FooterText
                        : last == lastWord ? Ink::Plain
                                           : Ink::SelectedName;
    if (pad) at = addBlanks(l, at, y + line, limit - (at - x), filling);
    cells.push_back(at - x);
  }
  return cells;
}

}  // namespace

Box placeHeader(const model& m, Layout& l, int x, int y) {
  const bool focused = m.showSearch && m.textInput.focused;
  const Box title = placeTitleRow(m, l, x, y, kTitle);
  int row = y + title.height;
  int cells = std::max(title.width, static_cast<int>(m.width));
  if (m.showFinder) {
    row += placeFinderRow(m, l, x, row);
  } else if (m.showSearch) {
    row += placeSearchRow(m, l, x, row);
    cells = std::max(cells, l.searchField->width + 2);
  } else {
    const TabRow tabs = placeTabRow(m, l, x, row);
    row += tabs.rows;
    cells = std::max(cells, tabs.cells);
  }
  placeDivider(m, l, x, row++);
  const HelpTexts& help = helpTexts();
  const bool listing = m.showSearch || m.showFinder;
  row += placeHelpLine(m, l, x, row, listing ? help.search : help.browse);
  row += placeHelpLine(m, l, x, row,
                       m.showFinder ? help.finderKeys : (focused ? help.keysFocused : help.keys));
  placeDivider(m, l, x, row++);
  return {x, y, cells, row - y};
}

Box placeFooter(const model& m, Layout& l, int x, int y) {
  const int limit = footerTextBytes(m);
  const recipe* r = highlightedRecipe(m);
  placeDivider(m, l, x, y);
  // The box's lines start a cell of padding in from its left side.
  const int textX = x + 2;
  int line = y + 1;
  std::vector<int> cells = placeFooterTop(m, l, textX, line);
  line += static_cast<int>(cells.size());
  cells.push_back(0);  // the empty line between name and description
  ++line;
  if (r && !r->description.empty()) {
    for (int c : placeWrapped(l, textX, line, r->description, limit, 0.0, Ink::FooterText)) {
      cells.push_back(c);
      ++line;
    }
  } else {
    cells.push_back(0);
  }
  const int rows = std::max(kFooterBoxRows, static_cast<int>(cells.size()));
  const int inner = *std::max_element(cells.begin(), cells.end()) + 2;
  placeSides(l, x, y + 1, inner, rows);
  addGlyphs(l, x, y + 1 + rows, 1, "└");
  addGlyphs(l, x + 1, y + 1 + rows, inner, "─");
  addGlyphs(l, x + 1 + inner, y + 1 + rows, 1, "┘");
  return {x, y, inner + 2, rows + 2};
}

Box placeCodeTitle(const model& m, Layout& l, int x, int y) {
  const recipe* r = highlightedRecipe(m);
  const std::string_view name = r ? std::string_view(r->name) : std::string_view();
  if (!m.dualView) l.backButton = Zone{x + 2, y + 1, x + 3, y + 1};
  const std::string_view title =
      m.dualView ? shownIn(l, name) : l.keep(term::shownText("← " + std::string(name)));
  return placeTitleRow(m, l, x, y, title);
}

Box placeCodePanel(const model& m, Layout& l, int x, int y) {
  l.codeTitle = placeCodeTitle(m, l, x, y);
  // The dry run's text, drawn by the code viewport inside its own frame.
  const int top = y + l.codeTitle->height;
  const int rows = m.codeViewport.height;
  l.codeText = Box{x, top, kCodePanelCells, rows};
  if (rows > 0) l.codeViewport = Zone{x, top, x + kCodePanelCells - 1, top + rows - 1};
  return {x, y, kCodePanelCells, l.codeTitle->height + rows};
}

Box placeTooSmallNotice(const model& m, Layout& l) {
  const auto height = static_cast<int>(m.height - 2);
  const auto width = static_cast<int>(std::min(m.width, m.actualWidth) - 2);
  std::vector<std::string_view> lines;
  for (std::string_view sentence : kTooSmall)
    for (std::string_view line : cellLines(sentence, width)) lines.push_back(line);
  int widest = 0;
  for (std::string_view line : lines) widest = std::max(widest, term::displayWidth(line));
  const int count = static_cast<int>(lines.size());
  const int rows = std::max(height, count);
  const int inner = std::max(width, widest);
  const int above = term::placeBefore(rows, count, 0.5);
  for (int i = 0; i < count; ++i) {
    const std::string_view line = lines[static_cast<std::size_t>(i)];
    addText(l, 1 + term::placeBefore(inner, term::displayWidth(line), 0.5), 1 + above + i, line,
            Ink::Plain);
  }
  addGlyphs(l, 0, 0, 1, "┌");
  addGlyphs(l, 1, 0, inner, "─");
  addGlyphs(l, 1 + inner, 0, 1, "┐");
  placeSides(l, 0, 1, inner, rows);
  addGlyphs(l, 0, rows + 1, 1, "└");
  addGlyphs(l, 1, rows + 1, inner, "─");
  addGlyphs(l, 1 + inner, rows + 1, 1, "┘");
  return {0, 0, inner + 2, rows + 2};
}

}  // namespace browser
