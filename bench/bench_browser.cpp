// Cost of one message through Update and View with a large catalogue. The
// figures should not grow with the number of recipes for a "down" key, and stay
// well under a millisecond for a keystroke that changes the search query.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/alternating_messages.hpp"
#include "browser/model.hpp"
#include "browser/search.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"

namespace {

browser::model sizedModel(int recipes) {
  catalogue::CatalogueBuilder builder;
  for (int i = 0; i < recipes; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "recipe-%05d-update", i);
    builder.add("General", name, "Does the thing number " + std::to_string(i));
  }
  browser::model m = browser::initialModelFrom(std::move(builder).finish());
  m.colors = {term::ColorProfile::TrueColor, true};
  m = m.Update(term::WindowSizeMsg{80, 40}).first;
  // Somewhere in the middle of the list, so the viewport is scrolled.
  for (int i = 0; i < 40; ++i) m = m.Update(term::KeyMsg{"down", "", false, false}).first;
  return m;
}

void BM_DownKeyUpdateAndView(benchmark::State& state) {
  benchfix::alternate(state, sizedModel(static_cast<int>(state.range(0))),
                      term::KeyMsg{"down", "", false, false}, term::KeyMsg{"up", "", false, false});
}
BENCHMARK(BM_DownKeyUpdateAndView)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SearchKeystrokeUpdateAndView(benchmark::State& state) {
  browser::model m = sizedModel(static_cast<int>(state.range(0)));
  m = m.Update(term::KeyMsg{"s", "s", false, false}).first;
  m = m.Update(term::KeyMsg{"r", "r", false, false}).first;
  // Alternating "r9" and "r": each message changes the query and rebuilds the results.
  benchfix::typeAndErase(state, std::move(m), term::KeyMsg{"9", "9", false, false});
}
BENCHMARK(BM_SearchKeystrokeUpdateAndView)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The search rebuild alone: rank every name, order the matches, copy them.
void BM_SearchRebuild(benchmark::State& state) {
  browser::model m = sizedModel(static_cast<int>(state.range(0)));
  bool longer = true;
  for (auto _ : state) {
    m.searchQuery = longer ? "r9" : "r";
    longer = !longer;
    browser::updateFilteredRecipe(m);
    benchmark::DoNotOptimize(m.filteredRecipe);
  }
}
BENCHMARK(BM_SearchRebuild)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
