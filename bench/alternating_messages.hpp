#pragma once
// The measured loop of two messages that undo each other (Down and Up, a
// typed letter and Backspace): each iteration sends the next of them and
// draws the frame into an 80x40 canvas.

#include <benchmark/benchmark.h>

#include "browser/model.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"

namespace benchfix {

inline void alternate(benchmark::State& state, browser::model m, const term::Msg& first,
                      const term::Msg& second) {
  const render::Palette palette = render::makePalette(m.colors);
  term::Canvas canvas(80, 40);
  bool sendFirst = true;
  for (auto _ : state) {
    m = m.Update(sendFirst ? first : second).first;
    sendFirst = !sendFirst;
    canvas.clear();
    render::draw(m, palette, canvas);
    benchmark::DoNotOptimize(canvas);
  }
}

// A typed `letter` and Backspace.
inline void typeAndErase(benchmark::State& state, browser::model m, const term::Msg& letter) {
  alternate(state, std::move(m), letter, term::KeyMsg{"backspace", "", false, false});
}

}  // namespace benchfix
