#include "browser/update.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "browser/argument_form_step.hpp"
#include "browser/dry_run_schedule.hpp"
#include "browser/finder_step.hpp"
#include "browser/key_routes.hpp"
#include "browser/search.hpp"

namespace browser {
namespace {

using term::Cmd;

enum class Flow { Continue, Return };

struct KeyOutcome {
  Flow flow = Flow::Continue;
  Cmd cmd;
};

KeyOutcome handleKey(model& m, const term::KeyMsg& key) {
  if (std::optional<Cmd> routed = routeKey(m, key)) return {Flow::Return, std::move(*routed)};
  const std::string& k = key.text;
  const bool focused = m.textInput.focused;
  Cmd fieldCmd;  // the search field's blink, cancelled
  if (k == "q" || k == "ctrl+c") return {Flow::Return, Cmd::quit()};
  if (k == "c") {
    if (!focused) m.showCode = !m.showCode;
  } else if (k == "s") {
    if (!focused && listPanelVisible(m)) {
      m.selectedRecipe = 0;
      const bool wasShown = m.showSearch;
      m.showSearch = !m.showSearch;
      return {Flow::Return, wasShown ? m.textInput.blur() : m.textInput.focus()};
    }
  } else if (k == "esc") {
    if (!focused) return {Flow::Return, Cmd::quit()};
    fieldCmd = m.textInput.blur();
  } else if (k == "up") {
    changeRecipeScroll(m, Direction::Up);
  } else if (k == "down") {
    changeRecipeScroll(m, Direction::Down);
  } else if (k == "left") {
    changeTab(m, Direction::Left);
  } else if (k == "right") {
    changeTab(m, Direction::Right);
  } else if (k == "enter") {
    // Without an entry under the highlight there is nothing to choose: the
    // browser simply goes on.
    return {Flow::Return, runRecipe(m) ? Cmd::quit() : Cmd::none()};
  }
  return {Flow::Continue, std::move(fieldCmd)};
}

struct MouseOutcome {
  Flow flow = Flow::Continue;
  Cmd cmd;       // the quit command when a row was chosen
  Cmd codeCmd;   // the code viewport's command
  Cmd fieldCmd;  // the search field's blink, started or cancelled
};

MouseOutcome handleMouse(model& m, const MouseTarget& target, const term::MouseMsg& mouse) {
  if (overlayTakesMouse(m, mouse)) return {Flow::Return, Cmd::none(), Cmd::none(), Cmd::none()};
  using Control = MouseTarget::Control;
  MouseOutcome out;
  if (mouse.button == term::MouseButton::Left && mouse.action == term::MouseAction::Release) {
    if (target.searchField) {
      out.fieldCmd = m.textInput.focus();
    } else if (m.textInput.focused) {
      out.fieldCmd = m.textInput.blur();
    }
    if (target.control == Control::LeftTab) {
      changeTab(m, Direction::Left);
    } else if (target.control == Control::RightTab) {
      changeTab(m, Direction::Right);
    } else if (target.control == Control::BackButton) {
      m.showCode = false;
    } else if (target.control == Control::Entry) {
      if (target.entry == m.selectedRecipe) {
        if (runRecipe(m)) return {Flow::Return, Cmd::quit(), Cmd::none(), Cmd::none()};
      } else {
        m.selectedRecipe = target.entry;
      }
    }
  } else if (mouse.button == term::MouseButton::WheelUp) {
    if (target.list) changeRecipeScroll(m, Direction::Up);
  } else if (mouse.button == term::MouseButton::WheelDown) {
    if (target.list) changeRecipeScroll(m, Direction::Down);
  }

  if (target.codeText) out.codeCmd = m.codeViewport.update(mouse);
  return out;
}

void handleWindowSize(model& m, const model& drawn, const term::WindowSizeMsg& size) {
  m.height = size.height;
  m.actualWidth = size.width;
  m.tooSmall = !frameFits(m, size.width, size.height);
  m.dualView = size.width >= 2 * m.panelWidth;
  // The frame on screen until now becomes the one clicks act on while the
  // notice stands.
  if (!m.tooSmall) {
    m.lastFullFrame.reset();
  } else if (!drawn.tooSmall && drawn.ready) {
    model frame = drawn;
    frame.lastFullFrame.reset();
    m.lastFullFrame = std::make_shared<const model>(std::move(frame));
  }
  m.ready = true;
}

}  // namespace

bool listPanelVisible(const model& m) {
  return m.dualView || !m.showCode;
}

void changeTab(model& m, Direction d) {
  if (!listPanelVisible(m)) return;
  const auto count = static_cast<std::int64_t>(m.categories ? m.categories->size() : 0);
  if (d == Direction::Left && m.currentTab > 0) {
    --m.currentTab;
    m.selectedRecipe = 0;
  } else if (d == Direction::Right && m.currentTab < count - 1) {
    ++m.currentTab;
    m.selectedRecipe = 0;
  }
}

void changeRecipeScroll(model& m, Direction d) {
  if (!listPanelVisible(m)) return;
  const auto count = static_cast<std::int64_t>(currentRecipes(m).size());
  if (d == Direction::Up && m.selectedRecipe > 0) {
    --m.selectedRecipe;
  } else if (d == Direction::Down && m.selectedRecipe < count - 1) {
    ++m.selectedRecipe;
  }
}

namespace {

// One message's effect on `m`, a copy of `drawn`, apart from the code panel's
// dry run. A mouse message acts on `target`, what the frame on screen shows
// under it.
Cmd handle(model& m, const model& drawn, const MouseTarget& target, const term::Msg& msg) {
  Cmd formCmd;
  if (std::optional<Cmd> own = argumentFormStep(m, msg, formCmd)) return std::move(*own);
  Cmd codeCmd;
  Cmd fieldCmd;
  if (const auto* key = std::get_if<term::KeyMsg>(&msg)) {
    KeyOutcome out = handleKey(m, *key);
    if (out.flow == Flow::Return) return std::move(out.cmd);
    fieldCmd = std::move(out.cmd);
  } else if (const auto* mouse = std::get_if<term::MouseMsg>(&msg)) {
    MouseOutcome out = handleMouse(m, target, *mouse);
    if (out.flow == Flow::Return) return std::move(out.cmd);
    codeCmd = std::move(out.codeCmd);
    fieldCmd = std::move(out.fieldCmd);
  } else if (const auto* size = std::get_if<term::WindowSizeMsg>(&msg)) {
    handleWindowSize(m, drawn, *size);
  }
  Cmd searchCmd = m.showFinder ? finderStep(m, msg) : searchStep(m, msg);
  return Cmd::batch(
      {std::move(codeCmd), std::move(fieldCmd), std::move(searchCmd), std::move(formCmd)});
}

}  // namespace

std::pair<model, Cmd> model::Update(const term::Msg& msg, const MouseTarget& target) const {
  model m = *this;
  if (std::optional<Cmd> own = dryRunStep(m, msg)) return {std::move(m), std::move(*own)};
  Cmd cmd = handle(m, *this, target, msg);
  // Quitting stops every task anyway.
  if (cmd.kind() == Cmd::Kind::Quit) return {std::move(m), std::move(cmd)};
  // After the search step too, which may move the highlight: the panel's
  // text is for the recipe its title names. (The list's window follows the
  // highlight on the drawing side, which knows the frame's rows.)
  Cmd follow = followHighlight(m, showCode);
  return {std::move(m), Cmd::batch({std::move(cmd), std::move(follow)})};
}

}  // namespace browser
