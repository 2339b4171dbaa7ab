#include "browser/page_keys.hpp"

#include <algorithm>
#include <cstdint>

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

}  // namespace browser
