// The browser panel's header and footer and the code panel's title.

#include "render/panels.hpp"

#include <algorithm>
#include <string>

#include "render/palette.hpp"
#include "term/screen/style.hpp"

namespace render {
namespace {

constexpr const char* kTitle = "Available ujust recipes";

constexpr const char* kHelpBrowse = "← → Change Category | ↑ ↓ Navigate Recipes";
constexpr const char* kHelpSearch = "↑ ↓ Navigate Recipes";
constexpr const char* kKeys = "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit";
constexpr const char* kKeysFocused =
    "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Unfocus Search";

// The category at index i, or the empty text when i names none (before the
// first tab, after the last, or with no category at all).
std::string categoryAt(const browser::model& m, std::int64_t i) {
  if (!m.categories || i < 0 || i >= static_cast<std::int64_t>(m.categories->size())) return {};
  return (*m.categories)[static_cast<std::size_t>(i)];
}

std::string tabRow(const browser::model& m) {
  const Palette& p = palette();
  const std::string prev = categoryAt(m, m.currentTab - 1);
  const std::string cur = categoryAt(m, m.currentTab);
  const std::string next = categoryAt(m, m.currentTab + 1);

  // Both arrows are drawn even without a neighbour, so the clickable cells
  // never move.
  const std::string left = p.arrowStyle.render("← ") + p.neighbourTabStyle.render(prev);
  const std::string middle = p.tabStyle.render(p.activeTabStyle.render(cur));
  const std::string right = p.neighbourTabStyle.render(next) + p.arrowStyle.render(" →");
  return p.sideBorderStyle.render(left + middle + right);
}

std::string searchRow(const browser::model& m) {
  const bool attributes = term::colorProfile() != term::ColorProfile::NoColor;
  return palette().sideBorderStyle.render(m.textInput.view(attributes));
}

std::string helpLine(const browser::model& m, const char* text) {
  return palette().helpStyle.render(renderTextBlockCustom(m, text, 2, 0.5));
}

}  // namespace

std::string titleRow(const browser::model& m, std::string_view title) {
  const std::string box = palette().titleStyle.render(title);
  const int ruleCells = std::max(0, static_cast<int>(m.width) - term::width(box) - 2);
  std::string rule;
  for (int i = 0; i < ruleCells; ++i) rule += "─";
  return term::joinHorizontal(0.5, {"\n┌\n│", box, rule, "\n┐\n│"});
}

std::string headerView(const browser::model& m) {
  const bool focused = m.showSearch && m.textInput.focused;
  std::string out = titleRow(m, kTitle);
  out += '\n';
  out += m.showSearch ? searchRow(m) : tabRow(m);
  out += '\n';
  out += divider(m);
  out += '\n';
  out += helpLine(m, m.showSearch ? kHelpSearch : kHelpBrowse);
  out += '\n';
  out += helpLine(m, focused ? kKeysFocused : kKeys);
  out += '\n';
  out += divider(m);
  return out;
}

std::string footerView(const browser::model& m) {
  const Palette& p = palette();
  const browser::recipe* r = browser::highlightedRecipe(m);
  const std::string name = r ? r->name : std::string();
  const std::string description = r ? r->description : std::string();

  const std::string top =
      renderTextBlockCustom(m, "Selected: " + p.selectedNameStyle.render(name), 4, 0);
  const std::string d =
      description.empty() ? std::string() : renderTextBlockCustom(m, description, 4, 0);
  return divider(m) + "\n" + p.footerStyle.render(top + "\n\n" + d);
}

std::string codeHeaderView(const browser::model& m) {
  const browser::recipe* r = browser::highlightedRecipe(m);
  const std::string name = r ? r->name : std::string();
  if (m.dualView) return titleRow(m, name);
  return titleRow(m, "← " + name);
}

}  // namespace render
