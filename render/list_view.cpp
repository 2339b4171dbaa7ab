// The list viewport. A frame costs what its visible rows cost: only the rows
// of the window that the viewport shows are drawn.

#include "render/list_view.hpp"

#include <algorithm>
#include <string>

#include "catalogue/loader.hpp"
#include "term/text/shown_text.hpp"
#include "term/text/text_lines.hpp"
#include "term/text/width.hpp"
#include "term/text/word_wrap.hpp"

namespace render {
namespace {

constexpr std::string_view kHighlight = "▶ ";
constexpr std::string_view kPlain = "  ";

// One entry's text from frame row y on, wrapped at the viewport's width when
// wider (cut first at the terminal's width when any visible row is wider than
// that); returns the rows drawn, at most `rows`.
int drawRow(term::Canvas& c, int x, int y, int rows, std::string_view prefix, std::string_view name,
            int contentCells, bool cut, int cutCells, const term::Pen& pen) {
  constexpr int kPrefixCells = 2;
  if (!cut && term::shownAsIs(name) &&
      kPrefixCells + static_cast<int>(name.size()) <= contentCells) {
    c.print(c.print(x, y, prefix, pen), y, name, pen);
    return 1;
  }
  std::string text = term::shownText(std::string(prefix) + std::string(name));
  if (cut) text = term::cutToWidth(text, cutCells);
  if (term::displayWidth(text) > contentCells) text = term::wordWrap(text, contentCells);
  int drawn = 0;
  for (std::string_view line : term::splitLines(text)) {
    if (drawn == rows) break;
    c.print(x, y + drawn, line, pen);
    ++drawn;
  }
  return drawn;
}

}  // namespace

int drawList(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y) {
  const browser::RecipeRows list = browser::currentRecipes(m);
  const term::Viewport& vp = m.mainViewport;
  const term::Style& frame = vp.frameStyle;
  const int frameCells = frame.width > 0 && frame.width < vp.width ? frame.width : vp.width;
  const int contentCells = std::max(0, frameCells - frame.horizontalFrameSize());
  const int rows = std::max(1, vp.height - frame.verticalFrameSize());
  const int innerX = x + (frame.left() ? 1 : 0);
  const int innerY = y + (frame.top() ? 1 : 0);

  // The content always has at least one line: an empty list is one empty row
  // (or the notice when nothing was loaded at all).
  const std::size_t lineCount = std::max<std::size_t>(1, list.size());
  const auto [top, bottom] = vp.drawnLines(lineCount, vp.offsetForContent(lineCount));
  if (list.empty()) {
    if (!m.categories || m.categories->empty())
      c.print(c.print(innerX, innerY, "  No recipes found in ", p.item), innerY,
              catalogue::kRecipeDirectory, p.item);
  } else {
    // Rows are cut when any of those drawn is wider than the terminal.
    const int cutCells = vp.width - frame.horizontalFrameSize();
    bool cut = false;
    for (int j = top; j < bottom && cutCells != 0 && !cut; ++j) {
      const std::string_view name = list[static_cast<std::size_t>(j)].name;
      const int cells =
          term::shownAsIs(name) ? static_cast<int>(name.size()) : term::displayWidth(name);
      cut = 2 + cells > cutCells;
    }
    int row = 0;
    for (int j = top; j < bottom && row < rows; ++j) {
      const bool highlighted = m.selectedRecipe == j;
      row += drawRow(c, innerX, innerY + row, rows - row, highlighted ? kHighlight : kPlain,
                     list[static_cast<std::size_t>(j)].name, contentCells, cut, cutCells,
                     highlighted ? p.selectedName : p.item);
    }
  }
  frame.drawBorder(c, x, y, contentCells, rows);
  return rows + frame.verticalFrameSize();
}

}  // namespace render
