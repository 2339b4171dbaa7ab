// Cost and size of turning the browser's frames into terminal bytes: a
// highlight move, a one-row scroll of the list, and a full repaint, on the
// 80x24 screen of a 2,000-recipe category.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/one_category_model.hpp"
#include "browser/model.hpp"
#include "render/view.hpp"
#include "term/screen/rasterizer.hpp"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 24;

browser::model sizedModel() {
  return benchfix::oneCategoryModel(2000, kWidth, kHeight);
}

term::Canvas frameOf(const browser::model& m) {
  term::Canvas c(kWidth, kHeight);
  render::draw(m, render::makePalette(m.colors), c);
  return c;
}

browser::model pressed(browser::model m, const char* key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    term::KeyMsg k;
    k.text = key;
    m = m.Update(k).first;
  }
  return m;
}

// Renders the two frames in turn, each time from the other.
void alternate(benchmark::State& state, const term::Canvas& a, const term::Canvas& b) {
  term::Rasterizer r;
  std::string bytes;
  r.render(a, bytes);
  std::size_t total = 0;
  bool flip = false;
  for (auto _ : state) {
    bytes.clear();
    r.render(flip ? a : b, bytes);
    total += bytes.size();
    flip = !flip;
  }
  state.counters["bytes/frame"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_RasterizeHighlightMove(benchmark::State& state) {
  const browser::model m = sizedModel();
  alternate(state, frameOf(m), frameOf(pressed(m, "down")));
}
BENCHMARK(BM_RasterizeHighlightMove)->Unit(benchmark::kMicrosecond);

void BM_RasterizeOneRowScroll(benchmark::State& state) {
  // The highlight on the last visible row; one more step scrolls the list.
  const browser::model last = pressed(sizedModel(), "down", kHeight - 16 - 1);
  alternate(state, frameOf(last), frameOf(pressed(last, "down")));
}
BENCHMARK(BM_RasterizeOneRowScroll)->Unit(benchmark::kMicrosecond);

void BM_RasterizeFullRepaint(benchmark::State& state) {
  const term::Canvas frame = frameOf(sizedModel());
  term::Rasterizer r;
  std::string bytes;
  std::size_t total = 0;
  for (auto _ : state) {
    r.invalidate();
    bytes.clear();
    r.render(frame, bytes);
    total += bytes.size();
  }
  state.counters["bytes/frame"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RasterizeFullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
