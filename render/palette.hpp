#pragma once
// The border glyph sets, the adaptive colours and the fifteen named styles,
// built once and read-only afterwards.

#include "term/screen/style.hpp"

namespace render {

struct Palette {
  term::BorderGlyphs normalBorder;
  term::BorderGlyphs titleBorder;
  term::AdaptiveColor selectionColor, textColor, tabColor, mutedColor;
  term::Style selectionColorStyle, textColorStyle, tabColorStyle, mutedColorStyle;
  term::Style sideBorderStyle, titleStyle, tabStyle, neighbourTabStyle, arrowStyle;
  term::Style activeTabStyle, selectedNameStyle, selectedItemStyle, itemStyle;
  term::Style footerStyle, helpStyle;
};

const Palette& palette();

}  // namespace render
