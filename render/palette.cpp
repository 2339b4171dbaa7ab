#include "render/palette.hpp"

namespace render {
namespace {

constexpr term::AdaptiveColor kSelectionColor{"5", "5"};
constexpr term::AdaptiveColor kTextColor{"240", "#faebd7"};
constexpr term::AdaptiveColor kTabColor{"39", "#acd7e6"};
constexpr term::AdaptiveColor kMutedColor{"236", "#a8a8a8"};

constexpr term::BorderGlyphs kTitleBorder{"─", "─", "┤", "├", "┌", "┐", "└", "┘"};

term::Style centredCell(int cells) {
  term::Style s;
  s.width = cells;
  s.alignHorizontal = 0.5;
  return s;
}

}  // namespace

Palette makePalette(const term::ColorFacts& facts) {
  using term::kBold, term::kItalic, term::kUnderline;
  Palette p;
  p.title = term::resolvePen(facts, kBold, &kTextColor);
  p.activeTab = term::resolvePen(facts, kBold | kUnderline, &kTabColor);
  p.activeTabSpaces = term::spacePenOf(p.activeTab);
  p.selectedName = term::resolvePen(facts, kBold, &kSelectionColor);
  p.item = term::resolvePen(facts, 0, &kMutedColor);
  p.footerText = term::resolvePen(facts, 0, &kTextColor);
  p.help = term::resolvePen(facts, kItalic, &kMutedColor);

  p.sideBorders.border = &term::kNormalBorder;
  p.sideBorders.sides = {false, true, false, true};
  p.titleBox.border = &kTitleBorder;
  p.activeCell = centredCell(28);
  p.neighbourCell = centredCell(21);
  p.arrowCell = centredCell(4);
  p.footerBox.border = &term::kNormalBorder;
  p.footerBox.sides = {false, true, true, true};
  p.footerBox.height = 6;
  p.footerBox.padding = {0, 1, 0, 1};
  p.notice.border = &term::kNormalBorder;
  p.notice.alignHorizontal = 0.5;
  p.notice.alignVertical = 0.5;
  return p;
}

}  // namespace render
