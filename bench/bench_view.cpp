// A whole frame with one long category: the cost must follow the rows on
// screen, not the length of the list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "term/screen/style.hpp"
#include "term/widgets/viewport.hpp"

namespace {

browser::model listModel(int recipes, int width, int height) {
  std::vector<catalogue::recipe> rs;
  rs.reserve(static_cast<std::size_t>(recipes));
  for (int i = 0; i < recipes; ++i)
    rs.push_back({"recipe-" + std::to_string(i), "Recipe number " + std::to_string(i), 0});
  catalogue::Catalogue cat;
  cat.categories = {"General"};
  cat.recipesByCat["General"] = rs;
  cat.allRecipes = rs;

  const auto& p = render::palette();
  browser::model m = browser::initialModelFrom(cat);
  m.ready = true;
  m.height = height;
  m.actualWidth = width;
  m.dualView = width >= 160;
  m.mainViewport = term::Viewport::create(width, height - 16);
  m.mainViewport.frameStyle =
      term::Style().width(80).border(p.normalBorder, {false, true, false, true});
  m.codeViewport = term::Viewport::create(80, height - 3);
  m.codeViewport.frameStyle =
      term::Style().width(80).border(p.normalBorder, {false, true, true, true});
  // Somewhere in the middle, highlight in view.
  m.mainViewport.yOffset = recipes / 2;
  m.selectedRecipe = recipes / 2 + 3;
  return m;
}

void BM_View(benchmark::State& state) {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
  const browser::model m = listModel(static_cast<int>(state.range(0)), 120, 50);
  for (auto _ : state) benchmark::DoNotOptimize(m.View());
  state.SetLabel(std::to_string(state.range(0)) + " recipes, 120x50");
}
BENCHMARK(BM_View)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ViewSideBySide(benchmark::State& state) {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
  browser::model m = listModel(static_cast<int>(state.range(0)), 200, 50);
  m.showCode = true;
  m.codeViewport.setContent("#!/usr/bin/bash\necho \"Updating\"\nrpm-ostree upgrade");
  for (auto _ : state) benchmark::DoNotOptimize(m.View());
  state.SetLabel(std::to_string(state.range(0)) + " recipes, 200x50");
}
BENCHMARK(BM_ViewSideBySide)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
