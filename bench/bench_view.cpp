// A whole frame with one long category: the cost must follow the rows on
// screen, not the length of the list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/one_category_model.hpp"
#include "browser/model.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"
#include "term/widgets/viewport.hpp"

namespace {

browser::model listModel(int recipes, int width, int height) {
  browser::model m = benchfix::oneCategoryModel(recipes, width, height);
  // Somewhere in the middle, highlight in view.
  m.listTop = recipes / 2;
  m.selectedRecipe = recipes / 2 + 3;
  return m;
}

// Draws the model's frame into a canvas the terminal's size, over and over.
void drawRepeatedly(benchmark::State& state, const browser::model& m, int width, int height) {
  const render::Palette palette = render::makePalette(m.colors);
  term::Canvas canvas(width, height);
  for (auto _ : state) {
    canvas.clear();
    render::draw(m, palette, canvas);
    benchmark::DoNotOptimize(canvas);
  }
  state.SetLabel(std::to_string(state.range(0)) + " recipes, " + std::to_string(width) + "x" +
                 std::to_string(height));
}

void BM_View(benchmark::State& state) {
  drawRepeatedly(state, listModel(static_cast<int>(state.range(0)), 120, 50), 120, 50);
}
BENCHMARK(BM_View)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ViewSideBySide(benchmark::State& state) {
  browser::model m = listModel(static_cast<int>(state.range(0)), 200, 50);
  m.showCode = true;
  m.codeViewport.setContent("#!/usr/bin/bash\necho \"Updating\"\nrpm-ostree upgrade");
  drawRepeatedly(state, m, 200, 50);
}
BENCHMARK(BM_ViewSideBySide)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
