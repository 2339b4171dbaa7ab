#pragma once
// Fuzzy search over recipe names.

#include <cstdint>
#include <string>
#include <string_view>

#include "browser/model.hpp"

namespace browser {

// -1 when the name does not contain the query's characters in order (after
// simple lower-case folding), else the rank: lower is better.
std::int64_t fuzzyRank(std::string_view query, std::string_view name);
// The same with the query folded already (foldedChars), without the length
// test: for a caller that ranks many names by one query.
std::int64_t fuzzyWalk(const std::u32string& foldedQuery, std::string_view name);

// Rebuilds filteredRecipe from allRecipes and searchQuery: matches by rank,
// equal ranks in name order.
void updateFilteredRecipe(model& m);

// The last step of Update while the search row is shown: the field sees the
// message, and a changed text becomes the new query. Returns the field's command.
term::Cmd searchStep(model& m, const term::Msg& msg);

}  // namespace browser
