#include "render/view.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "render/keys_overlay.hpp"
#include "render/place_panels.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/widgets/draw_text_input.hpp"
#include "term/widgets/draw_viewport.hpp"

namespace render {

namespace {

// The line that stands in the code panel while a dry run takes long.
std::string runningNotice(std::string_view name) {
  std::string line = "Running ujust -n ";
  line += name;
  line += "...";
  return line;
}

// The code viewport in the code panel's box: its window as large as the box
// inside the frame; while a dry run takes long, one muted line in place of
// its text.
void drawCodeText(const model& m, const Palette& p, term::Canvas& canvas, const Box& box) {
  const term::Style& frame = codeFrame();
  term::Viewport shown = m.codeViewport;
  shown.width = box.width - frame.horizontalFrameSize();
  shown.height = box.height - frame.verticalFrameSize();
  if (m.dryRun.slow) {
    term::StyledLines::Builder notice;
    notice.add(runningNotice(m.dryRun.recipe), p.muted);
    shown.yOffset = 0;
    shown.setContent(term::Viewport::contentOf(notice.finish()));
  }
  term::drawViewport(canvas, shown, box.x, box.y, frame);
}

}  // namespace

void paint(const Layout& l, const Palette& p, term::Canvas& canvas) {
  for (const Run& r : l.runs) {
    switch (r.kind) {
      case Run::Kind::Text:
        canvas.print(r.x, r.y, r.text, p.pen(r.ink), p.pen(r.spaceInk));
        break;
      case Run::Kind::Blanks:
        canvas.fill(r.x, r.y, r.cells, p.pen(r.ink));
        break;
      case Run::Kind::Glyph:
        canvas.fill(r.x, r.y, r.cells, {}, r.text);
        break;
      case Run::Kind::GlyphColumn:
        for (int y = r.y; y < r.y + r.cells; ++y) canvas.fill(r.x, y, 1, {}, r.text);
        break;
    }
  }
}

Layout draw(const model& m, const Palette& p, term::Canvas& canvas) {
  Layout l = layout(m);
  if (canvas.width() == 0 && canvas.height() == 0) canvas.resize(l.cells, l.rows);
  // The too-small notice on a terminal too small even for it shows its last
  // rows; a frame with panels is as tall as the terminal.
  if (m.tooSmall) canvas.setTopRow(std::max(0, l.rows - canvas.height()));
  paint(l, p, canvas);
  const bool attributes = m.colors.colour();
  if (l.searchField)
    term::drawTextInput(canvas, m.textInput, l.searchField->x, l.searchField->y, attributes);
  if (l.formField) {
    const browser::ArgumentForm& form = *m.argumentForm;
    term::drawTextInput(canvas, form.fields[form.focus].input, l.formField->x, l.formField->y,
                        attributes);
  }
  if (l.finderField)
    term::drawTextInput(canvas, m.finderInput, l.finderField->x, l.finderField->y, attributes);
  if (l.codeText) drawCodeText(m, p, canvas, *l.codeText);
  // Over everything.
  if (m.showKeys && l.panels) paint(keysOverlay(m, 1, 1), p, canvas);
  return l;
}

}  // namespace render
