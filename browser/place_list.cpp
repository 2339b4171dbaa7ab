// The list viewport. A frame costs what its visible rows cost: only the rows
// of the window that the viewport shows are placed.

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
constexpr int kPrefixCells = 2;

struct RowRoom {
  int x = 0, y = 0;
  int rows = 0;          // rows left in the viewport from y on
  int contentCells = 0;  // the viewport's text width, which wider rows wrap at
  bool cut = false;      // rows are first cut at the terminal's width
  int cutCells = 0;
};

// One entry's text from row y on, wrapped at the viewport's width when wider
// (cut first at the terminal's width when any visible row is wider than
// that). Returns the rows it took, at most `room.rows`, and records its zone
// when it fits whole.
int placeRow(Layout& l, const RowRoom& room, std::int64_t entry, std::string_view prefix,
             std::string_view name, Ink ink) {
  if (!room.cut && term::shownAsIs(name) &&
      kPrefixCells + static_cast<int>(name.size()) <= room.contentCells) {
    const int end = addText(l, addText(l, room.x, room.y, prefix, kPrefixCells, ink), room.y, name,
                            static_cast<int>(name.size()), ink);
    l.listRows.push_back({entry, Zone{room.x, room.y, end - 1, room.y}});
    return 1;
  }
  std::string text = term::shownText(std::string(prefix) + std::string(name));
  if (room.cut) text = term::cutToWidth(text, room.cutCells);
  const std::string_view kept = l.keep(std::move(text));
  const std::vector<std::string_view> lines = term::displayWidth(kept) > room.contentCells
                                                  ? cellLines(kept, room.contentCells)
                                                  : std::vector<std::string_view>{kept};
  int drawn = 0;
  int end = room.x;
  for (std::string_view line : lines) {
    if (drawn == room.rows) break;
    end = addText(l, room.x, room.y + drawn, line, ink);
    ++drawn;
  }
  // A row pushed below the viewport's last row by wrapped rows above it is
  // not drawn whole and takes no clicks.
  if (drawn == static_cast<int>(lines.size()))
    l.listRows.push_back({entry, Zone{room.x, room.y, end - 1, room.y + drawn - 1}});
  return drawn;
}

}  // namespace

Box placeList(const model& m, Layout& l, int x, int y) {
  const RecipeRows list = currentRecipes(m);
  const term::Viewport& vp = m.mainViewport;
  const term::Style& frame = vp.frameStyle;
  const int frameCells = frame.width > 0 && frame.width < vp.width ? frame.width : vp.width;
  RowRoom room;
  room.contentCells = std::max(0, frameCells - frame.horizontalFrameSize());
  const int rows = std::max(1, vp.height - frame.verticalFrameSize());
  room.x = x + (frame.left() ? 1 : 0);
  const int innerY = y + (frame.top() ? 1 : 0);
  if (vp.height > 0) l.mainViewport = Zone{x, y, x + 79, y + vp.height - 1};

  // The content always has at least one line: an empty list is one empty row
  // (or the notice when nothing was loaded at all).
  const std::size_t lineCount = std::max<std::size_t>(1, list.size());
  const auto [top, bottom] = vp.drawnLines(lineCount, vp.offsetForContent(lineCount));
  if (m.showFinder) {
    placeFinderRows(m, l, room.x, innerY, room.contentCells, top, std::min(bottom, top + rows));
  } else if (list.empty()) {
    if (!m.categories || m.categories->empty())
      addText(l, addText(l, room.x, innerY, "  No recipes found in ", Ink::Item), innerY,
              catalogue::kRecipeDirectory, Ink::Item);
  } else {
    // Rows are cut when any of those drawn is wider than the terminal.
    room.cutCells = vp.width - frame.horizontalFrameSize();
    for (int j = top; j < bottom && room.cutCells != 0 && !room.cut; ++j) {
      const std::string_view name = list[static_cast<std::size_t>(j)].name;
      const int cells =
          term::shownAsIs(name) ? static_cast<int>(name.size()) : term::displayWidth(name);
      room.cut = kPrefixCells + cells > room.cutCells;
    }
    int row = 0;
    for (int j = top; j < bottom && row < rows; ++j) {
      const bool highlighted = m.selectedRecipe == j;
      room.y = innerY + row;
      room.rows = rows - row;
      row += placeRow(l, room, j, highlighted ? kHighlight : kPlain,
                      list[static_cast<std::size_t>(j)].name,
                      highlighted ? Ink::SelectedName : Ink::Item);
    }
  }
  if (frame.left()) addGlyphColumn(l, x, innerY, rows, "│");
  if (frame.right()) addGlyphColumn(l, room.x + room.contentCells, innerY, rows, "│");
  return {x, y, room.contentCells + frame.horizontalFrameSize(), rows + frame.verticalFrameSize()};
}

}  // namespace browser
