// Cost of wrapping a dry-run text with its colours, as the code panel's lines
// are wrapped once per dry run.

#include <benchmark/benchmark.h>

#include <string>

#include "term/text/word_wrap.hpp"

namespace {

void BM_WrapText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "\x1b[32mecho\x1b[0m \"installing package number " + std::to_string(i) + "\" && ";
  for (auto _ : state) benchmark::DoNotOptimize(term::wordWrap(text, 78));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapText);

}  // namespace
