#include "browser/layout.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "browser/panel_text.hpp"
#include "browser/text_wrap.hpp"
#include "term/text/width.hpp"
#include "term/text/word_wrap.hpp"

namespace browser {
namespace {

// Text width inside the list and code viewports.
constexpr int kViewportTextCells = 78;
// Divider, two help lines, divider.
constexpr int kRowsBelowTabs = 4;

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

int neighbourLines(std::string_view name) {
  return lineCount(tabCellText(name, kNeighbourCells, false));
}
int activeLines(const model& m, std::string_view name) {
  return lineCount(tabCellText(name, kActiveCells, m.colors.colour()));
}

// Follows the end of the tab row's text as its cells are written one after
// the other: a cell of several lines continues the row on its last line.
struct Pen {
  int x, y;
  void add(int lines, int cells) {
    if (lines == 1) {
      x += cells;
    } else {
      y += lines - 1;
      x = 1 + cells;  // after the left side
    }
  }
};

struct TabRow {
  int rows = 1;
  Zone left, right;
};

TabRow tabRow(const model& m, int top) {
  TabRow t;
  Pen p{1, top};
  t.left.startX = p.x;
  t.left.startY = p.y;
  p.add(1, kArrowCells);
  p.add(neighbourLines(categoryAt(m, m.currentTab - 1)), kNeighbourCells);
  t.left.endX = p.x - 1;
  t.left.endY = p.y;
  p.add(activeLines(m, categoryAt(m, m.currentTab)), kActiveCells);
  t.right.startX = p.x;
  t.right.startY = p.y;
  p.add(neighbourLines(categoryAt(m, m.currentTab + 1)), kNeighbourCells);
  p.add(1, kArrowCells);
  t.right.endX = p.x - 1;
  t.right.endY = p.y;
  t.rows = p.y - top + 1;
  return t;
}

// The field row between the side borders.
int searchRowCells(const model& m) {
  return m.textInput.cells();
}

struct FooterBox {
  int rows = 0;   // divider and bottom edge included
  int cells = 0;  // width of the box
};

FooterBox footerBox(const model& m) {
  const recipe* r = highlightedRecipe(m);
  const int limit = footerTextBytes(m);
  const FooterTop top = footerTop(m);
  const std::string d = r && !r->description.empty() ? wrap(r->description, limit) : std::string();
  const int lines = top.lineCount() + 1 + lineCount(d);  // joined by an empty line
  int widest = std::max(limit, term::blockWidth(d));
  for (int l = 0; l < top.lineCount(); ++l) widest = std::max(widest, top.lineCells(l));
  return {1 + std::max(kFooterBoxRows, lines) + 1, widest + 4};
}

int headerRows(int tabRows) {
  return kTitleRows + tabRows + kRowsBelowTabs;
}

// The tab row (none while searching) drawn from frame row 0 on: the zones
// move down with the panel, the row count does not.
std::optional<TabRow> tabRowAtTop(const model& m) {
  if (m.showSearch) return std::nullopt;
  return tabRow(m, kTitleRows);
}

Zone movedDown(Zone z, int rows) {
  z.startY += rows;
  z.endY += rows;
  return z;
}

// The rows and the width of the last row that a list row's text takes inside
// the list: cut at the terminal's width first when any drawn row is wider,
// then wrapped at the viewport's width.
struct RowShape {
  int lines = 1;
  int lastCells = 0;
};

RowShape rowShape(const model& m, std::int64_t j, bool cut) {
  const recipe& r = currentRecipes(m)[static_cast<std::size_t>(j)];
  std::string text = j == m.selectedRecipe ? "▶ " : "  ";
  text += r.name;
  if (cut) text = term::cutToWidth(text, m.mainViewport.width - 2);
  const int cells = term::displayWidth(text);
  if (cells <= kViewportTextCells) return {1, cells};
  const std::string wrapped = term::wordWrap(text, kViewportTextCells);
  const auto lastBreak = wrapped.rfind('\n');
  return {lineCount(wrapped),
          term::displayWidth(lastBreak == std::string::npos
                                 ? std::string_view(wrapped)
                                 : std::string_view(wrapped).substr(lastBreak + 1))};
}

// Whether drawing cuts the visible rows: when the widest of them is wider
// than the viewport's inner width.
bool rowsCut(const model& m, int first, int end) {
  const int limit = m.mainViewport.width - 2;
  if (limit == 0) return false;
  const RecipeRows list = currentRecipes(m);
  for (int j = first; j < end; ++j)
    if (2 + term::displayWidth(list[static_cast<std::size_t>(j)].name) > limit) return true;
  return false;
}

}  // namespace

PanelRows panelRows(const model& m) {
  const std::optional<TabRow> tabs = tabRowAtTop(m);
  return {headerRows(tabs ? tabs->rows : 1), footerBox(m).rows, kTitleRows};
}

Layout layout(const model& m) {
  Layout l;
  if (m.tooSmall || !m.ready) return l;
  l.panels = true;

  const bool browserShown = !m.showCode || m.dualView;
  const bool codeShown = m.showCode;
  // Each part is measured once: the tab cells and the footer wrap text.
  const std::optional<TabRow> tabs = tabRowAtTop(m);
  const FooterBox footer = footerBox(m);
  const PanelRows rows{headerRows(tabs ? tabs->rows : 1), footer.rows, kTitleRows};
  const int browserRows = rows.header + m.mainViewport.height + footer.rows;
  const int codeRows = rows.codeHeader + m.codeViewport.height;

  // Side by side, the shorter panel is centred against the taller, an odd
  // extra row going above it; the code panel stands right of the browser
  // panel's widest row.
  int browserTop = 0, codeTop = 0, codeX = 0;
  const int browserCells = std::max({80, footer.cells, m.showSearch ? searchRowCells(m) + 2 : 0});
  if (browserShown && codeShown) {
    const int extra = std::abs(browserRows - codeRows);
    const int above = static_cast<int>(std::lround(extra * 0.5));
    (browserRows < codeRows ? browserTop : codeTop) = above;
    codeX = browserCells;
  }
  l.browserTop = browserTop;
  l.codeTop = codeTop;
  l.codeX = codeX;
  l.rows = std::max(browserShown ? browserRows : 0, codeShown ? codeRows : 0);
  l.cells = (codeShown ? codeX + 80 : browserCells);

  if (browserShown) {
    const int tabTop = browserTop + kTitleRows;
    if (m.showSearch) {
      l.textInput = Zone{0, tabTop, searchRowCells(m) + 1, tabTop};
    } else {
      l.leftTab = movedDown(tabs->left, browserTop);
      l.rightTab = movedDown(tabs->right, browserTop);
    }
    l.listTop = browserTop + rows.header;
    l.listX = 1;
    const int viewRows = m.mainViewport.height;
    if (viewRows > 0) l.mainViewport = Zone{0, l.listTop, 79, l.listTop + viewRows - 1};
    const std::size_t count = currentRecipes(m).size();
    if (count > 0) {
      const int offset = m.mainViewport.offsetForContent(count);
      const auto [first, end] = m.mainViewport.drawnLines(count, offset);
      l.firstEntry = first;
      l.endEntry = end;
    }
  }

  if (codeShown) {
    if (!m.dualView) l.backButton = Zone{codeX + 2, codeTop + 1, codeX + 3, codeTop + 1};
    const int top = codeTop + rows.codeHeader;
    if (m.codeViewport.height > 0)
      l.codeViewport = Zone{codeX, top, codeX + 79, top + m.codeViewport.height - 1};
  }
  return l;
}

std::optional<Zone> recipeZone(const model& m, const Layout& l, std::int64_t j) {
  if (!l.panels || j < l.firstEntry || j >= l.endEntry) return std::nullopt;
  const bool cut = rowsCut(m, l.firstEntry, l.endEntry);
  int y = l.listTop;
  for (std::int64_t i = l.firstEntry; i < j; ++i) y += rowShape(m, i, cut).lines;
  const RowShape s = rowShape(m, j, cut);
  const int lastY = y + s.lines - 1;
  // Rows pushed below the list's last row by wrapped rows above are not drawn.
  if (lastY >= l.listTop + m.mainViewport.height) return std::nullopt;
  return Zone{l.listX, y, l.listX + s.lastCells - 1, lastY};
}

}  // namespace browser
