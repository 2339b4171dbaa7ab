/*
 * Builds the browser's starting state from a catalogue and answers which recipes the list shows,
 * which one is highlighted and which was chosen. The list is worked out from the mode flags on
 * each call, so selectedRecipe is a bare index whose meaning changes with mode, tab and query.
 * highlightedRecipe checks it against that list, and runRecipe records the name found there
 * without starting anything.
 */
#include "browser/model.hpp"

#include <utility>

#include "browser/finder.hpp"

namespace browser {

// Each part moves behind a pointer to const, so later copies of the model share one catalogue.
model initialModelFrom(catalogue::Catalogue cat) {
  model m;
  m.recipeText = std::move(cat.text);
  m.categories = std::make_shared<const std::vector<std::string>>(std::move(cat.categories));
  m.categoryTitles =
      std::make_shared<const std::vector<term::SafeText>>(std::move(cat.categoryTitles));
  m.recipesByCat = std::make_shared<const std::map<std::string, std::vector<std::uint32_t>>>(
      std::move(cat.recipesByCat));
  m.allRecipes = std::make_shared<const RecipeList>(std::move(cat.allRecipes));
  m.filteredRecipe = std::make_shared<const RecipeList>();
  m.textInput.visibleWidth = 75;
  return m;
}

model initialModel() {
  return initialModelFrom(catalogue::loadCatalogue());
}

term::Cmd model::Init() const {
  return term::Cmd::none();
}

RecipeRows currentRecipes(const model& m) {
  // The finder wins when both flags are set, and gives an empty list until it has results.
  if (m.showFinder) {
    if (!m.allRecipes || !m.finderResults || !m.finderResults->order) return {};
    return RecipeRows(*m.allRecipes, *m.finderResults->order);
  }
  if (m.showSearch) {
    if (m.searchQuery.empty()) return m.allRecipes ? RecipeRows(*m.allRecipes) : RecipeRows();
    return m.filteredRecipe ? RecipeRows(*m.filteredRecipe) : RecipeRows();
  }
  // With no category at all there is no list outside the search.
  if (!m.categories || m.currentTab < 0 ||
      m.currentTab >= static_cast<std::int64_t>(m.categories->size()) || !m.recipesByCat ||
      !m.allRecipes)
    return {};
  const auto it = m.recipesByCat->find((*m.categories)[static_cast<std::size_t>(m.currentTab)]);
  return it == m.recipesByCat->end() ? RecipeRows() : RecipeRows(*m.allRecipes, it->second);
}

// The pointer leads into the model's shared lists, so use it only while they are held.
const recipe* highlightedRecipe(const model& m) {
  const RecipeRows list = currentRecipes(m);
  if (m.selectedRecipe < 0 || m.selectedRecipe >= static_cast<std::int64_t>(list.size()))
    return nullptr;
  return &list[static_cast<std::size_t>(m.selectedRecipe)];
}

bool frameFits(const model& m, std::int64_t width, std::int64_t height) {
  return width >= m.panelWidth && height >= kMinFrameRows;
}

bool runRecipe(model& m) {
  const recipe* r = highlightedRecipe(m);
  if (!r) return false;
  // An owning copy: the program runs it once the loop has ended, apart from
  // the catalogue's text.
  m.chosenRecipe = r->name;
  return true;
}

}  // namespace browser
