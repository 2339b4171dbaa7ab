// Cost of the fixed panels drawn around the viewports in every frame.

#include <benchmark/benchmark.h>

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "render/panels.hpp"

namespace {

browser::model sampleModel() {
  catalogue::Catalogue cat;
  cat.categories = {"Apps", "General", "System"};
  cat.allRecipes = {{"install-flatpaks", "Install the default flatpaks", 0},
                    {"update", "Update the system, flatpaks, containers and firmware in one go", 0},
                    {"changelogs", "Show the changelogs of the current image", 0},
                    {"enroll-secure-boot-key", "Enroll the secure boot key", 0}};
  cat.recipesByCat["Apps"] = {0};
  cat.recipesByCat["General"] = {1, 2};
  cat.recipesByCat["System"] = {3};
  browser::model m = browser::initialModelFrom(cat);
  m.colors = {term::ColorProfile::Ansi256, true};
  m = m.Update(term::WindowSizeMsg{120, 40}).first;
  m.currentTab = 1;
  return m;
}

// Draws one panel piece over and over into the same canvas.
template <class Draw>
void drawPiece(benchmark::State& state, Draw draw) {
  const browser::model m = sampleModel();
  const render::Palette p = render::makePalette(m.colors);
  term::Canvas canvas(120, 40);
  for (auto _ : state) benchmark::DoNotOptimize(draw(m, p, canvas, 0, 0));
}

void BM_HeaderView(benchmark::State& state) {
  drawPiece(state, render::drawHeader);
}
BENCHMARK(BM_HeaderView)->Unit(benchmark::kMicrosecond);

void BM_FooterView(benchmark::State& state) {
  drawPiece(state, render::drawFooter);
}
BENCHMARK(BM_FooterView)->Unit(benchmark::kMicrosecond);

void BM_CodeHeaderView(benchmark::State& state) {
  drawPiece(state, render::drawCodeHeader);
}
BENCHMARK(BM_CodeHeaderView)->Unit(benchmark::kMicrosecond);

}  // namespace
