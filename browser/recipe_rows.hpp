#pragma once
// The rows of the list panel: a whole list of recipes, or the recipes of one
// category picked out of the catalogue by index, so that no recipe is held
// twice. A small value; it reads the lists it was made from, which the model
// keeps alive.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/recipe.hpp"

namespace browser {

using catalogue::recipe;
using RecipeList = std::vector<recipe>;

class RecipeRows {
 public:
  RecipeRows() = default;
  explicit RecipeRows(const RecipeList& list) : recipes_(list.data()), size_(list.size()) {}
  RecipeRows(const RecipeList& all, const std::vector<std::uint32_t>& picked)
      : recipes_(all.data()), picked_(picked.data()), size_(picked.size()) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const recipe& operator[](std::size_t row) const {
    return recipes_[picked_ != nullptr ? picked_[row] : row];
  }

 private:
  const recipe* recipes_ = nullptr;
  const std::uint32_t* picked_ = nullptr;  // null: the rows are the list itself
  std::size_t size_ = 0;
};

}  // namespace browser
