#pragma once
// What the program loop runs: the browser's state and the palette it is drawn
// with. A copy per message copies the model's shared parts and two pointers.
// Around the browser's Update it does what needs the frame: a mouse message
// is resolved against the frame on the screen, and after every message the
// model learns what its own frame shows (fitToFrame).

#include <memory>
#include <optional>
#include <utility>

#include "browser/model.hpp"
#include "browser/mouse_target.hpp"
#include "render/layout.hpp"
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
  std::shared_ptr<std::optional<Layout>> onScreen;

  // The palette made from the model's colour facts; the model fitted to its
  // frame.
  static Screen of(browser::model m) {
    auto p = std::make_shared<const Palette>(makePalette(m.colors));
    m.cutNoticePen = p->muted;
    fitToFrame(m);
    return {std::move(m), std::move(p), std::make_shared<std::optional<Layout>>()};
  }

  term::Cmd Init() const { return model.Init(); }
  std::pair<Screen, term::Cmd> Update(const term::Msg& msg) const {
    browser::MouseTarget target;
    if (const auto* mouse = std::get_if<term::MouseMsg>(&msg)) target = targetOf(*mouse);
    auto [next, cmd] = model.Update(msg, target);
    // Quitting ends the loop: the model goes back to the program as it is.
    if (cmd.kind() != term::Cmd::Kind::Quit) fitToFrame(next);
    return {Screen{std::move(next), palette, onScreen}, std::move(cmd)};
  }
  void View(term::Canvas& canvas) const {
    Layout drawn = draw(model, *palette, canvas);
    if (drawn.panels) *onScreen = std::move(drawn);
  }

 private:
  // What the frame on the screen shows under the mouse: the frame last drawn
  // with panels; before one was drawn, the frame of the model (or, while the
  // too-small notice stands, of the last model with panels).
  browser::MouseTarget targetOf(const term::MouseMsg& mouse) const {
    if (onScreen->has_value()) return (*onScreen)->targetAt(mouse.x, mouse.y);
    const browser::model* frame = model.tooSmall ? model.lastFullFrame.get() : &model;
    return frame ? layout(*frame).targetAt(mouse.x, mouse.y) : browser::MouseTarget{};
  }
};

}  // namespace render
