// Cost of measuring and painting a row of text, the work every row of every
// frame does: plain ASCII (nearly all of what the browser shows) and mixed
// text (accents, CJK, emoji with variation selectors, joined sequences, flags).

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "term/screen/canvas.hpp"
#include "term/screen/paint_runs.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/text/width.hpp"

namespace {

constexpr int kWidth = 80;

const std::string& asciiRow() {
  static const std::string row =
      "  update-firmware      Update device firmware with fwupdmgr and reboot if asked";
  return row;
}

const std::string& mixedRow() {
  static const std::string row =
      "  caf\u00e9 e\u0301t\u00e9 \u6f22\u5b57 \u2600\ufe0f \u26a0\ufe0f "
      "\U0001F468\u200d\U0001F469\u200d\U0001F467 \U0001F1E9\U0001F1EA na\u00efve "
      "\ud55c\uae00 \U0001F44D\U0001F3FD ok";
  return row;
}

const std::string& rowOf(const benchmark::State& state) {
  return state.range(0) == 0 ? asciiRow() : mixedRow();
}

void BM_DisplayWidth(benchmark::State& state) {
  const std::string& row = rowOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(term::displayWidth(row));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * row.size()));
}
BENCHMARK(BM_DisplayWidth)->ArgName("mixed")->Arg(0)->Arg(1);

void BM_CanvasPrint(benchmark::State& state) {
  const std::string& row = rowOf(state);
  term::Canvas canvas(kWidth, 1);
  for (auto _ : state) benchmark::DoNotOptimize(canvas.print(0, 0, row, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * row.size()));
}
BENCHMARK(BM_CanvasPrint)->ArgName("mixed")->Arg(0)->Arg(1);

// A coloured row as the code panel holds it: read into runs once, painted
// every frame.
void BM_PaintRuns(benchmark::State& state) {
  const term::StyledLines lines = term::readStyledLines("\x1b[1m" + rowOf(state) + "\x1b[m");
  term::Canvas canvas(kWidth, 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(term::paintRuns(canvas, 0, 0, lines.line(0), kWidth));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rowOf(state).size()));
}
BENCHMARK(BM_PaintRuns)->ArgName("mixed")->Arg(0)->Arg(1);

}  // namespace
