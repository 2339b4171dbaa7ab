// Cost of the renderer on the work of one frame: styling every list row,
// wrapping a dry-run text and drawing the footer box.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/palette.hpp"
#include "term/screen/style.hpp"
#include "term/text/word_wrap.hpp"

namespace {

void setUp() {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
}

void BM_ListRows(benchmark::State& state) {
  setUp();
  const auto& p = render::palette();
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string content;
    for (int i = 0; i < rows; ++i) {
      const std::string name = "recipe-name-" + std::to_string(i);
      content +=
          (i == 3 ? p.selectedItemStyle.render("▶ " + name) : p.itemStyle.render("  " + name));
      content += '\n';
    }
    benchmark::DoNotOptimize(content);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListRows)->Arg(100)->Arg(1000);

void BM_WrapText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "\x1b[32mecho\x1b[0m \"installing package number " + std::to_string(i) + "\" && ";
  for (auto _ : state) benchmark::DoNotOptimize(term::wordWrap(text, 78));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapText);

void BM_FooterBox(benchmark::State& state) {
  setUp();
  const auto& p = render::palette();
  const std::string text = "Selected: " + p.selectedNameStyle.render("update") +
                           "\n\nUpdate the system, flatpaks and toolboxes in one go";
  for (auto _ : state) benchmark::DoNotOptimize(p.footerStyle.render(text));
}
BENCHMARK(BM_FooterBox);

void BM_ActiveTab(benchmark::State& state) {
  setUp();
  const auto& p = render::palette();
  for (auto _ : state)
    benchmark::DoNotOptimize(p.tabStyle.render(p.activeTabStyle.render("System Maintenance")));
}
BENCHMARK(BM_ActiveTab);

}  // namespace
