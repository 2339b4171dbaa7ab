/*
 * Works out where everything on the screen goes: text runs, boxes and zones. layout has the place
 * functions append to one Layout, the browser panel first and the code panel after it, so each
 * panel owns an unbroken range of runs. With both panels shown, the shorter is then shifted down
 * as a whole by its move function.
 */
#include "browser/layout.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "browser/panel_text.hpp"
#include "browser/place_panels.hpp"
#include "browser/place_runs.hpp"

namespace browser {
namespace {

// A zone stores its first and last row, so both move; a box stores its top and height, so only y
// does. Absent ones are left alone.
void moveDown(std::optional<Zone>& z, int rows) {
  if (!z) return;
  z->startY += rows;
  z->endY += rows;
}

void moveDown(std::optional<Box>& b, int rows) {
  if (b) b->y += rows;
}

void moveDown(Layout& l, std::size_t firstRun, std::size_t endRun, int rows) {
  for (std::size_t i = firstRun; i < endRun; ++i) l.runs[i].y += rows;
}

// Whatever the browser panel places must be moved here, or its zones and boxes would no longer
// match the text drawn.
void moveBrowserPanelDown(Layout& l, std::size_t firstRun, std::size_t endRun, int rows) {
  moveDown(l, firstRun, endRun, rows);
  for (auto* b : {&l.header, &l.list, &l.footer, &l.searchField, &l.finderField})
    moveDown(*b, rows);
  for (auto* z : {&l.leftTab, &l.rightTab, &l.textInput, &l.mainViewport}) moveDown(*z, rows);
  for (ListRow& r : l.listRows) {
    r.zone.startY += rows;
    r.zone.endY += rows;
  }
}

void moveCodePanelDown(Layout& l, std::size_t firstRun, std::size_t endRun, int rows) {
  moveDown(l, firstRun, endRun, rows);
  for (auto* b : {&l.codeTitle, &l.codeText}) moveDown(*b, rows);
  for (auto* z : {&l.backButton, &l.codeViewport}) moveDown(*z, rows);
}

}  // namespace

// Gives nullopt for an entry that has no row in this layout.
std::optional<Zone> Layout::recipeZone(std::int64_t j) const {
  for (const ListRow& r : listRows)
    if (r.entry == j) return r.zone;
  return std::nullopt;
}

std::string_view Layout::keep(std::string text) {
  // The view points into the stored string, so it lasts only as long as this layout keeps that
  // string.
  return kept_.emplace_front(std::move(text));
}

// Measures by placing into a layout that is thrown away, using the functions layout itself calls,
// so the heights agree with the real frame.
PanelRows panelRows(const model& m) {
  Layout scratch;
  return {placeHeader(m, scratch, 0, 0).height, placeFooter(m, scratch, 0, 0).height, kTitleRows};
}

Layout layout(const model& m) {
  Layout l;
  if (m.tooSmall) {
    const Box notice = placeTooSmallNotice(m, l);
    l.rows = notice.height;
    l.cells = notice.width;
    return l;
  }
  if (!m.ready) {
    addText(l, 2, 1, "Initializing...", Ink::Plain);
    l.rows = 2;
    // The text is 15 cells wide and starts at column 2, hence 17; it stands on row 1, hence 2
    // rows.
    l.cells = 17;
    return l;
  }
  l.panels = true;
  // Room for the runs of the panels and of a screenful of list rows.
  const auto listRows = static_cast<std::size_t>(std::max(0, m.mainViewport.height));
  l.runs.reserve(listRows * 2 + 160);
  l.listRows.reserve(listRows);

  const bool browserShown = !m.showCode || m.dualView;
  const bool codeShown = m.showCode;
  int browserRows = 0, browserCells = 0;
  const std::size_t browserRuns = l.runs.size();
  if (browserShown) {
    l.header = placeHeader(m, l, 0, 0);
    l.list = placeList(m, l, 0, l.header->height);
    l.footer = placeFooter(m, l, 0, l.header->height + l.list->height);
    browserRows = l.header->height + l.list->height + l.footer->height;
    browserCells = std::max({l.header->width, l.list->width, l.footer->width});
  }
  // Marks where the browser panel's runs end and the code panel's begin, for the shift below.
  const std::size_t codeRuns = l.runs.size();
  // The code panel stands right of the browser panel's widest row.
  const int codeX = browserShown && codeShown ? browserCells : 0;
  int codeRows = 0;
  if (codeShown) codeRows = placeCodePanel(m, l, codeX, 0).height;

  // Side by side, the shorter panel is centred against the taller, an odd
  // extra row going above it.
  if (browserShown && codeShown) {
    // lround rounds a half up: with 20 rows against 25, the difference of 5 gives 2.5, so 3 rows
    // go above and 2 below.
    const int above = static_cast<int>(std::lround(std::abs(browserRows - codeRows) * 0.5));
    if (browserRows < codeRows) {
      moveBrowserPanelDown(l, browserRuns, codeRuns, above);
    } else {
      moveCodePanelDown(l, codeRuns, l.runs.size(), above);
    }
  }
  // The shift does not add to the height: in that example the shorter panel ends at row 23 of 25.
  l.rows = std::max(browserRows, codeRows);
  l.cells = codeShown ? codeX + kCodePanelCells : browserCells;
  return l;
}

}  // namespace browser
