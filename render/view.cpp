#include "render/view.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "browser/dry_run.hpp"
#include "browser/layout.hpp"
#include "render/list_view.hpp"
#include "render/panels.hpp"
#include "term/text/text_lines.hpp"
#include "term/text/word_wrap.hpp"

namespace render {
namespace {

constexpr std::string_view kTooSmall =
    "Your terminal size is too small.\nPlease resize the terminal window.";

// While a dry run takes long, one muted line in place of the panel's text.
void drawRunningNotice(const browser::model& m, term::Canvas& canvas, int x, int y) {
  term::Viewport notice = m.codeViewport;
  notice.yOffset = 0;
  notice.setContent(browser::mutedLine(browser::runningNotice(m.dryRun.recipe), m.colors));
  notice.draw(canvas, x, y);
}

void makeFit(term::Canvas& canvas, int width, int height) {
  if (canvas.width() == 0 && canvas.height() == 0) canvas.resize(width, height);
}

void drawTooSmall(const browser::model& m, const Palette& p, term::Canvas& canvas) {
  term::Style box = p.notice;
  const auto rows = static_cast<int>(m.height - 2);
  const auto cells = static_cast<int>(std::min(m.width, m.actualWidth) - 2);
  if (rows > 0) box.height = rows;
  if (cells > 0) box.width = cells;
  const std::string text = cells > 0 ? term::wordWrap(kTooSmall, cells) : std::string(kTooSmall);
  std::vector<term::Line> lines;
  for (std::string_view line : term::splitLines(text)) lines.emplace_back(line, term::Pen{});
  int widest = 0;
  for (const term::Line& line : lines) widest = std::max(widest, line.cells());
  const int height = std::max(box.height, static_cast<int>(lines.size())) + 2;
  makeFit(canvas, std::max(box.width, widest) + 2, height);
  canvas.setTopRow(std::max(0, height - canvas.height()));
  box.draw(canvas, 0, 0, lines);
}

}  // namespace

void draw(const browser::model& m, const Palette& p, term::Canvas& canvas) {
  if (m.tooSmall) return drawTooSmall(m, p, canvas);
  if (!m.ready) {
    makeFit(canvas, 17, 2);
    canvas.print(2, 1, "Initializing...", {});
    return;
  }

  const browser::Layout l = browser::layout(m);
  makeFit(canvas, l.cells, l.rows);
  canvas.setTopRow(std::max(0, l.rows - canvas.height()));
  if (!m.showCode || m.dualView) {
    int y = l.browserTop;
    y += drawHeader(m, p, canvas, 0, y);
    y += drawList(m, p, canvas, 0, y);
    drawFooter(m, p, canvas, 0, y);
  }
  if (m.showCode) {
    const int y = l.codeTop + drawCodeHeader(m, p, canvas, l.codeX, l.codeTop);
    if (m.dryRun.slow) {
      drawRunningNotice(m, canvas, l.codeX, y);
    } else {
      m.codeViewport.draw(canvas, l.codeX, y);
    }
  }
}

}  // namespace render
