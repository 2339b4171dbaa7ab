#include "render/layout.hpp"

#include <algorithm>
#include <string>

#include "render/panel_text.hpp"
#include "render/place_argument_form.hpp"
#include "render/place_panels.hpp"
#include "render/place_runs.hpp"

namespace render {
namespace {

bool browserPanelShown(const model& m) {
  return !m.showCode || m.dualView;
}

}  // namespace

std::optional<Zone> Layout::recipeZone(std::int64_t j) const {
  for (const ListRow& r : listRows)
    if (r.entry == j) return r.zone;
  return std::nullopt;
}

browser::MouseTarget Layout::targetAt(int x, int y) const {
  const auto in = [&](const std::optional<Zone>& z) { return z && z->contains(x, y); };
  using Control = browser::MouseTarget::Control;
  browser::MouseTarget t;
  t.searchField = in(textInput);
  t.list = in(mainViewport);
  t.codeText = in(codeViewport);
  if (in(leftTab)) {
    t.control = Control::LeftTab;
  } else if (in(rightTab)) {
    t.control = Control::RightTab;
  } else if (in(backButton)) {
    t.control = Control::BackButton;
  } else {
    for (const ListRow& r : listRows) {
      if (!r.zone.contains(x, y)) continue;
      t.control = Control::Entry;
      t.entry = r.entry;
      break;
    }
  }
  return t;
}

std::string_view Layout::keep(std::string text) {
  return kept_.emplace_front(std::move(text));
}

ListWindow listWindow(const model& m) {
  if (!m.ready || m.tooSmall || !browserPanelShown(m)) return {m.listTop, 0};
  const int height = static_cast<int>(m.height);
  // The footer takes what it needs as long as the list keeps its fewest rows.
  const int rows = height - kHeaderRows - footerRows(m, height - kHeaderRows - kMinListRows);
  const auto count = static_cast<std::int64_t>(currentRecipes(m).size());
  std::int64_t first = std::max<std::int64_t>(0, m.listTop);
  // A list that shrank under its first row shows its last page.
  if (first > std::max<std::int64_t>(0, count - 1)) first = std::max<std::int64_t>(0, count - rows);
  const std::int64_t highlighted = m.selectedRecipe;
  if (highlighted >= 0 && highlighted < count) {
    if (highlighted < first) {
      first = highlighted;
    } else if (highlighted >= first + rows) {
      first = highlighted - rows + 1;
    }
  }
  return {first, rows};
}

void fitToFrame(model& m) {
  const ListWindow window = listWindow(m);
  m.listRows = window.rows;
  // Where no list is drawn (the code panel alone, the too-small notice) it
  // stays where it was.
  if (window.rows > 0) m.listTop = window.first;
  if (!m.ready) return;
  const CodeWindow code = codeWindow(static_cast<int>(m.height));
  m.codeViewport.width = code.cells;
  m.codeViewport.height = code.rows;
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
    l.cells = 17;
    return l;
  }
  l.panels = true;
  const int height = static_cast<int>(m.height);
  const bool browserShown = browserPanelShown(m);
  const bool codeShown = m.showCode;
  l.window = listWindow(m);
  // Room for the runs of the panels and of the list's rows.
  const auto listRows = static_cast<std::size_t>(std::max(0, l.window.rows));
  l.runs.reserve(listRows * 2 + 160);
  l.listRows.reserve(listRows);

  if (browserShown) {
    // Header, list and footer stack to the terminal's height.
    l.header = placeHeader(m, l, 0, 0);
    l.list = placeList(m, l, 0, l.header->height, l.window);
    const int footerTop = l.header->height + l.list->height;
    l.footer = placeFooter(m, l, 0, footerTop, height - footerTop);
    // The argument form stands over the list and the footer.
    if (m.argumentForm)
      placeArgumentForm(m, l, {0, l.list->y, kPanelCells, l.list->height + l.footer->height});
  }
  // The code panel stands right of the browser panel.
  const int codeX = browserShown && codeShown ? kPanelCells : 0;
  if (codeShown) placeCodePanel(m, l, codeX, 0, height);
  l.rows = height;
  l.cells = codeShown ? codeX + kCodePanelCells : kPanelCells;
  return l;
}

}  // namespace render
