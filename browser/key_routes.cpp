#include "browser/key_routes.hpp"

#include "browser/finder_step.hpp"
#include "browser/page_keys.hpp"
#include "browser/update.hpp"

namespace browser {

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
