// Cost of turning a frame into terminal bytes, and of decoding a read of input.

#include <string>

#include <benchmark/benchmark.h>

#include "term/frame_writer.hpp"
#include "term/input_decoder.hpp"

namespace {

// A styled screen like the browser's: bordered rows with colour escapes.
std::string makeFrame(int rows, int highlighted) {
  std::string frame;
  for (int r = 0; r < rows; ++r) {
    if (r) frame += '\n';
    frame += "\x1b[38;5;240m\xe2\x94\x82\x1b[0m";
    // Both prefixes take the place of the same two leading columns, so moving the highlight
    // changes a row's marker and style but not where its text starts.
    frame += r == highlighted ? "\x1b[1;38;5;212m\xe2\x96\xb6 recipe-name-" : "  recipe-name-";
    frame += std::to_string(r);
    frame += std::string(60, ' ');
    frame += "\x1b[0m\x1b[38;5;240m\xe2\x94\x82\x1b[0m";
  }
  return frame;
}

void BM_FrameOneRowMoved(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  // The two frames differ in rows 3 and 4 alone: going from a to b, row 3 loses the marker and row
  // 4 gains it. The smallest argument, 24, keeps both rows inside the frame.
  const std::string a = makeFrame(rows, 3), b = makeFrame(rows, 4);
  term::FrameWriter writer;
  writer.setSize(200, rows);
  // Rendered before the loop so that the writer already holds a. With flip false the first
  // measured frame is then b, and each later one differs from the frame before it.
  writer.render(a);
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(writer.render(flip ? a : b));
    flip = !flip;
  }
}
BENCHMARK(BM_FrameOneRowMoved)->Arg(24)->Arg(60)->Arg(200);

void BM_FrameUnchanged(benchmark::State& state) {
  const std::string a = makeFrame(60, 3);
  term::FrameWriter writer;
  writer.setSize(200, 60);
  // This first render stays outside the timing, so each measured call gets the same string as the
  // call before it.
  writer.render(a);
  for (auto _ : state) benchmark::DoNotOptimize(writer.render(a));
}
BENCHMARK(BM_FrameUnchanged);

void BM_DecodeMouseDragRead(benchmark::State& state) {
  std::string read;
  // One hundred SGR mouse reports, button code 32 (motion with the left button held), going from
  // column 1 to column 100 along row 10.
  for (int i = 0; i < 100; ++i) read += "\x1b[<32;" + std::to_string(i + 1) + ";10M";
  term::InputDecoder decoder;
  for (auto _ : state) benchmark::DoNotOptimize(decoder.decode(read));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * read.size()));
}
BENCHMARK(BM_DecodeMouseDragRead);

}  // namespace
