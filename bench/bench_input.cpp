// Cost of decoding a read of input.

#include <string>

#include <benchmark/benchmark.h>

#include "term/runtime/input_decoder.hpp"

namespace {

void BM_DecodeMouseDragRead(benchmark::State& state) {
  std::string read;
  for (int i = 0; i < 100; ++i) read += "\x1b[<32;" + std::to_string(i + 1) + ";10M";
  // One decoder serves all iterations. The input ends on a complete report, so no iteration leaves
  // half a sequence for the next.
  term::InputDecoder decoder;
  for (auto _ : state) benchmark::DoNotOptimize(decoder.decode(read));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * read.size()));
}
BENCHMARK(BM_DecodeMouseDragRead);

}  // namespace
