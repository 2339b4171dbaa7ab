#include "browser/update.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "browser/dry_run_schedule.hpp"
#include "browser/finder_step.hpp"
#include "browser/key_routes.hpp"
#include "browser/layout.hpp"
#include "browser/panel_text.hpp"
#include "browser/search.hpp"

namespace browser {
namespace {

using term::Cmd;

// The code viewport has its sides and bottom.
term::Style codeFrame(int width) {
  term::Style s;
  s.width = width;
  s.border = &term::kNormalBorder;
  s.sides = {false, true, true, true};
  return s;
}

// The zones of the frame on screen: drawn from `drawn`, or from the last
// frame with panels while the too-small notice stands; none before the first.
Layout zonesOnScreen(const model& drawn) {
  const model* frame = drawn.tooSmall ? drawn.lastFullFrame.get() : &drawn;
  return frame ? layout(*frame) : Layout{};
}

bool in(const std::optional<Zone>& z, int x, int y) {
  return z && z->contains(x, y);
}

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

MouseOutcome handleMouse(model& m, const Layout& l, const term::MouseMsg& mouse) {
  if (overlayTakesMouse(m, mouse)) return {Flow::Return, Cmd::none(), Cmd::none(), Cmd::none()};
  const int x = mouse.x;
  const int y = mouse.y;
  MouseOutcome out;
  if (mouse.button == term::MouseButton::Left && mouse.action == term::MouseAction::Release) {
    if (in(l.textInput, x, y)) {
      out.fieldCmd = m.textInput.focus();
    } else if (m.textInput.focused) {
      out.fieldCmd = m.textInput.blur();
    }
    if (in(l.leftTab, x, y)) {
      changeTab(m, Direction::Left);
    } else if (in(l.rightTab, x, y)) {
      changeTab(m, Direction::Right);
    } else if (in(l.backButton, x, y)) {
      m.showCode = false;
    } else {
      for (const ListRow& row : l.listRows) {
        if (!row.zone.contains(x, y)) continue;
        if (row.entry == m.selectedRecipe) {
          if (runRecipe(m)) return {Flow::Return, Cmd::quit(), Cmd::none(), Cmd::none()};
        } else {
          m.selectedRecipe = row.entry;
        }
      }
    }
  } else if (mouse.button == term::MouseButton::WheelUp) {
    if (in(l.mainViewport, x, y)) changeRecipeScroll(m, Direction::Up);
  } else if (mouse.button == term::MouseButton::WheelDown) {
    if (in(l.mainViewport, x, y)) changeRecipeScroll(m, Direction::Down);
  }

  if (in(l.codeViewport, x, y)) out.codeCmd = m.codeViewport.update(mouse);
  return out;
}

void handleWindowSize(model& m, const model& drawn, const term::WindowSizeMsg& size) {
  m.height = size.height;
  m.actualWidth = size.width;
  m.tooSmall = !frameFits(size.width, size.height);
  m.dualView = size.width >= 2 * m.width;
  // The frame on screen until now becomes the one whose zones stay in force.
  if (!m.tooSmall) {
    m.lastFullFrame.reset();
  } else if (!drawn.tooSmall && drawn.ready) {
    model frame = drawn;
    frame.lastFullFrame.reset();
    m.lastFullFrame = std::make_shared<const model>(std::move(frame));
  }

  // The dry run's rows below the code panel's title, its bottom edge included.
  const int codeHeight = size.height - kTitleRows;
  if (m.ready) {
    m.codeViewport.height = codeHeight;
    return;
  }
  const int panelWidth = static_cast<int>(m.width);
  m.codeViewport = term::Viewport::create(panelWidth, codeHeight);
  m.codeViewport.frameStyle = codeFrame(panelWidth);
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
// dry run. Clicks are resolved through `onScreen`, or else through the frame
// drawn from `drawn`.
Cmd handle(model& m, const model& drawn, const Layout* onScreen, const term::Msg& msg) {
  Cmd codeCmd;
  Cmd fieldCmd;
  if (const auto* key = std::get_if<term::KeyMsg>(&msg)) {
    KeyOutcome out = handleKey(m, *key);
    if (out.flow == Flow::Return) return std::move(out.cmd);
    fieldCmd = std::move(out.cmd);
  } else if (const auto* mouse = std::get_if<term::MouseMsg>(&msg)) {
    std::optional<Layout> own;
    if (!onScreen) onScreen = &own.emplace(zonesOnScreen(drawn));
    MouseOutcome out = handleMouse(m, *onScreen, *mouse);
    if (out.flow == Flow::Return) return std::move(out.cmd);
    codeCmd = std::move(out.codeCmd);
    fieldCmd = std::move(out.fieldCmd);
  } else if (const auto* size = std::get_if<term::WindowSizeMsg>(&msg)) {
    handleWindowSize(m, drawn, *size);
  }
  Cmd searchCmd = m.showFinder ? finderStep(m, msg) : searchStep(m, msg);
  return Cmd::batch({std::move(codeCmd), std::move(fieldCmd), std::move(searchCmd)});
}

}  // namespace

std::pair<model, Cmd> model::Update(const term::Msg& msg, const Layout* onScreen) const {
  model m = *this;
  if (std::optional<Cmd> own = dryRunStep(m, msg)) return {std::move(m), std::move(*own)};
  Cmd cmd = handle(m, *this, onScreen, msg);
  // Quitting stops every task anyway.
  if (cmd.kind() == Cmd::Kind::Quit) return {std::move(m), std::move(cmd)};
  // Whatever moved the highlight, changed the list or the size, the next
  // frame shows the highlighted row.
  scrollViewport(m);
  // After the search step too, which may move the highlight: the panel's
  // text is for the recipe its title names.
  Cmd follow = followHighlight(m, showCode);
  return {std::move(m), Cmd::batch({std::move(cmd), std::move(follow)})};
}

}  // namespace browser
