/*
 * Remembers a browser position by category and recipe name, and finds it again in a model whose
 * recipes may have been reread. Names are kept because indexes can shift between readings;
 * returnTo turns them back into a tab and a row.
 */
#include "app/return_place.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace app {
namespace {

// The recipe's row in the category's list.
std::optional<std::int64_t> rowIn(const browser::model& m, const std::string& category,
                                  const std::string& recipe) {
  const auto list = m.recipesByCat->find(category);
  if (list == m.recipesByCat->end()) return std::nullopt;
  // The list holds indexes into allRecipes, but the result is the position within the list: for a
  // list {4, 7} and a match at allRecipes[7], it is 1.
  for (std::size_t row = 0; row < list->second.size(); ++row)
    if ((*m.allRecipes)[list->second[row]].name == recipe) return static_cast<std::int64_t>(row);
  return std::nullopt;
}

std::optional<std::int64_t> tabOf(const browser::model& m, const std::string& category) {
  const auto found = std::find(m.categories->begin(), m.categories->end(), category);
  if (found == m.categories->end()) return std::nullopt;
  return found - m.categories->begin();
}

}  // namespace

ReturnPlace placeOf(const browser::model& m) {
  ReturnPlace place;
  if (m.categories && m.currentTab >= 0 &&
      m.currentTab < static_cast<std::int64_t>(m.categories->size()))
    place.category = (*m.categories)[static_cast<std::size_t>(m.currentTab)];
  place.recipe = m.chosenRecipe;
  return place;
}

void returnTo(browser::model& m, const ReturnPlace& place) {
  // Reset before the null check, so the early return and the fallback below both leave row 0
  // selected.
  m.currentTab = 0;
  m.selectedRecipe = 0;
  if (!m.categories || !m.recipesByCat || !m.allRecipes) return;
  // A recipe chosen from the search results may stand in another category
  // than the one shown behind them.
  std::vector<std::string> tried = {place.category};
  // The remembered category goes first, so it wins over an earlier tab that also lists the recipe.
  tried.insert(tried.end(), m.categories->begin(), m.categories->end());
  for (const std::string& category : tried) {
    const std::optional<std::int64_t> tab = tabOf(m, category);
    const std::optional<std::int64_t> row = rowIn(m, category, place.recipe);
    if (tab && row) {
      m.currentTab = *tab;
      m.selectedRecipe = *row;
      return;
    }
  }
  if (const std::optional<std::int64_t> tab = tabOf(m, place.category)) m.currentTab = *tab;
}

}  // namespace app
