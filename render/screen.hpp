#pragma once
// What the program loop runs: the browser's state and the palette it is drawn
// with. A copy per message copies the model's shared parts and one pointer.

#include <memory>
#include <utility>

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "render/view.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/screen/canvas.hpp"

namespace render {

struct Screen {
  browser::model model;
  std::shared_ptr<const Palette> palette;

  // The palette made from the model's colour facts.
  static Screen of(browser::model m) {
    auto p = std::make_shared<const Palette>(makePalette(m.colors));
    return {std::move(m), std::move(p)};
  }

  term::Cmd Init() const { return model.Init(); }
  std::pair<Screen, term::Cmd> Update(const term::Msg& msg) const {
    auto [next, cmd] = model.Update(msg);
    return {Screen{std::move(next), palette}, std::move(cmd)};
  }
  void View(term::Canvas& canvas) const { draw(model, *palette, canvas); }
};

}  // namespace render
