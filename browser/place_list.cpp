// The list panel. A frame costs what its visible rows cost: only the rows of
// the window the layout gives the list are placed.

#include <algorithm>
#include <string>

#include "browser/panel_text.hpp"
#include "browser/place_finder.hpp"
#include "browser/place_panels.hpp"
#include "browser/place_runs.hpp"
#include "catalogue/loader.hpp"
#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"

namespace browser {
namespace {

constexpr std::string_view kHighlight = "▶ ";
constexpr std::string_view kPlain = "  ";
// Given separately because "▶" takes several bytes but one cell, so the prefix's byte count would
// be too large.
constexpr int kPrefixCells = 2;

// One entry's row: its prefix and name, cut with "…" when wider than the
// list's text. Records its zone.
void placeRow(Layout& l, int x, int y, int cells, std::int64_t entry, std::string_view prefix,
              std::string_view name, Ink ink) {
  int end = 0;
  // For a name shown as it is, bytes equal cells, so the size test settles the fit without
  // measuring or building a string. Other names are made showable and cut together with their
  // prefix.
  if (term::shownAsIs(name) && kPrefixCells + static_cast<int>(name.size()) <= cells) {
    end = addText(l, addText(l, x, y, prefix, kPrefixCells, ink), y, name,
                  static_cast<int>(name.size()), ink);
  } else {
    end = addText(
        l, x, y,
        cutWithEllipsis(l, term::shownText(std::string(prefix) + std::string(name)), cells), ink);
  }
  // `end` is the column after the text, while zones include their last cell, hence the - 1.
  l.listRows.push_back({entry, Zone{x, y, end - 1, y}});
}

}  // namespace

Box placeList(const model& m, Layout& l, int x, int y, const ListWindow& window) {
  const RecipeRows list = currentRecipes(m);
  const int rows = window.rows;
  const int cells = kPanelCells - 2;
  const int textX = x + 1;
  // The zone spans the side borders too. With y = 5 and 10 rows it ends at row 14; with no rows it
  // stays unset.
  if (rows > 0) l.mainViewport = Zone{x, y, x + kPanelCells - 1, y + rows - 1};
  if (m.showFinder) {
    placeFinderRows(
        m, l, textX, y, cells, window.first,
        std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), window.first + rows));
  } else if (list.empty()) {
    // The notice appears only when there are no categories at all; a search without matches leaves
    // the rows blank.
    if (!m.categories || m.categories->empty())
      addText(l, addText(l, textX, y, "  No recipes found in ", Ink::Item), y,
              catalogue::kRecipeDirectory, Ink::Item);
  } else {
    // With 45 entries, first = 40 and 10 rows, this stops at 45: five rows are filled and the rest
    // stay blank between the borders.
    const auto end =
        std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), window.first + rows);
    for (std::int64_t j = window.first; j < end; ++j) {
      const bool highlighted = m.selectedRecipe == j;
      placeRow(l, textX, y + static_cast<int>(j - window.first), cells, j,
               highlighted ? kHighlight : kPlain, list[static_cast<std::size_t>(j)].name,
               highlighted ? Ink::SelectedName : Ink::Item);
    }
  }
  // The borders run the window's full height, however few entries were placed.
  addGlyphColumn(l, x, y, rows, "│");
  addGlyphColumn(l, x + kPanelCells - 1, y, rows, "│");
  return {x, y, kPanelCells, rows};
}

}  // namespace browser
