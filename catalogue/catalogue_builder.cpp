#include "catalogue/catalogue_builder.hpp"

#include <algorithm>
#include <iterator>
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

// Depth of each file: the depth at which the depth-first reading from a
// stack first reaches it. A file reached again (a second import of it, or an
// import that closes a cycle) is not read again.
std::vector<std::uint32_t> readingDepths(const ImportGraph& graph) {
  std::vector<std::uint32_t> depth(graph.imports.size(), UINT32_MAX);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // file, depth
  for (const std::uint32_t file : graph.rootImports)
    if (file != kNoFile) stack.emplace_back(file, 1);
  while (!stack.empty()) {
    const auto [file, at] = stack.back();
    stack.pop_back();
    if (depth[file] != UINT32_MAX) continue;
    depth[file] = at;
    for (const std::uint32_t child : graph.imports[file])
      if (child != kNoFile && depth[child] == UINT32_MAX) stack.emplace_back(child, at + 1);
  }
  return depth;
}

// Position of each file in the second walk, in which a file is taken once,
// marked when its import is first met.
std::vector<std::uint32_t> walkOrder(const ImportGraph& graph) {
  std::vector<std::uint32_t> order(graph.imports.size(), 0);
  std::vector<char> met(graph.imports.size(), 0);
  std::vector<std::uint32_t> stack;
  const auto meet = [&](const std::vector<std::uint32_t>& imports) {
    for (const std::uint32_t child : imports) {
      if (child == kNoFile || met[child]) continue;
      met[child] = 1;
      stack.push_back(child);
    }
  };
  meet(graph.rootImports);
  std::uint32_t next = 0;
  while (!stack.empty()) {
    const std::uint32_t file = stack.back();
    stack.pop_back();
    order[file] = next++;
    meet(graph.imports[file]);
  }
  return order;
}

}  // namespace

std::vector<std::uint32_t> definitionPrecedence(const ImportGraph& graph) {
  const std::vector<std::uint32_t> depth = readingDepths(graph);
  const std::vector<std::uint32_t> order = walkOrder(graph);
  std::vector<std::uint32_t> files(graph.imports.size());
  std::iota(files.begin(), files.end(), 0u);
  std::sort(files.begin(), files.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (depth[a] != depth[b]) return depth[a] < depth[b];
    return order[a] > order[b];
  });
  std::vector<std::uint32_t> rank(files.size());
  for (std::size_t at = 0; at < files.size(); ++at)
    rank[files[at]] = static_cast<std::uint32_t>(at);
  return rank;
}

CatalogueBuilder::CatalogueBuilder() : text_(std::make_shared<TextStore>()) {
  catalogue_.text = text_;
  catalogue_.allRecipes.reserve(kInitialRecipeRoom);
  categoryOf_.reserve(kInitialRecipeRoom);
}

std::uint32_t CatalogueBuilder::fileOf(std::uint32_t recipe) const {
  const auto after = std::upper_bound(
      fileStarts_.begin(), fileStarts_.end(), recipe,
      [](std::uint32_t r, const FileStart& start) { return r < start.firstRecipe; });
  return after == fileStarts_.begin() ? 0 : std::prev(after)->file;
}

void CatalogueBuilder::add(std::string_view category, std::string_view name,
                           std::string_view description, std::span<const Parameter> parameters,
                           bool confirm) {
  // Recipes come in runs of one category: its index is looked up again only
  // when the category changes.
  if (!haveLastCategory_ || category != lastCategory_) {
    auto slot = categoryIndex_.find(category);
    if (slot == categoryIndex_.end()) {
      const auto next = static_cast<std::uint32_t>(catalogue_.categories.size());
      slot = categoryIndex_.emplace(std::string(category), next).first;
      catalogue_.categories.emplace_back(category);
    }
    lastCategory_ = category;
    lastIndex_ = slot->second;
    haveLastCategory_ = true;
  }
  categoryOf_.push_back(lastIndex_);
  std::span<const Parameter> kept;
  if (!parameters.empty()) {
    std::vector<Parameter> copies;
    copies.reserve(parameters.size());
    for (const Parameter& p : parameters) {
      Parameter& copy = copies.emplace_back(p);
      copy.name = text_->add(p.name);
      copy.defaultText = text_->add(p.defaultText);
      copy.defaultValue = text_->add(p.defaultValue);
      copy.shownDefault = text_->addCleaned(p.defaultText);
      copy.shownChoices.clear();
      copy.shownChoices.reserve(copy.choices.size());
      for (std::string_view& choice : copy.choices) {
        choice = text_->add(choice);
        copy.shownChoices.push_back(text_->addCleaned(choice));
      }
    }
    kept = text_->add(std::move(copies));
  }
  catalogue_.allRecipes.push_back({.name = text_->add(name),
                                   .description = text_->addCleaned(description),
                                   .similarity = 0,
                                   .firstParameter = kept.data(),
                                   .parameterCount = static_cast<std::uint32_t>(kept.size()),
                                   .confirm = confirm});
}

void CatalogueBuilder::addAlias(std::string_view name, std::string_view target) {
  aliases_.push_back({std::string(target), std::string(name)});
}

void CatalogueBuilder::attachAliases() {
  // `just` refuses a file set that names one alias twice; whatever it is
  // given, each alias is kept once.
  std::sort(aliases_.begin(), aliases_.end());
  aliases_.erase(std::unique(aliases_.begin(), aliases_.end()), aliases_.end());
  std::vector<recipe>& all = catalogue_.allRecipes;
  std::string joined;
  for (std::size_t at = 0; at < aliases_.size();) {
    const std::string& target = aliases_[at].target;
    joined.clear();
    for (; at < aliases_.size() && aliases_[at].target == target; ++at)
      joined.append(aliases_[at].name).push_back(' ');
    const auto r =
        std::lower_bound(all.begin(), all.end(), target,
                         [](const recipe& a, const std::string& n) { return a.name < n; });
    // An alias of a recipe that is not listed is not shown either.
    if (r != all.end() && r->name == target) r->aliases = text_->add(joined);
  }
}

void CatalogueBuilder::addUnlisted(std::string_view name) {
  categoryOf_.push_back(kUnlisted);
  catalogue_.allRecipes.push_back({text_->add(name), {}, 0, {}});
}

Catalogue CatalogueBuilder::finish(std::span<const std::uint32_t> filePrecedence) && {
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
  const bool inNameOrder = std::is_sorted(byName.begin(), byName.end(), nameLess);
  if (!inNameOrder) std::stable_sort(byName.begin(), byName.end(), nameLess);

  // Definitions of one name are neighbours now, in the order they were added.
  const auto precedence = [&](std::uint32_t index) {
    const std::uint32_t file = fileOf(index);
    return file < filePrecedence.size() ? filePrecedence[file] : kUnlisted;
  };
  std::vector<std::uint32_t> kept;  // indexes in name order, when any go
  bool anyGone = false;
  for (std::size_t run = 0; run < byName.size();) {
    std::size_t end = run + 1;
    std::uint32_t best = byName[run];
    for (; end < byName.size() && all[byName[end]].name == all[best].name; ++end) {
      if (precedence(byName[end]) <= precedence(best)) best = byName[end];
    }
    const bool listed = categoryOf_[best] != kUnlisted;
    if ((!listed || end - run > 1) && !anyGone) {
      anyGone = true;
      kept.assign(byName.begin(), byName.begin() + static_cast<std::ptrdiff_t>(run));
    }
    if (anyGone && listed) kept.push_back(best);
    run = end;
  }
  if (anyGone) {
    std::vector<recipe> chosen;
    chosen.reserve(kept.size());
    for (const std::uint32_t index : kept) chosen.push_back(all[index]);
    all.swap(chosen);
  } else {
    if (!inNameOrder) putInOrder(all, byName);
    kept.swap(byName);
  }
  // Where each recipe went.
  constexpr std::uint32_t kGone = kUnlisted;
  std::vector<std::uint32_t> sortedIndex(categoryOf_.size(), kGone);
  for (std::size_t at = 0; at < kept.size(); ++at)
    sortedIndex[kept[at]] = static_cast<std::uint32_t>(at);

  // Each category's list is made at its final size, in one allocation: grown
  // entry by entry it would leave its outgrown copies behind in the heap.
  std::vector<std::size_t> counts(catalogue_.categories.size());
  for (const std::uint32_t index : kept) ++counts[categoryOf_[index]];
  std::vector<std::vector<std::uint32_t>*> lists(catalogue_.categories.size(), nullptr);
  std::vector<std::string> categories;
  categories.reserve(catalogue_.categories.size());
  for (std::size_t i = 0; i < catalogue_.categories.size(); ++i) {
    if (counts[i] == 0) continue;
    std::vector<std::uint32_t>& list = catalogue_.recipesByCat[catalogue_.categories[i]];
    list.reserve(counts[i]);
    lists[i] = &list;
    categories.push_back(std::move(catalogue_.categories[i]));
  }
  for (std::size_t k = 0; k < categoryOf_.size(); ++k) {
    if (sortedIndex[k] != kGone) lists[categoryOf_[k]]->push_back(sortedIndex[k]);
  }

  std::sort(categories.begin(), categories.end());
  catalogue_.categories = std::move(categories);
  catalogue_.categoryTitles.reserve(catalogue_.categories.size());
  for (const std::string& c : catalogue_.categories)
    catalogue_.categoryTitles.push_back(text_->addCleaned(c));
  attachAliases();
  return std::move(catalogue_);
}

}  // namespace catalogue
