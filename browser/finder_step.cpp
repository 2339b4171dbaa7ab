/*
 * Runs the finder while it is open, from opening and typing to closing. Keys come in through
 * finderKey and other messages through finderStep; both hand input to the text field and then call
 * refind, which searches only if the text differs from the query of the current results. Results
 * are immutable and shared, each linked to the one it narrowed.
 */
#include "browser/finder_step.hpp"

#include <memory>
#include <string>

#include "browser/finder.hpp"
#include "browser/key_routes.hpp"
#include "browser/update.hpp"

namespace browser {
namespace {

using term::Cmd;

// Finds again when the field's text changed; the highlight goes to the best.
void refind(model& m) {
  std::string text = m.finderInput.text();
  // Without this, a message that leaves the text alone, such as a cursor blink, would send the
  // highlight back to the top.
  if (m.finderResults && m.finderResults->query == text) return;
  m.selectedRecipe = 0;
  // Back to a query typed before this one (Backspace): its results again.
  for (std::shared_ptr<const FinderResults> r = m.finderResults; r; r = r->narrowed) {
    if (r->query == text) {
      m.finderResults = std::move(r);
      return;
    }
  }
  // The previous results may be for an unrelated query; findRecipes checks that itself and then
  // looks at the whole list.
  FinderResults found = findRecipes(*m.finderIndex, *m.allRecipes, text, m.finderResults.get());
  if (m.finderResults && text.starts_with(m.finderResults->query) &&
      m.finderResults->kept < FinderResults::kMaxResultsKept) {
    // Must come after the search, which reads the old results, and before the move below, which
    // empties the pointer. At 32 kept, the new results start with nothing behind them.
    found.kept = m.finderResults->kept + 1;
    found.narrowed = std::move(m.finderResults);
  }
  m.finderResults = std::make_shared<const FinderResults>(std::move(found));
}

}  // namespace

Cmd openFinder(model& m) {
  if (!m.allRecipes) return Cmd::none();
  if (!m.finderIndex) {
    static const std::vector<std::string> none;
    static const std::map<std::string, std::vector<std::uint32_t>> noCategories;
    m.finderIndex = std::make_shared<const FinderIndex>(
        *m.allRecipes, m.categories ? *m.categories : none,
        m.recipesByCat ? *m.recipesByCat : noCategories, m.recentRuns ? *m.recentRuns : none);
  }
  m.showSearch = false;
  Cmd searchBlur = m.textInput.blur();
  m.showFinder = true;
  m.finderInput.prompt = kFinderPrompt;
  m.finderInput.visibleWidth = kFinderTextCells;
  m.finderInput.value.clear();
  m.finderInput.pos = 0;
  m.finderInput.windowStart = 0;
  m.finderInput.windowEnd = 0;
  Cmd blink = m.finderInput.focus();
  // Closing leaves the last results in the model. If their query was empty too, refind would
  // return early and not reset the highlight.
  m.finderResults.reset();
  refind(m);
  return Cmd::batch({std::move(searchBlur), std::move(blink)});
}

Cmd closeFinder(model& m) {
  m.showFinder = false;
  m.selectedRecipe = 0;
  return m.finderInput.blur();
}

Cmd finderKey(model& m, const term::KeyMsg& key) {
  const std::string& k = key.text;
  if (k == "ctrl+c") return Cmd::quit();
  if (k == "enter") return runRecipe(m) ? Cmd::quit() : Cmd::none();
  if (k == "esc") return closeFinder(m);
  if (k == "up" || k == "down") {
    changeRecipeScroll(m, k == "up" ? Direction::Up : Direction::Down);
  } else if (isPageKey(k)) {
    // Home and End are taken here, so they never move the field's cursor.
    pageMove(m, k);
  } else {
    Cmd cmd = m.finderInput.update(key);
    refind(m);
    return cmd;
  }
  return Cmd::none();
}

Cmd finderStep(model& m, const term::Msg& msg) {
  // Keys are left to finderKey; passing them on here as well would enter them twice.
  if (!m.showFinder || std::holds_alternative<term::KeyMsg>(msg)) return Cmd::none();
  Cmd cmd = m.finderInput.update(msg);
  refind(m);
  return cmd;
}

}  // namespace browser
