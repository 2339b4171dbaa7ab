// The whole screen: the too-small notice, the text shown before the terminal
// size is known, or the browser panel and the code panel in one of three
// layouts. Where the clickable parts landed is the layout's to say
// (browser/layout), not the text's.

#include <algorithm>
#include <string>

#include "browser/model.hpp"
#include "render/list_view.hpp"
#include "render/palette.hpp"
#include "render/panels.hpp"
#include "term/screen/style.hpp"

namespace browser {
namespace {

std::string tooSmallNotice(const model& m) {
  term::Style box;
  box.border(render::palette().normalBorder).alignHorizontal(0.5).alignVertical(0.5);
  const auto rows = static_cast<int>(m.height - 2);
  const auto cells = static_cast<int>(std::min(m.width, m.actualWidth) - 2);
  if (rows > 0) box.height(rows);
  if (cells > 0) box.width(cells);
  return box.render("Your terminal size is too small.\nPlease resize the terminal window.");
}

}  // namespace

std::string model::View() const {
  if (tooSmall) return tooSmallNotice(*this);

  if (!ready) {
    // The colour facts belong to the very first frame, which is this one.
    term::settleColorEnvironment();
    return "\n  Initializing...";
  }

  const auto left = [&] {
    return render::headerView(*this) + "\n" + render::listView(*this) + "\n" +
           render::footerView(*this);
  };
  const auto right = [&] { return render::codeHeaderView(*this) + "\n" + codeViewport.view(); };

  std::string screen;
  if (showCode && dualView)
    screen = term::joinHorizontal(0.5, {left(), right()});
  else if (showCode)
    screen = right();
  else
    screen = left();
  return screen;
}

}  // namespace browser
