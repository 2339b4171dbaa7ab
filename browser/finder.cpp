/*
 * Ranks the catalogue's recipes against a typed query and finds which bytes of a text its words
 * match. The FinderIndex constructor folds every recipe's texts into one string with offsets and
 * works out the order for an empty query; after that the index is only read. findRecipes splits
 * the query with finderWords, grades the words through FinderIndex::match, and packs the weakest
 * grade, recency and index into one sortable number. Hit's declared order is the ranking, so
 * std::min picks the better hit and std::max the worse. Building and querying must use the same
 * recipe list, sorted by name.
 */
#include "browser/finder.hpp"

#include <algorithm>
#include <memory>

#include "browser/case_fold.hpp"
#include "browser/search.hpp"
#include "term/text/utf8.hpp"

namespace browser {
namespace {

constexpr char kFieldEnd = '\n';

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isNameSeparator(char c) {
  return c == '-' || c == '_';
}

// A word of a text starts after anything but a letter or a digit (bytes of
// characters beyond ASCII count as letters).
bool isTextSeparator(char c) {
  const auto b = static_cast<unsigned char>(c);
  // Expects folded text: an upper-case letter would count as a separator. A line feed counts as
  // one too, which lets match see the start of a category as the start of a word.
  return b < 0x80 && !((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'));
}

// `word` stands in `text` right after a separator (not at its start).
template <typename Separator>
bool startsAWord(std::string_view text, std::string_view word, Separator separator) {
  // Starting at 1 keeps text[at - 1] valid and leaves a word at the very start to the caller's
  // starts_with test. Later places are tried too: "bar" in "xbar-bar" fails at 1, after "x", and
  // counts at 5, after "-".
  for (std::size_t at = text.find(word, 1); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    if (separator(text[at - 1])) return true;
  }
  return false;
}

// The best of the four ways a word can stand in one name; `base` is the
// first of them (a name or an alias).
Hit nameHit(std::string_view name, std::string_view word, Hit base) {
  // Relies on Hit listing the four name grades and the four alias grades in the same order without
  // gaps: AliasEqual plus 2 is AliasWordPrefix.
  const auto at = [base](int step) { return static_cast<Hit>(static_cast<int>(base) + step); };
  if (name == word) return at(0);
  if (name.starts_with(word)) return at(1);
  if (startsAWord(name, word, isNameSeparator)) return at(2);
  if (name.find(word) != std::string_view::npos) return at(3);
  return Hit::None;
}

// Whether the name search would find the name for this word. An ASCII word
// is looked for character by character in the folded name, which is the
// name search's greedy walk without its count.
bool fuzzyMatch(std::string_view foldedName, const FinderWord& word, std::string_view name) {
  if (word.bytes > name.size()) return false;
  if (!word.ascii) return fuzzyWalk(word.chars, name) >= 0;
  std::size_t at = 0;
  for (const char c : word.folded) {
    at = foldedName.find(c, at);
    if (at == std::string_view::npos) return false;
    // Stepping past each hit keeps the characters in order and stops one letter from serving
    // twice: "bb" is not found in "build".
    ++at;
  }
  return true;
}

}  // namespace

std::vector<FinderWord> finderWords(std::string_view query) {
  std::vector<FinderWord> words;
  for (std::size_t at = 0; at < query.size();) {
    while (at < query.size() && isSpace(query[at])) ++at;
    const std::size_t start = at;
    while (at < query.size() && !isSpace(query[at])) ++at;
    // Only white space was left, as after "git "; going on would add an empty word.
    if (at == start) break;
    const std::string_view text = query.substr(start, at - start);
    FinderWord w;
    appendFolded(w.folded, text);
    w.chars = foldedChars(text);
    w.bytes = text.size();
    w.ascii = std::all_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    words.push_back(std::move(w));
  }
  return words;
}

FinderIndex::FinderIndex(const RecipeList& all, const std::vector<std::string>& categories,
                         const std::map<std::string, std::vector<std::uint32_t>>& recipesByCat,
                         std::span<const std::string> recentFirst) {
  // Each recipe's category, folded once per category.
  std::vector<std::string> foldedCategory;
  std::vector<std::uint32_t> categoryOf(all.size(), 0);
  foldedCategory.reserve(categories.size());
  for (const std::string& category : categories) {
    const auto it = recipesByCat.find(category);
    // A recipe listed under several categories keeps the last of them in the order of
    // `categories`.
    if (it != recipesByCat.end())
      for (const std::uint32_t r : it->second)
        if (r < all.size()) categoryOf[r] = static_cast<std::uint32_t>(foldedCategory.size());
    // Appended after the loop above, so the size read there is the index this category gets.
    appendFolded(foldedCategory.emplace_back(), category);
  }

  std::size_t bytes = 0;
  for (const recipe& r : all) bytes += r.name.size() + r.aliases.size() + r.description.size() + 4;
  // The 4 per recipe pays for the line feeds ending its four fields; category texts are not in the
  // sum and draw on the extra eighth.
  text_.reserve(bytes + bytes / 8);
  fields_.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const recipe& r = all[i];
    // For a first recipe with name "build", aliases "b ", description "Make it" and category
    // "dev", the offsets are name 0, aliases 6, description 9 and end 21, each field's line feed
    // included.
    Fields f{};
    f.name = static_cast<std::uint32_t>(text_.size());
    appendFolded(text_, r.name);
    text_.push_back(kFieldEnd);
    f.aliases = static_cast<std::uint32_t>(text_.size());
    appendFolded(text_, r.aliases);
    text_.push_back(kFieldEnd);
    f.description = static_cast<std::uint32_t>(text_.size());
    appendFolded(text_, r.description);
    text_.push_back(kFieldEnd);
    if (!foldedCategory.empty()) text_.append(foldedCategory[categoryOf[i]]);
    text_.push_back(kFieldEnd);
    f.end = static_cast<std::uint32_t>(text_.size());
    fields_.push_back(f);
  }

  recency_.assign(all.size(), kNeverRun);
  auto unqueried = std::vector<std::uint32_t>();
  unqueried.reserve(all.size());
  for (const std::string& name : recentFirst) {
    // Ranks must stay below kNeverRun (255), so at most 255 recipes are ranked, from 0 to 254.
    if (unqueried.size() >= kNeverRun) break;
    // The binary search needs `all` in ascending name order. A name that is not in the list is
    // skipped and uses up no rank.
    const auto it =
        std::lower_bound(all.begin(), all.end(), name,
                         [](const recipe& a, const std::string& n) { return a.name < n; });
    if (it == all.end() || it->name != name) continue;
    const auto r = static_cast<std::uint32_t>(it - all.begin());
    // A repeated name keeps its first, more recent rank: "a", "b", "a" gives a rank 0 and b rank
    // 1.
    if (recency_[r] != kNeverRun) continue;
    recency_[r] = static_cast<std::uint8_t>(unqueried.size());
    unqueried.push_back(r);
  }
  for (std::uint32_t r = 0; r < all.size(); ++r)
    if (recency_[r] == kNeverRun) unqueried.push_back(r);
  unqueried_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(unqueried));
}

Hit FinderIndex::match(std::uint32_t r, const FinderWord& word, std::string_view name) const {
  const Fields& f = fields_[r];
  // One view over all four fields. A word holds no white space, so a find here cannot run across
  // the line feed between two fields.
  const std::string_view all(text_.data() + f.name, f.end - f.name);
  const std::string_view w = word.folded;
  // Most recipes hold the word nowhere: one search of all their texts says so.
  if (all.find(w) == std::string_view::npos) {
    return fuzzyMatch(std::string_view(text_.data() + f.name, f.aliases - f.name - 1), word, name)
               ? Hit::Fuzzy
               : Hit::None;
  }
  const auto part = [&](std::uint32_t from, std::uint32_t to) {
    return std::string_view(text_.data() + from, to - from - 1);  // without its end
  };
  // Any name hit outranks every alias or text hit, so the other fields need no look.
  if (const Hit h = nameHit(part(f.name, f.aliases), w, Hit::NameEqual); h != Hit::None) return h;
  Hit best = Hit::None;
  const std::string_view aliases = part(f.aliases, f.description);
  for (std::size_t at = 0; at < aliases.size();) {
    const std::size_t space = aliases.find(' ', at);
    const std::size_t end = space == std::string_view::npos ? aliases.size() : space;
    best = std::min(best, nameHit(aliases.substr(at, end - at), w, Hit::AliasEqual));
    // Steps over the space. After a last alias without one, this passes the end and stops the
    // loop.
    at = end + 1;
  }
  if (best != Hit::None) return best;
  // Description and category are taken as one view, with the line feed between them still inside.
  const std::string_view text = part(f.description, f.end);
  if (text.starts_with(w) || startsAWord(text, w, isTextSeparator)) return Hit::TextWordPrefix;
  // The first search found the word in some field, and the name and aliases are ruled out by now,
  // so it must stand here, inside a longer word.
  return Hit::TextContains;
}

FinderResults findRecipes(const FinderIndex& index, const RecipeList& all, std::string_view query,
                          const FinderResults* previous) {
  FinderResults out;
  out.query = query;
  const std::vector<FinderWord> words = finderWords(query);
  if (words.empty()) {
    // A query of white space alone lands here as well. The index's list is shared, not copied.
    out.order = index.unqueriedOrder();
    return out;
  }
  // Weakest hit, recency, position in name order: one number to sort by.
  std::vector<std::uint64_t> keys;
  const auto consider = [&](std::uint32_t r) {
    Hit weakest = Hit::NameEqual;
    for (const FinderWord& w : words) {
      // The worst word decides: one NameEqual and one TextContains rank the recipe as
      // TextContains, and a single None drops it.
      weakest = std::max(weakest, index.match(r, w, all[r].name));
      if (weakest == Hit::None) return;
    }
    // The grade sits from bit 40 up, recency in bits 32 to 39, the index below. With equal grades,
    // recipe 5 at recency 0 sorts before recipe 2 at 255, since recency outweighs the index.
    keys.push_back(static_cast<std::uint64_t>(weakest) << 40 |
                   static_cast<std::uint64_t>(index.recency(r)) << 32 | r);
  };
  // Typing on can only lengthen the last word or add words. The earlier ranking does not matter,
  // as the keys are made and sorted afresh.
  if (previous != nullptr && previous->order && query.starts_with(previous->query)) {
    keys.reserve(previous->order->size());
    for (const std::uint32_t r : *previous->order) consider(r);
  } else {
    keys.reserve(index.size());
    for (std::uint32_t r = 0; r < index.size(); ++r) consider(r);
  }
  std::sort(keys.begin(), keys.end());
  auto order = std::make_shared<std::vector<std::uint32_t>>();
  order->reserve(keys.size());
  // The cast keeps the low 32 bits, which are the recipe's index.
  for (const std::uint64_t k : keys) order->push_back(static_cast<std::uint32_t>(k));
  out.order = std::move(order);
  return out;
}

std::vector<std::pair<std::size_t, std::size_t>> matchedRanges(
    std::string_view text, const std::vector<FinderWord>& words) {
  // The folded text, and where in `text` each of its bytes came from.
  std::string folded;
  std::vector<std::size_t> from;
  folded.reserve(text.size());
  from.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size();) {
    const term::DecodedChar d = term::decodeUtf8(text, i);
    const std::size_t before = folded.size();
    term::appendUtf8(folded, foldChar(d.cp));
    // Folding may change how many bytes a character takes, so each folded byte records where its
    // source character starts.
    from.insert(from.end(), folded.size() - before, i);
    i += d.len;
  }
  // One entry past the last byte, so that a match ending at the end of the folded text has an end
  // to look up.
  from.push_back(text.size());
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const FinderWord& w : words) {
    // An empty word would match without moving `at`, and the loop below would never end.
    if (w.folded.empty()) continue;
    for (std::size_t at = folded.find(w.folded); at != std::string::npos;
         at = folded.find(w.folded, at + w.folded.size())) {
      ranges.emplace_back(from[at], from[at + w.folded.size()]);
    }
  }
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<std::size_t, std::size_t>> merged;
  for (const auto& r : ranges) {
    // Ranges that overlap or touch become one: in "Update", "up" gives [0, 2) and "pda" gives [1,
    // 4), merged to [0, 4).
    if (!merged.empty() && r.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

std::vector<std::pair<std::size_t, std::size_t>> fuzzyRanges(std::string_view name,
                                                             const FinderWord& word) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::size_t next = 0;
  // Takes the first character that fits each time: "bx" in "build-box" gives [0, 1) and [8, 9),
  // passing over the second "b".
  for (std::size_t i = 0; i < name.size() && next < word.chars.size();) {
    const term::DecodedChar d = term::decodeUtf8(name, i);
    if (foldChar(d.cp) == word.chars[next]) {
      ranges.emplace_back(i, i + d.len);
      ++next;
    }
    i += d.len;
  }
  // The name ran out before the word did, so the characters taken so far are no match.
  if (next < word.chars.size()) ranges.clear();
  return ranges;
}

}  // namespace browser
