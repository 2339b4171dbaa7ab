#include "render/view.hpp"

#include <algorithm>

#include "browser/dry_run.hpp"
#include "browser/place_keys_overlay.hpp"

namespace render {

namespace {

// While a dry run takes long, one muted line in place of the panel's text.
void drawRunningNotice(const browser::model& m, term::Canvas& canvas, int x, int y) {
  term::Viewport notice = m.codeViewport;
  notice.yOffset = 0;
  notice.setContent(browser::mutedContent(browser::runningNotice(m.dryRun.recipe), m.colors));
  notice.draw(canvas, x, y);
}

}  // namespace

void paint(const browser::Layout& l, const Palette& p, term::Canvas& canvas) {
  for (const browser::Run& r : l.runs) {
    switch (r.kind) {
      case browser::Run::Kind::Text:
        canvas.print(r.x, r.y, r.text, p.pen(r.ink), p.pen(r.spaceInk));
        break;
      case browser::Run::Kind::Blanks:
        canvas.fill(r.x, r.y, r.cells, p.pen(r.ink));
        break;
      case browser::Run::Kind::Glyph:
        canvas.fill(r.x, r.y, r.cells, {}, r.text);
        break;
      case browser::Run::Kind::GlyphColumn:
        for (int y = r.y; y < r.y + r.cells; ++y) canvas.fill(r.x, y, 1, {}, r.text);
        break;
    }
  }
}

browser::Layout draw(const browser::model& m, const Palette& p, term::Canvas& canvas) {
  browser::Layout l = browser::layout(m);
  if (canvas.width() == 0 && canvas.height() == 0) canvas.resize(l.cells, l.rows);
  // The too-small notice on a terminal too small even for it shows its last
  // rows; a frame with panels is as tall as the terminal.
  if (m.tooSmall) canvas.setTopRow(std::max(0, l.rows - canvas.height()));
  paint(l, p, canvas);
  if (l.searchField)
    m.textInput.draw(canvas, l.searchField->x, l.searchField->y, m.colors.colour());
  if (l.finderField)
    m.finderInput.draw(canvas, l.finderField->x, l.finderField->y, m.colors.colour());
  if (l.codeText) {
    if (m.dryRun.slow) {
      drawRunningNotice(m, canvas, l.codeText->x, l.codeText->y);
    } else {
      m.codeViewport.draw(canvas, l.codeText->x, l.codeText->y);
    }
  }
  // Over everything.
  if (m.showKeys && l.panels) paint(browser::keysOverlay(m, 1, 1), p, canvas);
  return l;
}

}  // namespace render
