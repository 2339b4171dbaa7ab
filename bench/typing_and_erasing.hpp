#pragma once
// The measured loop of a keystroke that changes a query: each message
// alternately types `type` and takes it back with Backspace, and the frame is
// drawn into an 80x40 canvas.

#include <benchmark/benchmark.h>

#include "browser/model.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"

namespace benchfix {

inline void typeAndErase(benchmark::State& state, browser::model m, const term::Msg& type) {
  const term::Msg erase = term::KeyMsg{"backspace", "", false, false};
  const render::Palette palette = render::makePalette(m.colors);
  term::Canvas canvas(80, 40);
  bool typing = true;
  for (auto _ : state) {
    m = m.Update(typing ? type : erase).first;
    typing = !typing;
    canvas.clear();
    render::draw(m, palette, canvas);
    benchmark::DoNotOptimize(canvas);
  }
}

}  // namespace benchfix
