// The header, list and footer of the browser panel, the code panel's title
// and the too-small notice, placed as runs.

#include "render/place_panels.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.hpp"
#include "render/panel_text.hpp"
#include "render/place_finder.hpp"
#include "render/place_runs.hpp"
#include "term/screen/style.hpp"
#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"

namespace render {

using browser::recipe;
using browser::RecipeRows;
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
  const int cells = static_cast<int>(m.panelWidth);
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
  const int rule = std::max(0, static_cast<int>(m.panelWidth) - box - 2);
  addGlyphs(l, x, y + 1, 1, "┌");
  addGlyphs(l, x, y + 2, 1, "│");
  addGlyphs(l, x + 1 + box, y + 1, rule, "─");
  addGlyphs(l, x + 1 + box + rule, y + 1, 1, "┐");
  addGlyphs(l, x + 1 + box + rule, y + 2, 1, "│");
  return {x, y, box + rule + 2, kTitleRows};
}

// A tab cell's text: the category's name as it is shown, cut with "…" when
// wider than the cell, so that the tab row keeps its one line.
std::string_view tabCell(const model& m, Layout& l, std::int64_t tab, int cells) {
  return cutWithEllipsis(l, categoryAt(m, tab), cells);
}

// The five cells of the tab row, each text centred in its cell. Records the
// two neighbour zones.
void placeTabRow(const model& m, Layout& l, int x, int y) {
  int at = x + 1;
  const auto cell = [&](int cells, std::string_view text, Ink ink, Ink spaceInk) {
    addText(l, at + term::placeBefore(cells, term::displayWidth(text), 0.5), y, text, ink,
            spaceInk);
    at += cells;
  };
  // Both arrows are drawn even without a neighbour, so the clickable cells
  // never move.
  cell(kArrowCells, "← ", Ink::Plain, Ink::Plain);
  cell(kNeighbourCells, tabCell(m, l, m.currentTab - 1, kNeighbourCells), Ink::Plain, Ink::Plain);
  l.leftTab = Zone{x + 1, y, at - 1, y};
  cell(kActiveCells, tabCell(m, l, m.currentTab, kActiveCells), Ink::ActiveTab,
       Ink::ActiveTabSpaces);
  const int right = at;
  cell(kNeighbourCells, tabCell(m, l, m.currentTab + 1, kNeighbourCells), Ink::Plain, Ink::Plain);
  cell(kArrowCells, " →", Ink::Plain, Ink::Plain);
  l.rightTab = Zone{right, y, at - 1, y};
  placeSides(l, x, y, at - (x + 1), 1);
}

// The field draws itself; its row gets the side borders and is one zone.
int placeSearchRow(const model& m, Layout& l, int x, int y) {
  const int cells = m.textInput.cells();
  l.searchField = Box{x + 1, y, cells, 1};
  l.textInput = Zone{x, y, x + cells + 1, y};
  placeSides(l, x, y, cells, 1);
  return 1;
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

// A help line centred between the side borders, the odd cell after it; a
// text too long for the line is cut with "…".
void placeHelpLine(const model& m, Layout& l, int x, int y, const HelpText& help) {
  const int limit = helpTextBytes(m);
  std::string_view text = help.text;
  int cells = help.cells;
  if (static_cast<int>(text.size()) + 1 > limit) {
    text = cutWithEllipsis(l, std::string(text), limit);
    cells = term::displayWidth(text);
  }
  const int gap = limit - cells;
  const int after = static_cast<int>(std::lround(gap * 0.5));
  addBlanks(l,
            addText(l, addBlanks(l, x + 1, y, gap - after, Ink::Help), y, text, cells, Ink::Help),
            y, after, Ink::Help);
  placeSides(l, x, y, limit, 1);
}

// The footer box's lines: "Selected:" and the name, a blank line, and the
// description (or another blank line), as pieces of text with their inks.
struct FooterPiece {
  std::string_view text;
  int cells = 0;
  Ink ink = Ink::FooterText;
};
struct FooterLine {
  std::size_t begin = 0, end = 0;  // its pieces
  int cells = 0;
  bool filled = false;  // blanks in `filling` fill it to the text's width
  Ink filling = Ink::FooterText;
};
struct FooterText {
  std::vector<FooterPiece> pieces;
  std::vector<FooterLine> lines;

  void add(std::string_view text, int cells, Ink ink) {
    pieces.push_back({text, cells, ink});
    lines.back().end = pieces.size();
    lines.back().cells += cells;
  }
  void newLine(Ink filling) { lines.push_back({pieces.size(), pieces.size(), 0, false, filling}); }
  // Blanks fill a group of lines from `first` on when even its widest leaves
  // room.
  void fillFrom(std::size_t first, int limit) {
    int widest = 0;
    for (std::size_t i = first; i < lines.size(); ++i) widest = std::max(widest, lines[i].cells);
    for (std::size_t i = first; i < lines.size(); ++i) lines[i].filled = limit - widest >= 1;
  }
};

// A text made fit for cells on lines of its own, broken at the panel's edge
// where it is wider than a line.
void addBroken(FooterText& f, std::string_view shown, int limit, Ink ink, Ink filling,
               Ink lastFilling) {
  const std::vector<std::string_view> parts = cellLines(shown, limit, false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    f.newLine(i + 1 == parts.size() ? lastFilling : filling);
    f.add(parts[i], term::displayWidth(parts[i]), ink);
  }
}

// "Selected:" and the name, each line filled to the text's width as one
// block. The name's reset ends the footer's colour too: what follows the
// name on its line is blank.
void addFooterTop(const model& m, Layout& l, FooterText& f) {
  const int limit = footerTextBytes(m);
  const FooterTop top = footerTop(m);
  const std::size_t first = f.lines.size();
  const std::size_t lastWord = top.words.size() - 1;
  int line = -1;
  for (std::size_t i = 0; i < top.words.size(); ++i) {
    const Ink ink = i > 0 ? Ink::SelectedName : Ink::FooterText;
    const Ink filling = i == 0 ? Ink::FooterText : i == lastWord ? Ink::Plain : Ink::SelectedName;
    const std::string_view word = shownIn(l, top.words[i]);
    const int cells = term::displayWidth(word);
    if (cells > limit) {
      // Alone on its line, as the wrap puts a word longer than a line.
      addBroken(f, word, limit, ink, Ink::SelectedName, filling);
      line = top.lines[i];
      continue;
    }
    if (top.lines[i] != line) {
      f.newLine(filling);
      line = top.lines[i];
    } else {
      // The space before the name is the label's; spaces inside it are the name's.
      f.add(" ", 1, i > 1 ? Ink::SelectedName : Ink::FooterText);
      f.lines.back().filling = filling;
    }
    f.add(word, cells, ink);
  }
  f.fillFrom(first, limit);
}

// The description by the byte rules; a word wider than the line is broken at
// its edge. The text is safe, and so is each part of it: its words and lines
// go into cells as they are.
void addDescription(const model& m, Layout& l, FooterText& f, term::SafeText text) {
  const int limit = footerTextBytes(m);
  const std::size_t first = f.lines.size();
  const std::vector<std::vector<std::string_view>> lines = byteLines(text, limit);
  if (lines.empty()) {
    // Nothing to wrap: the text stands as it is, on one line.
    const std::string_view shown = cutWithEllipsis(l, text, limit);
    f.newLine(Ink::FooterText);
    f.add(shown, term::displayWidth(shown), Ink::FooterText);
    f.fillFrom(first, limit);
    return;
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string_view>& words = lines[n];
    if (words.size() == 1 && static_cast<int>(words[0].size()) > limit &&
        term::displayWidth(words[0]) > limit) {
      // The empty line the wrap leaves before a first word this long goes:
      // the word fills the lines from the first.
      if (n == 1 && lines[0].empty()) f.lines.pop_back();
      addBroken(f, text.part(words[0]), limit, Ink::FooterText, Ink::FooterText, Ink::FooterText);
      continue;
    }
    f.newLine(Ink::FooterText);
    if (words.empty()) continue;
    // Words that stand in the text joined by single spaces are one piece.
    const char* begin = words.front().data();
    const char* end = words.back().data() + words.back().size();
    bool joined = true;
    for (std::size_t i = 1; i < words.size() && joined; ++i) {
      const char* after = words[i - 1].data() + words[i - 1].size();
      joined = after + 1 == words[i].data() && *after == ' ';
    }
    std::string_view shown;
    if (joined) {
      shown = text.part({begin, static_cast<std::size_t>(end - begin)});
    } else {
      std::string line;
      for (std::string_view w : words) {
        if (!line.empty()) line += ' ';
        line += text.part(w);
      }
      shown = l.keep(std::move(line));
    }
    f.add(shown, term::displayWidth(shown), Ink::FooterText);
  }
  f.fillFrom(first, limit);
}

FooterText footerText(const model& m, Layout& l) {
  FooterText f;
  addFooterTop(m, l, f);
  f.newLine(Ink::FooterText);  // between name and description
  const recipe* r = highlightedRecipe(m);
  if (r && !r->description.empty()) {
    addDescription(m, l, f, r->description);
  } else {
    f.newLine(Ink::FooterText);
  }
  return f;
}

// The box's rows for `lines` lines of text, within `maxRows` rows of footer
// (and at least one, on a terminal too small for any frame).
int footerBoxRows(std::size_t lines, int maxRows) {
  return std::max(1, std::min(std::max(kFooterBoxRows, static_cast<int>(lines)), maxRows - 2));
}

// The list's rows.
constexpr std::string_view kHighlight = "▶ ";
constexpr std::string_view kPlain = "  ";
constexpr int kPrefixCells = 2;

// One entry's row: its prefix and name, cut with "…" when wider than the
// list's text. Records its zone.
void placeRow(Layout& l, int x, int y, int cells, std::int64_t entry, std::string_view prefix,
              std::string_view name, Ink ink) {
  int end = 0;
  if (term::shownAsIs(name) && kPrefixCells + static_cast<int>(name.size()) <= cells) {
    end = addText(l, addText(l, x, y, prefix, kPrefixCells, ink), y, name,
                  static_cast<int>(name.size()), ink);
  } else {
    end = addText(
        l, x, y,
        cutWithEllipsis(l, term::shownText(std::string(prefix) + std::string(name)), cells), ink);
  }
  l.listRows.push_back({entry, Zone{x, y, end - 1, y}});
}

}  // namespace

Box placeHeader(const model& m, Layout& l, int x, int y) {
  const bool focused = m.showSearch && m.textInput.focused;
  const Box title = placeTitleRow(m, l, x, y, kTitle);
  int row = y + title.height;
  int cells = std::max(title.width, static_cast<int>(m.panelWidth));
  if (m.showFinder) {
    row += placeFinderRow(m, l, x, row);
  } else if (m.showSearch) {
    row += placeSearchRow(m, l, x, row);
    cells = std::max(cells, l.searchField->width + 2);
  } else {
    placeTabRow(m, l, x, row++);
  }
  placeDivider(m, l, x, row++);
  const HelpTexts& help = helpTexts();
  const bool listing = m.showSearch || m.showFinder;
  placeHelpLine(m, l, x, row++, listing ? help.search : help.browse);
  placeHelpLine(m, l, x, row++,
                m.showFinder ? help.finderKeys : (focused ? help.keysFocused : help.keys));
  placeDivider(m, l, x, row++);
  return {x, y, cells, row - y};
}

// A frame costs what its visible rows cost: only the rows of the window the
// layout gives the list are placed.
Box placeList(const model& m, Layout& l, int x, int y, const ListWindow& window) {
  const RecipeRows list = currentRecipes(m);
  const int rows = window.rows;
  const int cells = kPanelCells - 2;
  const int textX = x + 1;
  if (rows > 0) l.mainViewport = Zone{x, y, x + kPanelCells - 1, y + rows - 1};
  if (m.showFinder) {
    placeFinderRows(
        m, l, textX, y, cells, window.first,
        std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), window.first + rows));
  } else if (list.empty()) {
    if (!m.categories || m.categories->empty())
      addText(l, addText(l, textX, y, "  No recipes found in ", Ink::Item), y,
              catalogue::kRecipeDirectory, Ink::Item);
  } else {
    const auto end =
        std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), window.first + rows);
    for (std::int64_t j = window.first; j < end; ++j) {
      const bool highlighted = m.selectedRecipe == j;
      placeRow(l, textX, y + static_cast<int>(j - window.first), cells, j,
               highlighted ? kHighlight : kPlain, list[static_cast<std::size_t>(j)].name,
               highlighted ? Ink::SelectedName : Ink::Item);
    }
  }
  addGlyphColumn(l, x, y, rows, "│");
  addGlyphColumn(l, x + kPanelCells - 1, y, rows, "│");
  return {x, y, kPanelCells, rows};
}

int footerRows(const model& m, int maxRows) {
  const int limit = footerTextBytes(m);
  const recipe* r = highlightedRecipe(m);
  const NameMarks marks = selectedNameMarks(m.colors);
  // "Selected: " and a name, and a description, each shorter than a line:
  // a line each, and the box its fewest rows.
  const std::size_t name = r ? r->name.size() : 0;
  if (10 + name + static_cast<std::size_t>(marks.before + marks.after) <
          static_cast<std::size_t>(limit) &&
      (!r || r->description.size() < static_cast<std::size_t>(limit)))
    return footerBoxRows(3, maxRows) + 2;
  Layout scratch;
  return footerBoxRows(footerText(m, scratch).lines.size(), maxRows) + 2;
}

Box placeFooter(const model& m, Layout& l, int x, int y, int maxRows) {
  const int limit = footerTextBytes(m);
  placeDivider(m, l, x, y);
  FooterText f = footerText(m, l);
  const int rows = footerBoxRows(f.lines.size(), maxRows);
  if (f.lines.size() > static_cast<std::size_t>(rows)) {
    // The terminal has no room for the rest: the last line shown ends in "…".
    FooterLine& last = f.lines[static_cast<std::size_t>(rows) - 1];
    std::string text;
    Ink ink = Ink::FooterText;
    for (std::size_t i = last.begin; i < last.end; ++i) {
      text += f.pieces[i].text;
      ink = f.pieces[i].ink;
    }
    const std::string_view cut = cutWithEllipsis(l, text + "…", limit);
    f.pieces.push_back({cut, term::displayWidth(cut), ink});
    last.begin = f.pieces.size() - 1;
    last.end = f.pieces.size();
    last.cells = f.pieces.back().cells;
    last.filled = true;
    f.lines.resize(static_cast<std::size_t>(rows));
  }
  // The box's lines start a cell of padding in from its left side.
  const int textX = x + 2;
  for (std::size_t n = 0; n < f.lines.size(); ++n) {
    const FooterLine& line = f.lines[n];
    const int row = y + 1 + static_cast<int>(n);
    int at = textX;
    for (std::size_t i = line.begin; i < line.end; ++i)
      at = addText(l, at, row, f.pieces[i].text, f.pieces[i].cells, f.pieces[i].ink);
    if (line.filled) addBlanks(l, at, row, limit - line.cells, line.filling);
  }
  const int inner = limit + 2;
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
  // The title's box stays inside the panel: a name too long is cut.
  const int cells = static_cast<int>(m.panelWidth) - 4;
  const std::string_view title =
      m.dualView ? (term::shownAsIs(name) && static_cast<int>(name.size()) <= cells
                        ? name
                        : cutWithEllipsis(l, term::shownText(name), cells))
                 : cutWithEllipsis(l, term::shownText("← " + std::string(name)), cells);
  return placeTitleRow(m, l, x, y, title);
}

const term::Style& codeFrame() {
  static const term::Style frame = [] {
    term::Style s;
    s.width = kCodePanelCells;
    s.border = &term::kNormalBorder;
    s.sides = {false, true, true, true};
    return s;
  }();
  return frame;
}

CodeWindow codeWindow(int height) {
  const term::Style& frame = codeFrame();
  return {kCodePanelCells - frame.horizontalFrameSize(),
          height - kTitleRows - frame.verticalFrameSize()};
}

Box placeCodePanel(const model& m, Layout& l, int x, int y, int height) {
  l.codeTitle = placeCodeTitle(m, l, x, y);
  // The dry run's text, drawn by the code viewport inside its own frame.
  const int top = y + l.codeTitle->height;
  const int rows = height - l.codeTitle->height;
  l.codeText = Box{x, top, kCodePanelCells, rows};
  if (rows > 0) l.codeViewport = Zone{x, top, x + kCodePanelCells - 1, top + rows - 1};
  return {x, y, kCodePanelCells, l.codeTitle->height + rows};
}

Box placeTooSmallNotice(const model& m, Layout& l) {
  const auto height = static_cast<int>(m.height - 2);
  const auto width = static_cast<int>(std::min(m.panelWidth, m.actualWidth) - 2);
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

}  // namespace render
