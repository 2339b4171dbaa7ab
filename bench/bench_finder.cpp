// A keystroke in the finder against one in the name search, over the pty
// benchmark's recipes (2,000, one-line descriptions) and over 100,000: the
// whole message, Update and the frame drawn. The finder looks through names,
// aliases, descriptions and categories where the name search walks the
// names; its keystroke should cost no more, and stay under 30 ms at 100,000.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/alternating_messages.hpp"
#include "bench/pty/recipe_set.hpp"
#include "browser/finder.hpp"
#include "browser/model.hpp"
#include "browser/search.hpp"
#include "catalogue/catalogue_builder.hpp"

namespace {

term::Msg key(const char* text) {
  return term::KeyMsg{text, text, false, false};
}

// The recipes as the pty benchmark writes them, in an 80x40 terminal.
browser::model benchModel(std::size_t recipes) {
  catalogue::CatalogueBuilder builder;
  for (const std::string& name : ptybench::recipeNames(recipes))
    builder.add("General", name, "Runs " + name + " for the benchmark");
  browser::model m = browser::initialModelFrom(std::move(builder).finish());
  m.colors = {term::ColorProfile::TrueColor, true};
  return m.Update(term::WindowSizeMsg{80, 40}).first;
}

// `open` opens the field; then "nvidi" is typed, and each measured message
// alternately types a last "a" and takes it back, so that every message
// changes the query: one narrows the last results, the other looks again.
void keystrokes(benchmark::State& state, const char* open) {
  browser::model m = benchModel(static_cast<std::size_t>(state.range(0)));
  m = m.Update(key(open)).first;
  for (const char* c : {"n", "v", "i", "d", "i"}) m = m.Update(key(c)).first;
  benchfix::typeAndErase(state, std::move(m), key("a"));
}

void BM_NameSearchKeystroke(benchmark::State& state) {
  keystrokes(state, "s");
}
BENCHMARK(BM_NameSearchKeystroke)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FinderKeystroke(benchmark::State& state) {
  keystrokes(state, "/");
}
BENCHMARK(BM_FinderKeystroke)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The worst keystroke: one whose query extends no earlier one, so every
// recipe is looked at ("nvidia" looked for in all), against the name
// search's rebuild for the same query.
void BM_NameSearchRebuildOverAll(benchmark::State& state) {
  browser::model m = benchModel(static_cast<std::size_t>(state.range(0)));
  m.searchQuery = "nvidia";
  for (auto _ : state) {
    browser::updateFilteredRecipe(m);
    benchmark::DoNotOptimize(m.filteredRecipe);
  }
}
BENCHMARK(BM_NameSearchRebuildOverAll)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FinderLookOverAll(benchmark::State& state) {
  const browser::model m =
      benchModel(static_cast<std::size_t>(state.range(0))).Update(key("/")).first;
  for (auto _ : state)
    benchmark::DoNotOptimize(browser::findRecipes(*m.finderIndex, *m.allRecipes, "nvidia"));
}
BENCHMARK(BM_FinderLookOverAll)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first "/": the catalogue's texts folded into the finder's index.
void BM_FinderFirstOpening(benchmark::State& state) {
  const browser::model m = benchModel(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(m.Update(key("/")).first);
}
BENCHMARK(BM_FinderFirstOpening)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
