// Cost of a frame's two stages: the layout (what goes where, the texts
// wrapped) and the painting of its runs into the canvas.

#include <benchmark/benchmark.h>

#include "browser/model.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "render/layout.hpp"
#include "render/palette.hpp"
#include "render/view.hpp"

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
  // The size arrives as a message, and Update hands back the new model as the first of its
  // results. BM_Paint's canvas repeats this 120x40, so change the two together.
  m = m.Update(term::WindowSizeMsg{120, 40}).first;
  m.currentTab = 1;
  return m;
}

void BM_Layout(benchmark::State& state) {
  const browser::model m = sampleModel();
  // The model is built once and const, so each pass lays out the same state and the set-up is not
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(render::layout(m));
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

void BM_Paint(benchmark::State& state) {
  const browser::model m = sampleModel();
  const render::Palette p = render::makePalette(m.colors);
  // Palette and layout are made before the loop, which leaves only the painting of finished runs
  // in the measured time.
  const render::Layout l = render::layout(m);
  term::Canvas canvas(120, 40);
  for (auto _ : state) {
    // The canvas is not cleared between passes: from the second one on, the same layout is painted
    // over its own earlier cells.
    render::paint(l, p, canvas);
    benchmark::DoNotOptimize(canvas);
  }
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMicrosecond);

}  // namespace
