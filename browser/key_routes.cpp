#include "browser/key_routes.hpp"

#include <algorithm>
#include <cstdint>

#include "browser/finder_step.hpp"
#include "browser/update.hpp"

namespace browser {
namespace {

// The new position for `key` from `at`, in [0, last].
std::int64_t moved(std::string_view key, std::int64_t at, std::int64_t page, std::int64_t last) {
  std::int64_t to = at;
  if (key == "pgup") to = at - page;
  if (key == "pgdown") to = at + page;
  if (key == "home") to = 0;
  if (key == "end") to = last;
  return std::clamp<std::int64_t>(to, 0, std::max<std::int64_t>(0, last));
}

int rowsInside(const term::Viewport& v) {
  return std::max(1, v.height);
}

}  // namespace

bool isPageKey(std::string_view key) {
  return key == "pgup" || key == "pgdown" || key == "home" || key == "end";
}

void pageMove(model& m, std::string_view key) {
  if (m.showCode) {
    term::Viewport& v = m.codeViewport;
    v.setYOffset(static_cast<int>(moved(key, v.yOffset, rowsInside(v), v.maxYOffset())));
    return;
  }
  if (!listPanelVisible(m)) return;
  const auto count = static_cast<std::int64_t>(currentRecipes(m).size());
  if (count == 0) return;
  // The list's rows as the frame lays them out; the frame then shows the
  // highlighted row.
  m.selectedRecipe = moved(key, m.selectedRecipe, std::max(1, m.listRows), count - 1);
}

std::optional<term::Cmd> routeKey(model& m, const term::KeyMsg& key) {
  const std::string& k = key.text;
  if (m.showKeys) {
    m.showKeys = false;  // any key closes it, and does nothing else
    return term::Cmd::none();
  }
  if (m.showFinder) return finderKey(m, key);
  const bool typing = m.showSearch && m.textInput.focused;
  if (!typing && k == "?") {
    m.showKeys = true;
    return term::Cmd::none();
  }
  if (!typing && k == "/" && listPanelVisible(m)) return openFinder(m);
  // Home and End in the search field move its cursor.
  if (isPageKey(k) && !(typing && (k == "home" || k == "end"))) {
    pageMove(m, k);
    return term::Cmd::none();
  }
  return std::nullopt;
}

bool overlayTakesMouse(model& m, const term::MouseMsg& mouse) {
  if (!m.showKeys) return false;
  if (mouse.button == term::MouseButton::Left && mouse.action == term::MouseAction::Release)
    m.showKeys = false;
  return true;
}

}  // namespace browser
