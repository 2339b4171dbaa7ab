#pragma once
// The browser's whole state, handled as a value. The catalogue and the search
// results sit behind shared pointers to immutable data, so copying a model per
// message costs a few pointer copies.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/argument_form.hpp"
#include "browser/mouse_target.hpp"
#include "browser/process_runner.hpp"
#include "browser/recipe_rows.hpp"
#include "catalogue/loader.hpp"
#include "catalogue/recipe.hpp"
#include "catalogue/text_store.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/screen/cell.hpp"
#include "term/screen/color_facts.hpp"
#include "term/text/safe_text.hpp"
#include "term/widgets/text_input.hpp"
#include "term/widgets/viewport.hpp"

namespace browser {

class FinderIndex;
struct FinderResults;

// The code panel's dry run as the browser last asked for it.
struct DryRunState {
  // Counts the requests: a result carries the one it answers.
  std::uint64_t generation = 0;
  // The recipe the panel's text is asked for; empty when none is.
  std::string recipe;
  bool confirm = false;  // the recipe asks before it runs
  bool waiting = false;  // asked for, its result not in yet
  bool slow = false;     // waited long: the running notice stands in the panel
};

struct model {
  // The recipes' names and descriptions, which allRecipes and filteredRecipe
  // view: held for as long as the model holds recipes.
  std::shared_ptr<const catalogue::TextStore> recipeText;
  std::shared_ptr<const std::vector<std::string>> categories;
  // categories[i] as it is shown, a view into recipeText.
  std::shared_ptr<const std::vector<term::SafeText>> categoryTitles;
  // Indexes into allRecipes, so each recipe is held once.
  std::shared_ptr<const std::map<std::string, std::vector<std::uint32_t>>> recipesByCat;
  std::shared_ptr<const RecipeList> allRecipes;
  std::int64_t currentTab = 0;
  std::int64_t selectedRecipe = 0;
  bool showCode = false;
  bool dualView = false;
  bool ready = false;
  // The list's window in the frame of this model, as the drawing side works
  // it out after every message: the entry on its first row, moved just far
  // enough to show the highlighted row, and its rows (0 where no list shows),
  // by which the paging keys move.
  std::int64_t listTop = 0;
  int listRows = 0;
  // The dry run's window; its size is the code panel's text, which the
  // drawing side sets with the list's window.
  term::Viewport codeViewport;
  std::int64_t height = 0;
  // The browser panel's width in cells, whatever the terminal's; the code
  // panel is as wide, and the two stand side by side from twice that.
  std::int64_t panelWidth = 80;
  std::int64_t actualWidth = 0;
  bool tooSmall = false;
  bool showSearch = false;
  term::TextInput textInput;
  std::string searchQuery;
  std::shared_ptr<const RecipeList> filteredRecipe;
  // While the too-small notice is shown, clicks still act on the last frame
  // with panels: the state that frame was drawn from, for the drawing side
  // to find what was under the mouse when it has not kept that frame.
  std::shared_ptr<const model> lastFullFrame;
  // The recipe that Enter or a click chose, which the program runs once the
  // loop has ended; empty until then.
  std::string chosenRecipe;
  // The arguments the argument form gave it, passed after its name.
  std::vector<std::string> chosenArguments;
  // The argument form over the list, while it is open.
  std::optional<ArgumentForm> argumentForm;
  // What the terminal shows of colours, settled once at start-up: the
  // panels' sizes depend on it (the footer's wrap counts the name's attribute
  // bytes), and the drawing side's pens are made from it.
  term::ColorFacts colors;
  // The pen of the line that says a dry run's output was cut, which the
  // drawing side chooses; the line is made on the worker with the text.
  term::Pen cutNoticePen;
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
  // `target`: for a mouse message, what the frame on the screen shows under
  // it (nothing when not given).
  std::pair<model, term::Cmd> Update(const term::Msg& msg, const MouseTarget& target = {}) const;
};

// The smallest terminal the panels are shown in: a panel's width and this
// many rows; on a smaller one a notice asks for more (model.tooSmall).
inline constexpr int kMinFrameRows = 20;
bool frameFits(const model& m, std::int64_t width, std::int64_t height);

// Builds the initial model from the fixed recipe directory.
model initialModel();
// Same, from a catalogue already loaded (tests, benchmarks); a catalogue passed
// as an rvalue is moved in rather than copied.
model initialModelFrom(catalogue::Catalogue cat);

// The list that the list panel shows and selectedRecipe indexes.
RecipeRows currentRecipes(const model& m);
// The highlighted entry, or nullptr when selectedRecipe names none.
const recipe* highlightedRecipe(const model& m);

// Stores the highlighted name in m.chosenRecipe; returns false (and changes
// nothing) when selectedRecipe names no entry.
bool runRecipe(model& m);

}  // namespace browser
