#include "render/place_argument_form.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "render/place_runs.hpp"
#include "term/text/plain_text.hpp"
#include "term/text/width.hpp"

namespace render {

using browser::ArgumentField;
using browser::ArgumentForm;
using browser::ArgumentVector;
using browser::shownArguments;
namespace {

using catalogue::Parameter;
using catalogue::ParameterKind;

constexpr std::string_view kKeys = "↑ ↓: Choose | Tab: Next Field | Enter: Run | Esc: Back";
// Title, blank, blank, command line, notice, keys, bottom edge.
constexpr int kFixedRows = 7;
constexpr int kRowsPerField = 2;
constexpr int kLabelCellsMax = 24;

// Text fit for cells at (x, y), cut to `cells`; returns the column after it.
int addCut(Layout& l, int x, int y, std::string_view shown, int cells, Ink ink) {
  if (term::displayWidth(shown) <= cells) return addText(l, x, y, shown, ink);
  return addText(l, x, y, l.keep(term::cutToWidth(shown, cells)), ink);
}

// Text from outside that is not yet safe (names, typed values, the command
// line, notices) at (x, y), made plain and cut to `cells`.
int addOutside(Layout& l, int x, int y, std::string_view text, int cells, Ink ink) {
  return addCut(l, x, y, shownIn(l, l.keep(term::plainText(text))), cells, ink);
}

std::string label(const Parameter& p) {
  std::string out;
  if (p.kind == ParameterKind::Plus) out += '+';
  if (p.kind == ParameterKind::Star) out += '*';
  out += p.name;
  return out;
}

// The row under a field: its choices, the one it holds marked, then its default.
void placeChoices(Layout& l, int x, int y, int right, const Parameter& p,
                  const ArgumentField& field) {
  for (std::size_t i = 0; i < p.shownChoices.size() && x < right; ++i) {
    const bool held = field.choice == i;
    x = addCut(l, x, y, p.shownChoices[i], right - x, held ? Ink::SelectedName : Ink::Item);
    x = std::min(right, x + 2);
  }
  if (x >= right) return;
  std::string fallback;
  if (p.kind != ParameterKind::Plain) fallback = "several values, space-separated; ";
  // Safe text joined to safe text: the line goes in as it is.
  fallback += p.hasDefault ? "default " + std::string(p.shownDefault) : "no default";
  addCut(l, x, y, l.keep(std::move(fallback)), right - x, Ink::Help);
}

}  // namespace

void placeArgumentForm(const model& m, Layout& l, const Box& box) {
  const ArgumentForm& form = *m.argumentForm;
  const int left = box.x + 2;
  const int right = box.x + box.width - 2;  // the column after the text
  const int inner = right - left;
  for (int row = 0; row < box.height; ++row)
    addBlanks(l, box.x + 1, box.y + row, box.width - 2, Ink::Plain);
  addGlyphColumn(l, box.x, box.y, box.height - 1, "│");
  addGlyphColumn(l, box.x + box.width - 1, box.y, box.height - 1, "│");
  const int bottom = box.y + box.height - 1;
  addGlyphs(l, box.x, bottom, 1, "└");
  addGlyphs(l, box.x + 1, bottom, box.width - 2, "─");
  addGlyphs(l, box.x + box.width - 1, bottom, 1, "┘");

  int y = box.y;
  const int shown = std::max(1, (box.height - kFixedRows) / kRowsPerField);
  const std::size_t first =
      form.focus + 1 > static_cast<std::size_t>(shown) ? form.focus + 1 - shown : 0;
  const std::size_t end = std::min(form.fields.size(), first + static_cast<std::size_t>(shown));
  std::string title = "Arguments for " + form.recipe;
  // Fields that do not fit are said to be there.
  if (end - first < form.fields.size()) {
    title += " (fields " + std::to_string(first + 1) + "-" + std::to_string(end) + " of " +
             std::to_string(form.fields.size()) + ")";
  }
  addOutside(l, left, y, title, inner, Ink::Title);
  y += 2;
  if (form.fields.empty()) {
    addOutside(l, left, y, form.recipe + " takes no arguments.", inner, Ink::FooterText);
    addText(l, left, bottom - 1, "Esc: Back", Ink::Help);
    return;
  }

  int labelCells = 0;
  for (const Parameter& p : form.parameters)
    labelCells = std::max(labelCells, static_cast<int>(label(p).size()));
  labelCells = std::min(labelCells, kLabelCellsMax) + 2;
  for (std::size_t i = first; i < end; ++i) {
    const Parameter& p = form.parameters[i];
    const ArgumentField& field = form.fields[i];
    const bool focused = i == form.focus;
    addOutside(l, left, y, label(p), labelCells - 2, focused ? Ink::SelectedName : Ink::FooterText);
    const int valueX = left + labelCells;
    if (focused) {
      l.formField = Box{valueX, y, field.input.cells(), 1};
    } else {
      addOutside(l, valueX, y, field.input.text(), right - valueX, Ink::Item);
    }
    placeChoices(l, valueX, y + 1, right, p, field);
    y += kRowsPerField;
  }

  const ArgumentVector v = argumentVector(form);
  const std::string line = v.missing.empty()
                               ? "Runs: ujust " + form.recipe + shownArguments(v.arguments)
                               : "Runs nothing yet";
  addOutside(l, left, bottom - 4, line, inner, Ink::FooterText);
  if (!form.notice.empty()) addOutside(l, left, bottom - 3, form.notice, inner, Ink::Help);
  addText(l, left, bottom - 1, kKeys, Ink::Help);
}

}  // namespace render
