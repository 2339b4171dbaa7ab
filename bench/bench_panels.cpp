// Cost of the fixed panels drawn around the viewports in every frame.

#include <benchmark/benchmark.h>

#include "browser/model.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "render/palette.hpp"
#include "render/panels.hpp"

namespace {

browser::model sampleModel() {
  catalogue::CatalogueBuilder builder;
  builder.add("Apps", "install-flatpaks", "Install the default flatpaks");
  builder.add("General", "update",
              "Update the system, flatpaks, containers and firmware in one go");
  builder.add("General", "changelogs", "Show the changelogs of the current image");
  builder.add("System", "enroll-secure-boot-key", "Enroll the secure boot key");
  browser::model m = browser::initialModelFrom(std::move(builder).finish());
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
