#include "render/palette.hpp"

namespace render {
namespace {

Palette build() {
  Palette p;
  p.normalBorder = {"─", "─", "│", "│", "┌", "┐", "└", "┘", "├", "┤", "┼", "┬", "┴"};
  p.titleBorder = p.normalBorder;
  p.titleBorder.left = "┤";
  p.titleBorder.right = "├";

  p.selectionColor = {"5", "5"};
  p.textColor = {"240", "#faebd7"};
  p.tabColor = {"39", "#acd7e6"};
  p.mutedColor = {"236", "#a8a8a8"};

  // In the order of building: each style after the ones it inherits from.
  p.selectionColorStyle = term::Style().foreground(p.selectionColor);
  p.textColorStyle = term::Style().foreground(p.textColor);
  p.tabColorStyle = term::Style().foreground(p.tabColor);
  p.mutedColorStyle = term::Style().foreground(p.mutedColor);
  p.sideBorderStyle = term::Style().border(p.normalBorder, {false, true, false, true});
  p.titleStyle = term::Style().bold().border(p.titleBorder).inherit(p.textColorStyle);
  p.tabStyle = term::Style().alignHorizontal(0.5).width(28);
  p.neighbourTabStyle = term::Style().width(21).inherit(p.tabStyle);
  p.arrowStyle = term::Style().width(4).inherit(p.tabStyle);
  p.activeTabStyle = term::Style().bold().inherit(p.tabColorStyle).underline();
  p.selectedNameStyle = term::Style().inherit(p.selectionColorStyle).bold();
  p.selectedItemStyle = term::Style().inherit(p.selectedNameStyle);
  p.itemStyle = term::Style().inherit(p.mutedColorStyle);
  p.footerStyle = term::Style()
                      .inherit(p.textColorStyle)
                      .border(p.normalBorder, {false, true, true, true})
                      .height(6)
                      .padding(0, 1, 0, 1);
  p.helpStyle = term::Style().inherit(p.mutedColorStyle).italic().inherit(p.sideBorderStyle);
  return p;
}

}  // namespace

const Palette& palette() {
  static const Palette p = build();
  return p;
}

}  // namespace render
