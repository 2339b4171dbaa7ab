// Cost of wrapping a line of coloured runs by the cell rules, as the code
// viewport wraps a line that the expansion of its tabs made wider than the
// panel (read into runs once, outside the loop, as the panel's text is).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "term/screen/styled_lines.hpp"
#include "term/text/run_wrap.hpp"

namespace {

void BM_WrapText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "\x1b[32mecho\x1b[0m \"installing package number " + std::to_string(i) + "\" && ";
  const term::StyledLines lines = term::readStyledLines(text);
  const std::vector<term::StyledRun> runs = lines.line(0);
  std::vector<term::WrapRun> wrapping;
  for (const term::StyledRun& r : runs) wrapping.push_back({.text = r.text});
  for (auto _ : state)
    benchmark::DoNotOptimize(term::wrapRuns(wrapping, 78, term::WrapRules::Cells));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapText);

}  // namespace
