// Cost of one message through Update and View with a large catalogue. The
// figures should not grow with the number of recipes for a "down" key, and stay
// well under a millisecond for a keystroke that changes the search query.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/alternating_messages.hpp"
#include "browser/model.hpp"
#include "browser/search.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"
#include "term/screen/rasterizer.hpp"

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

// The whole of a Down key's work in the program loop, at the pty benchmark's
// 80x24 with the highlight on the last row shown, so that every move scrolls
// the list: Update, the frame drawn into the canvas the rasterizer handed
// back, and the bytes that bring the screen to it.
void BM_DownKeyToBytes(benchmark::State& state) {
  browser::model start = sizedModel(static_cast<int>(state.range(0)));
  start = start.Update(term::WindowSizeMsg{80, 24}).first;
  for (int i = 0; i < 25; ++i) start = start.Update(term::KeyMsg{"down", "", false, false}).first;
  const render::Palette palette = render::makePalette(start.colors);
  term::Rasterizer rasterizer;
  term::Canvas canvas(80, 24);
  std::string bytes;
  const auto frame = [&](const browser::model& m) {
    canvas.clear();
    render::draw(m, palette, canvas);
    bytes.clear();
    rasterizer.renderTaking(canvas, bytes);
  };
  browser::model m = start;
  frame(m);
  std::size_t written = 0;
  std::int64_t moves = 0;
  for (auto _ : state) {
    m = m.Update(term::KeyMsg{"down", "", false, false}).first;
    frame(m);
    written += bytes.size();
    ++moves;
    if (m.selectedRecipe + 1 >= state.range(0)) {  // at the end of the list: from the start again
      state.PauseTiming();
      m = start;
      frame(m);
      state.ResumeTiming();
    }
  }
  state.counters["bytes_per_move"] = benchmark::Counter(
      static_cast<double>(written) / static_cast<double>(std::max<std::int64_t>(moves, 1)));
}
BENCHMARK(BM_DownKeyToBytes)->Arg(2000)->Unit(benchmark::kMicrosecond);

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
