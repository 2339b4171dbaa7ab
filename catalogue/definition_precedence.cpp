#include "catalogue/definition_precedence.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace catalogue {
namespace {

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

}  // namespace catalogue
