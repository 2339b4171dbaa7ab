#pragma once
// What the program loop runs: the browser's state and the palette it is drawn
// with. A copy per message copies the model's shared parts and one pointer.

#include <memory>
#include <optional>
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
  // The layout of the last frame with panels drawn: the one on the screen,
  // or under the too-small notice that stands there now. Clicks are resolved
  // through it. Shared by the copies the loop makes, written by View.
  std::shared_ptr<std::optional<browser::Layout>> onScreen;

  // The palette made from the model's colour facts.
  static Screen of(browser::model m) {
    auto p = std::make_shared<const Palette>(makePalette(m.colors));
    return {std::move(m), std::move(p), std::make_shared<std::optional<browser::Layout>>()};
  }

  term::Cmd Init() const { return model.Init(); }
  std::pair<Screen, term::Cmd> Update(const term::Msg& msg) const {
    auto [next, cmd] = model.Update(msg, onScreen->has_value() ? &**onScreen : nullptr);
    return {Screen{std::move(next), palette, onScreen}, std::move(cmd)};
  }
  void View(term::Canvas& canvas) const {
    browser::Layout drawn = draw(model, *palette, canvas);
    if (drawn.panels) *onScreen = std::move(drawn);
  }
};

}  // namespace render
