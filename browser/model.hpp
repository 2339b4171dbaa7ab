#pragma once
// The browser's whole state, handled as a value. The catalogue and the search
// results sit behind shared pointers to immutable data, so copying a model per
// message costs a few pointer copies.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "browser/process_runner.hpp"
#include "browser/recipe_rows.hpp"
#include "catalogue/loader.hpp"
#include "catalogue/recipe.hpp"
#include "catalogue/text_store.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/screen/color_facts.hpp"
#include "term/widgets/text_input.hpp"
#include "term/widgets/viewport.hpp"

namespace browser {

class FinderIndex;
struct FinderResults;
struct Layout;

// The code panel's dry run as the browser last asked for it.
struct DryRunState {
  // Counts the requests: a result carries the one it answers.
  std::uint64_t generation = 0;
  // The recipe the panel's text is asked for; empty when none is.
  std::string recipe;
  bool waiting = false;  // asked for, its result not in yet
  bool slow = false;     // waited long: the running notice stands in the panel
};

struct model {
  // The recipes' names and descriptions, which allRecipes and filteredRecipe
  // view: held for as long as the model holds recipes.
  std::shared_ptr<const catalogue::TextStore> recipeText;
  std::shared_ptr<const std::vector<std::string>> categories;
  // Indexes into allRecipes, so each recipe is held once.
  std::shared_ptr<const std::map<std::string, std::vector<std::uint32_t>>> recipesByCat;
  std::shared_ptr<const RecipeList> allRecipes;
  std::int64_t currentTab = 0;
  std::int64_t selectedRecipe = 0;
  bool showCode = false;
  bool dualView = false;
  bool ready = false;
  // The entry on the list's first row as last drawn; the next frame moves it
  // just far enough to show the highlighted row (listWindow in layout.hpp).
  std::int64_t listTop = 0;
  term::Viewport codeViewport;
  std::int64_t height = 0;
  std::int64_t width = 80;
  std::int64_t actualWidth = 0;
  bool tooSmall = false;
  bool showSearch = false;
  term::TextInput textInput;
  std::string searchQuery;
  std::shared_ptr<const RecipeList> filteredRecipe;
  // While the too-small notice is shown, clicks still act on the zones of the
  // last frame with panels: the state that frame was drawn from.
  std::shared_ptr<const model> lastFullFrame;
  // The recipe that Enter or a click chose, which the program runs once the
  // loop has ended; empty until then.
  std::string chosenRecipe;
  // What the terminal shows of colours, settled once at start-up: the
  // panels' sizes depend on it (the footer's wrap counts the name's attribute
  // bytes), and so does the colour of the dry run's cut notice.
  term::ColorFacts colors;
  // What starts the dry run's `ujust`; without one the code panel runs nothing.
  std::shared_ptr<const ProcessRunner> processRunner;
  DryRunState dryRun;

  // The finder ("/"): its own field in the search row's place, and the
  // recipes its query found. The index of the catalogue's folded texts is
  // made when the finder first opens and shared by every copy after.
  bool showFinder = false;
  term::TextInput finderInput;
  std::shared_ptr<const FinderIndex> finderIndex;
  std::shared_ptr<const FinderResults> finderResults;
  // Recipes run from the browser before, the most recent first.
  std::shared_ptr<const std::vector<std::string>> recentRuns;
  // The keys overlay ("?") stands over the screen.
  bool showKeys = false;

  term::Cmd Init() const;
  // `onScreen`: the layout of the frame on the screen, which clicks are
  // resolved through; without one, the frame drawn from this model (or, while
  // the too-small notice stands, from the last one with panels).
  std::pair<model, term::Cmd> Update(const term::Msg& msg, const Layout* onScreen = nullptr) const;
};

// Builds the initial model from the fixed recipe directory.
model initialModel();
// Same, from a catalogue already loaded (tests, benchmarks); a catalogue passed
// as an rvalue is moved in rather than copied.
model initialModelFrom(catalogue::Catalogue cat);

// The list that the list panel shows and selectedRecipe indexes.
RecipeRows currentRecipes(const model& m);
// The highlighted entry, or nullptr when selectedRecipe names none.
const recipe* highlightedRecipe(const model& m);

// After every message: the list scrolls just far enough to show the
// highlighted row in the frame this model is drawn as. (The code panel
// follows the highlight too; see dry_run_schedule.hpp.)
void scrollViewport(model& m);
// Stores the highlighted name in m.chosenRecipe; returns false (and changes
// nothing) when selectedRecipe names no entry.
bool runRecipe(model& m);

}  // namespace browser
