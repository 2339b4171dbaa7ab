#include "render/place_finder.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "browser/finder.hpp"
#include "browser/finder_step.hpp"
#include "catalogue/loader.hpp"
#include "render/place_runs.hpp"
#include "term/text/safe_text.hpp"
#include "term/text/width.hpp"

namespace render {

using browser::FinderWord;
using browser::finderWords;
using browser::recipe;
using browser::RecipeRows;
namespace {

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

constexpr int kFinderRowCells = 78;  // between the side borders

// Ink of matched characters for the ink of the text around them.
Ink emphasised(Ink ink) {
  switch (ink) {
    case Ink::SelectedName:
      return Ink::SelectedNameMatch;
    case Ink::Description:
      return Ink::DescriptionMatch;
    default:
      return Ink::NameMatch;
  }
}

// Puts `text` at (x, y), the bytes in `ranges` emphasised, no further than
// column `limit`; returns the column after it. `fit` makes each piece fit for
// cells.
template <class Fit>
int addPieces(Layout& l, int x, int y, int limit, std::string_view text, const Ranges& ranges,
              Ink ink, Fit&& fit) {
  std::size_t at = 0;
  const auto piece = [&](std::size_t end, Ink pieceInk) {
    if (end <= at || x >= limit) return;
    std::string_view shown = fit(text.substr(at, end - at));
    int cells = term::displayWidth(shown);
    if (x + cells > limit) {
      shown = l.keep(term::cutToWidth(shown, limit - x));
      cells = term::displayWidth(shown);
    }
    x = addText(l, x, y, shown, cells, pieceInk);
    at = end;
  };
  for (const auto& [first, end] : ranges) {
    piece(std::min(first, text.size()), ink);
    piece(std::min(end, text.size()), emphasised(ink));
  }
  piece(text.size(), ink);
  return x;
}

// Text that is not yet safe is filtered piece by piece.
int addEmphasised(Layout& l, int x, int y, int limit, std::string_view text, const Ranges& ranges,
                  Ink ink) {
  return addPieces(l, x, y, limit, text, ranges, ink,
                   [&](std::string_view piece) { return shownIn(l, piece); });
}

// Safe text goes in as it is, each piece whole characters of it.
int addEmphasised(Layout& l, int x, int y, int limit, term::SafeText text, const Ranges& ranges,
                  Ink ink) {
  return addPieces(l, x, y, limit, text, ranges, ink,
                   [&](std::string_view piece) -> std::string_view { return text.part(piece); });
}

// The characters of the name a word matched: where it stands in the name,
// or else, when it matched nothing else either, those the name search's walk
// takes.
Ranges nameRanges(const recipe& r, const std::vector<FinderWord>& words) {
  Ranges all;
  for (const FinderWord& w : words) {
    const std::vector<FinderWord> one{w};
    Ranges ranges = matchedRanges(r.name, one);
    if (ranges.empty() && matchedRanges(r.aliases, one).empty() &&
        matchedRanges(r.description, one).empty())
      ranges = fuzzyRanges(r.name, w);
    all.insert(all.end(), ranges.begin(), ranges.end());
  }
  std::sort(all.begin(), all.end());
  return all;
}

// The first alias that holds a word of the query.
std::string_view matchedAlias(std::string_view aliases, const std::vector<FinderWord>& words) {
  for (std::size_t at = 0; at < aliases.size();) {
    std::size_t end = aliases.find(' ', at);
    if (end == std::string_view::npos) end = aliases.size();
    const std::string_view alias = aliases.substr(at, end - at);
    if (!alias.empty() && !matchedRanges(alias, words).empty()) return alias;
    at = end + 1;
  }
  return {};
}

void placeResult(Layout& l, int x, int y, int limit, std::int64_t entry, const recipe& r,
                 bool highlighted, const std::vector<FinderWord>& words) {
  const Ink ink = highlighted ? Ink::SelectedName : Ink::FooterText;
  int at = addText(l, x, y, highlighted ? "▶ " : "  ", 2, ink);
  at = addEmphasised(l, at, y, limit, r.name, nameRanges(r, words), ink);
  const int nameEnd = at;
  const std::string_view alias = matchedAlias(r.aliases, words);
  if (!alias.empty() && at < limit) {
    at = addEmphasised(l, at, y, limit, term::SafeText(" ("), {}, ink);
    at = addEmphasised(l, at, y, limit, alias, matchedRanges(alias, words), ink);
    at = addEmphasised(l, at, y, limit, term::SafeText(")"), {}, ink);
  }
  if (!r.description.empty() && at + 2 < limit) {
    at = addBlanks(l, at, y, 2, Ink::Plain);
    addEmphasised(l, at, y, limit, r.description, matchedRanges(r.description, words),
                  Ink::Description);
  }
  // As in the list: the mark and the name take clicks.
  l.listRows.push_back({entry, Zone{x, y, nameEnd - 1, y}});
}

}  // namespace

int placeFinderRow(const model& m, Layout& l, int x, int y) {
  const int field = m.finderInput.cells();
  l.finderField = Box{x + 1, y, field, 1};
  const std::size_t found =
      m.finderResults && m.finderResults->order ? m.finderResults->order->size() : 0;
  const std::size_t all = m.allRecipes ? m.allRecipes->size() : 0;
  const std::string count = std::to_string(found) + " of " + std::to_string(all) + ' ';
  const int room = std::max(0, kFinderRowCells - field);
  const int countCells = std::min(room, static_cast<int>(count.size()));
  addBlanks(l, x + 1 + field, y, room - countCells, Ink::Plain);
  addText(l, x + 1 + field + room - countCells, y, l.keep(count.substr(0, countCells)), countCells,
          Ink::Help);
  const int inner = std::max(kFinderRowCells, field);
  addGlyphColumn(l, x, y, 1, "│");
  addGlyphColumn(l, x + 1 + inner, y, 1, "│");
  return 1;
}

void placeFinderRows(const model& m, Layout& l, int x, int y, int cells, int top, int end) {
  const RecipeRows list = currentRecipes(m);
  const int limit = x + cells;
  const std::string_view query = m.finderResults ? m.finderResults->query : std::string_view();
  if (list.empty() && (!m.allRecipes || m.allRecipes->empty())) {
    addText(l, addText(l, x, y, "  No recipes found in ", Ink::Item), y,
            catalogue::kRecipeDirectory, Ink::Item);
    return;
  }
  if (list.empty()) {
    int at = addText(l, x, y, "  No recipe matches ", Ink::Item);
    at = addEmphasised(l, at, y, limit, term::SafeText("\""), {}, Ink::Item);
    at = addEmphasised(l, at, y, limit, query, {}, Ink::Item);
    addEmphasised(l, at, y, limit, term::SafeText("\""), {}, Ink::Item);
    return;
  }
  const std::vector<FinderWord> words = finderWords(query);
  for (int j = top; j < end; ++j) {
    placeResult(l, x, y + (j - top), limit, j, list[static_cast<std::size_t>(j)],
                m.selectedRecipe == j, words);
  }
}

}  // namespace render
