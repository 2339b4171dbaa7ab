#pragma once
// Which file's definition of a recipe name counts when several files define
// it, as `just` decides with `set allow-duplicate-recipes`: the recipe
// directory's files stand for the imports of one root file, in name order.

#include <cstdint>
#include <vector>

namespace catalogue {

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

}  // namespace catalogue
