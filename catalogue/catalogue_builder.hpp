#pragma once
// Collects recipes in reading order and hands over the finished catalogue,
// with one definition per name: the one that counts where several files
// define it, as `just` decides.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/loader.hpp"
#include "catalogue/recipe.hpp"

namespace catalogue {

// Which file's definition of a recipe name counts when several files define
// it, as `just` decides with `set allow-duplicate-recipes`: the recipe
// directory's files stand for the imports of one root file, in name order.

inline constexpr std::uint32_t kNoFile = UINT32_MAX;

struct ImportGraph {
  // The files the root imports, in order (kNoFile where nothing was read).
  std::vector<std::uint32_t> rootImports;
  // Per file index, the files its import lines name, in order.
  std::vector<std::vector<std::uint32_t>> imports;
};

// A rank per file, lower first: the file of the definition that counts is the
// one of lowest rank, and within one file the last definition counts.
//
// `just` reads the files depth first, taking the imports of each file from a
// stack (so the last import line is read first), and gives each file the depth
// at which it was first read. It then walks them again, also from a stack but
// marking a file when its import is met, and keeps a later definition over an
// earlier one when it is at no greater depth: the least depth wins, and among
// files of one depth the one walked last.
std::vector<std::uint32_t> definitionPrecedence(const ImportGraph& graph);

class CatalogueBuilder {
 public:
  CatalogueBuilder();
  // Copies the name, the description and the parameters (their texts too)
  // into the catalogue's text store; the recipe goes to the list of all
  // recipes, and its index there to its category's list when the catalogue
  // is finished.
  void add(std::string_view category, std::string_view name, std::string_view description,
           std::span<const Parameter> parameters = {}, bool confirm = false);
  // A definition of `name` that is not listed (private, or needing
  // arguments): where it is the one definition of the name that counts, the
  // name is not listed at all.
  void addUnlisted(std::string_view name);
  // A public alias: once the catalogue is finished, the listed recipe called
  // `target` (if there is one) carries it.
  void addAlias(std::string_view name, std::string_view target);
  // The file the definitions added from now on come from (0 at first), for
  // the precedence given to finish().
  void setFile(std::uint32_t file) {
    fileStarts_.push_back({static_cast<std::uint32_t>(catalogue_.allRecipes.size()), file});
  }

  // Keeps one definition per name: the one whose file comes first in
  // `filePrecedence` (a rank per file index, lower first; a file without one
  // ranks after all that have one), of those the last one added; drops it
  // again when it is unlisted. Sorts the list of all recipes by name (bytes)
  // and the category names, and fills each category's list with the indexes
  // of its recipes in reading order. Categories left without a recipe go.
  Catalogue finish(std::span<const std::uint32_t> filePrecedence = {}) &&;

 private:
  static constexpr std::uint32_t kUnlisted = UINT32_MAX;

  Catalogue catalogue_;  // allRecipes in reading order until finish()
  // catalogue_.text, while it can still be written.
  std::shared_ptr<TextStore> text_;
  // Per recipe of allRecipes, its category as an index into categories (which
  // stays in order of first appearance until finish()), or kUnlisted.
  std::vector<std::uint32_t> categoryOf_;
  // Where each file's definitions begin in allRecipes, with the file's
  // index: definitions come file by file, and the file of one is asked for
  // only where a name has several.
  struct FileStart {
    std::uint32_t firstRecipe;
    std::uint32_t file;
  };
  std::vector<FileStart> fileStarts_;
  std::uint32_t fileOf(std::uint32_t recipe) const;
  std::map<std::string, std::uint32_t, std::less<>> categoryIndex_;
  struct Alias {
    std::string target, name;
    auto operator<=>(const Alias&) const = default;
  };
  std::vector<Alias> aliases_;
  void attachAliases();
  std::string lastCategory_;
  std::uint32_t lastIndex_ = 0;
  bool haveLastCategory_ = false;
};

}  // namespace catalogue
