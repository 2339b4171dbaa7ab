#include "browser/search.hpp"

#include <algorithm>
#include <string>

#include "browser/case_fold.hpp"
#include "term/text/utf8.hpp"

namespace browser {

// Greedy leftmost walk of the folded query through the name, folding the name
// as it goes. Every name character is either consumed, skipped or left after
// the last consumed one; skipped and left-over ones make the rank.
std::int64_t fuzzyWalk(const std::u32string& foldedQuery, std::string_view name) {
  std::size_t next = 0;
  std::int64_t rank = 0;
  for (std::size_t i = 0; i < name.size();) {
    char32_t c;
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {  // recipe names are ASCII: skip the decoder
      c = byte;
      ++i;
    } else {
      const term::DecodedChar d = term::decodeUtf8(name, i);
      c = d.cp;
      i += d.len;
    }
    if (next < foldedQuery.size() && foldChar(c) == foldedQuery[next]) {
      ++next;
    } else {
      ++rank;
    }
  }
  return next == foldedQuery.size() ? rank : -1;
}

std::int64_t fuzzyRank(std::string_view query, std::string_view name) {
  if (name.size() < query.size()) return -1;
  return fuzzyWalk(foldedChars(query), name);
}

void updateFilteredRecipe(model& m) {
  // Rank first and order (rank, position) pairs, so that each matching recipe
  // is copied once, straight into its place.
  struct Match {
    std::int64_t rank;
    std::size_t index;
  };
  std::vector<Match> matches;
  static const RecipeList none;
  const RecipeList& all = m.allRecipes ? *m.allRecipes : none;
  const std::u32string foldedQuery = foldedChars(m.searchQuery);
  matches.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].name.size() < m.searchQuery.size()) continue;
    const std::int64_t rank = fuzzyWalk(foldedQuery, all[i].name);
    if (rank >= 0) matches.push_back({rank, i});
  }
  // Stable, so equal ranks keep the name order of allRecipes.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const Match& a, const Match& b) { return a.rank < b.rank; });
  auto results = std::make_shared<RecipeList>();
  results->reserve(matches.size());
  for (const Match& match : matches) {
    results->push_back(all[match.index]);
    results->back().similarity = match.rank;
  }
  m.filteredRecipe = std::move(results);
}

term::Cmd searchStep(model& m, const term::Msg& msg) {
  if (!m.showSearch) return term::Cmd::none();
  const std::uint64_t revision = m.textInput.revision;
  term::Cmd cmd = m.textInput.update(msg);
  // Most messages (a blink, a mouse move) leave the text alone: they cost no
  // look at it, however long it is.
  if (m.textInput.revision == revision) return cmd;
  std::string text = m.textInput.text();
  if (text != m.searchQuery) {
    m.searchQuery = std::move(text);
    m.selectedRecipe = 0;
    updateFilteredRecipe(m);
  }
  return cmd;
}

}  // namespace browser
