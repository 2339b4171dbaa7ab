// Cost of the fixed panels drawn around the viewports in every frame.

#include <benchmark/benchmark.h>

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "render/panels.hpp"
#include "term/screen/style.hpp"

namespace {

browser::model sampleModel() {
  catalogue::Catalogue cat;
  cat.categories = {"Apps", "General", "System"};
  cat.recipesByCat["Apps"] = {{"install-flatpaks", "Install the default flatpaks", 0}};
  cat.recipesByCat["General"] = {
      {"update", "Update the system, flatpaks, containers and firmware in one go", 0},
      {"changelogs", "Show the changelogs of the current image", 0}};
  cat.recipesByCat["System"] = {{"enroll-secure-boot-key", "Enroll the secure boot key", 0}};
  for (const auto& [name, list] : cat.recipesByCat)
    cat.allRecipes.insert(cat.allRecipes.end(), list.begin(), list.end());
  browser::model m = browser::initialModelFrom(cat);
  m.currentTab = 1;
  m.ready = true;
  m.height = 40;
  m.actualWidth = 120;
  return m;
}

void BM_HeaderView(benchmark::State& state) {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
  const browser::model m = sampleModel();
  for (auto _ : state) benchmark::DoNotOptimize(render::headerView(m));
}
BENCHMARK(BM_HeaderView)->Unit(benchmark::kMicrosecond);

void BM_FooterView(benchmark::State& state) {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
  const browser::model m = sampleModel();
  for (auto _ : state) benchmark::DoNotOptimize(render::footerView(m));
}
BENCHMARK(BM_FooterView)->Unit(benchmark::kMicrosecond);

void BM_CodeHeaderView(benchmark::State& state) {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
  const browser::model m = sampleModel();
  for (auto _ : state) benchmark::DoNotOptimize(render::codeHeaderView(m));
}
BENCHMARK(BM_CodeHeaderView)->Unit(benchmark::kMicrosecond);

}  // namespace
