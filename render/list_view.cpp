// The list viewport. A frame costs what its visible rows cost: the rows are
// styled and marked only for the window that drawing would show, and the
// viewport receives just that window.

#include "render/list_view.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/loader.hpp"
#include "render/palette.hpp"

namespace render {

std::string emptyCatalogueRow() {
  return palette().mutedColorStyle.render(std::string("  No recipes found in ") +
                                          catalogue::kRecipeDirectory);
}

std::string listRow(const browser::model& m, std::size_t j) {
  const Palette& p = palette();
  const browser::recipe& r = browser::currentRecipes(m)[j];
  const bool highlighted = m.selectedRecipe >= 0 && static_cast<std::size_t>(m.selectedRecipe) == j;
  return highlighted ? p.selectedItemStyle.render("▶ " + r.name)
                     : p.itemStyle.render("  " + r.name);
}

std::string listView(const browser::model& m) {
  const browser::RecipeList& list = browser::currentRecipes(m);
  const bool noCatalogue = !m.categories || m.categories->empty();
  term::Viewport vp = m.mainViewport;

  // The content always has at least one line: an empty list is one empty row
  // (or the notice when nothing was loaded at all).
  const std::size_t lineCount = std::max<std::size_t>(1, list.size());

  // The offset and lines that setting the whole list would give the drawing.
  // Rows that wrap push later ones below the bottom edge, but never bring in
  // rows past this window, so the window is enough; the drawing's own height
  // cut drops what does not fit.
  const int offset = vp.offsetForContent(lineCount);
  const auto [top, bottom] = vp.drawnLines(lineCount, offset);

  std::vector<std::string> window;
  window.reserve(static_cast<std::size_t>(bottom - top));
  for (int j = top; j < bottom; ++j) {
    if (list.empty())
      window.push_back(noCatalogue ? emptyCatalogueRow() : std::string());
    else
      window.push_back(listRow(m, static_cast<std::size_t>(j)));
  }
  // Keeps a negative offset's effect on the window's end; a valid offset
  // becomes 0, the window's first line.
  vp.yOffset = offset - top;
  // A row over the cut width outside the window would make drawing cut every
  // visible row; cutting a row that already fits leaves it as it is, so
  // leaving that row out changes nothing.
  vp.setLines(std::move(window));
  return vp.view();
}

}  // namespace render
