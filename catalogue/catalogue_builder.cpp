#include "catalogue/catalogue_builder.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace catalogue {
namespace {

// Room for this many recipes from the start (80 KiB), so that a large
// catalogue (the 2,000 recipes of the start-up benchmark) is read without the
// list growing: pages never written cost nothing, where each growth would copy
// the list into fresh pages and leave the outgrown copy behind in the heap,
// private to the process for the whole run. A catalogue larger still leaves
// this first list there once, then grows above malloc's threshold for mapping
// memory of its own, its later copies given back.
constexpr std::size_t kInitialRecipeRoom = 2048;

// Moves the recipes so that the one at `order[at]` ends up at `at`, along the
// permutation's cycles: in place, where a sorted copy would take as much
// memory again (fresh pages, each a fault) for the same list.
void putInOrder(std::vector<recipe>& all, const std::vector<std::uint32_t>& order) {
  std::vector<char> placed(all.size(), 0);
  for (std::size_t start = 0; start < all.size(); ++start) {
    if (placed[start]) continue;
    recipe held = std::move(all[start]);
    for (std::size_t at = start;;) {
      placed[at] = 1;
      const std::size_t from = order[at];
      if (from == start) {
        all[at] = std::move(held);
        break;
      }
      all[at] = std::move(all[from]);
      at = from;
    }
  }
}

}  // namespace

CatalogueBuilder::CatalogueBuilder() : text_(std::make_shared<TextStore>()) {
  catalogue_.text = text_;
  catalogue_.allRecipes.reserve(kInitialRecipeRoom);
  categoryOf_.reserve(kInitialRecipeRoom);
}

void CatalogueBuilder::add(std::string_view category, std::string_view name,
                           std::string_view description) {
  // Recipes come in runs of one category: its index is looked up again only
  // when the category changes.
  if (categoryOf_.empty() || category != lastCategory_) {
    auto slot = categoryIndex_.find(category);
    if (slot == categoryIndex_.end()) {
      const auto next = static_cast<std::uint32_t>(catalogue_.categories.size());
      slot = categoryIndex_.emplace(std::string(category), next).first;
      catalogue_.categories.emplace_back(category);
    }
    lastCategory_ = category;
    lastIndex_ = slot->second;
  }
  categoryOf_.push_back(lastIndex_);
  catalogue_.allRecipes.push_back({text_->add(name), text_->add(description), 0});
}

Catalogue CatalogueBuilder::finish() && {
  std::vector<recipe>& all = catalogue_.allRecipes;
  // The name order as a permutation, so that each recipe's place in the
  // sorted list is known when the category lists are filled.
  std::vector<std::uint32_t> byName(all.size());
  std::iota(byName.begin(), byName.end(), 0u);
  const auto nameLess = [&all](std::uint32_t a, std::uint32_t b) {
    return all[a].name < all[b].name;
  };
  // Recipe files often list their recipes in name order already; one pass
  // finds that out, where the sort would still compare n log n times.
  if (!std::is_sorted(byName.begin(), byName.end(), nameLess)) {
    std::stable_sort(byName.begin(), byName.end(), nameLess);
    putInOrder(all, byName);
  }
  // Where each recipe went.
  std::vector<std::uint32_t> sortedIndex(all.size());
  for (std::size_t at = 0; at < byName.size(); ++at)
    sortedIndex[byName[at]] = static_cast<std::uint32_t>(at);

  // Each category's list is made at its final size, in one allocation: grown
  // entry by entry it would leave its outgrown copies behind in the heap.
  std::vector<std::size_t> counts(catalogue_.categories.size());
  for (const std::uint32_t index : categoryOf_) ++counts[index];
  std::vector<std::vector<std::uint32_t>*> lists;
  lists.reserve(catalogue_.categories.size());
  for (std::size_t i = 0; i < catalogue_.categories.size(); ++i) {
    std::vector<std::uint32_t>& list = catalogue_.recipesByCat[catalogue_.categories[i]];
    list.reserve(counts[i]);
    lists.push_back(&list);
  }
  for (std::size_t k = 0; k < categoryOf_.size(); ++k)
    lists[categoryOf_[k]]->push_back(sortedIndex[k]);

  std::sort(catalogue_.categories.begin(), catalogue_.categories.end());
  return std::move(catalogue_);
}

}  // namespace catalogue
