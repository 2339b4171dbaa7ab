#pragma once
// The finder ("/"): recipes found by what they do. Each word of the query
// must turn up in the recipe's name, one of its aliases, its description or
// its category (or match its name as the name search matches); the best
// matches come first.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "browser/recipe_rows.hpp"

namespace browser {

// How well one word of a query matches a recipe, best first.
enum class Hit : std::uint8_t {
  NameEqual,
  NamePrefix,
  NameWordPrefix,  // a word of the name, after "-" or "_"
  NameContains,
  AliasEqual,
  AliasPrefix,
  AliasWordPrefix,
  AliasContains,
  TextWordPrefix,  // a word of the description or the category
  TextContains,
  Fuzzy,  // the name search's match on the name
  None,
};

// One word of a query, folded as the texts it is looked for in.
struct FinderWord {
  std::string folded;     // UTF-8
  std::u32string chars;   // for the name search's walk
  std::size_t bytes = 0;  // before folding: the name search's length rule
  bool ascii = true;      // then the walk may go by bytes
};

// The query's words: split at white space, empty ones dropped.
std::vector<FinderWord> finderWords(std::string_view query);

// The catalogue's texts folded once, so that a query only looks them up.
// Built once per catalogue and shared, never changed, by every copy of the
// model.
class FinderIndex {
 public:
  // `recentFirst`: names of recipes run lately, the most recent first.
  FinderIndex(const RecipeList& all, const std::vector<std::string>& categories,
              const std::map<std::string, std::vector<std::uint32_t>>& recipesByCat,
              std::span<const std::string> recentFirst);

  std::size_t size() const { return fields_.size(); }
  // The best hit of `word` in recipe `r` (an index into the list of all).
  Hit match(std::uint32_t r, const FinderWord& word, std::string_view name) const;
  // 0 for the recipe run last, 1 for the one before, ...; kNeverRun otherwise.
  std::uint8_t recency(std::uint32_t r) const { return recency_[r]; }
  static constexpr std::uint8_t kNeverRun = 255;
  // With nothing typed: the recipes run lately, the most recent first, then
  // the others by name.
  const std::shared_ptr<const std::vector<std::uint32_t>>& unqueriedOrder() const {
    return unqueried_;
  }

 private:
  // Per recipe, where its folded texts start in text_: name, aliases (each
  // followed by a space), description, category, each ended by a line feed,
  // which no word holds.
  struct Fields {
    std::uint32_t name, aliases, description, end;
  };
  std::string text_;
  std::vector<Fields> fields_;
  std::vector<std::uint8_t> recency_;
  std::shared_ptr<const std::vector<std::uint32_t>> unqueried_;
};

// What a query found: recipes as indexes into the list of all, best first.
struct FinderResults {
  std::string query;
  // Shared with the index while nothing is typed.
  std::shared_ptr<const std::vector<std::uint32_t>> order;
  // The results this query narrowed (it extends their query), kept so that
  // Backspace goes back to them without looking again; at most
  // kMaxResultsKept of them, the latest.
  std::shared_ptr<const FinderResults> narrowed;
  int kept = 0;  // how many stand behind these
  static constexpr int kMaxResultsKept = 32;
};

// Every recipe that matches `query`, best first: by the weakest hit among
// its words, then recently run before the others, then by name. When
// `previous` was found for a query that `query` extends (typed on at its
// end), only its recipes are looked at: no others can match.
FinderResults findRecipes(const FinderIndex& index, const RecipeList& all, std::string_view query,
                          const FinderResults* previous = nullptr);

// The byte ranges [first, second) of `text` where a word of the query stands,
// ignoring case; sorted, not overlapping.
std::vector<std::pair<std::size_t, std::size_t>> matchedRanges(
    std::string_view text, const std::vector<FinderWord>& words);
// The name's characters that the name search's walk takes for `word`.
std::vector<std::pair<std::size_t, std::size_t>> fuzzyRanges(std::string_view name,
                                                             const FinderWord& word);

}  // namespace browser
