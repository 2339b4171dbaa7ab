#pragma once
// The look of the panels, decided once from the colour facts: the pens of
// every text and the boxes the texts stand in. Built at start-up and shared,
// never changed.

#include "term/screen/cell.hpp"
#include "term/screen/color_facts.hpp"
#include "term/screen/style.hpp"

namespace render {

struct Palette {
  term::Pen title;            // bold, in the text colour
  term::Pen activeTab;        // bold and underlined, in the tab colour
  term::Pen activeTabSpaces;  // its white space: underlined, in the tab colour alone
  term::Pen selectedName;     // bold, in the selection colour: the highlighted row and name
  term::Pen item;             // the other rows and the empty-catalogue notice, muted
  term::Pen footerText;       // the footer's texts, in the text colour
  term::Pen help;             // muted and italic

  term::Style sideBorders;    // a left and a right border
  term::Style titleBox;       // a border all round, its sides tees that sit on the rule
  term::Style activeCell;     // 28 cells, centred
  term::Style neighbourCell;  // 21 cells, centred
  term::Style arrowCell;      // 4 cells, centred
  term::Style footerBox;      // sides and bottom, a cell of padding either side, 6 rows at least
  term::Style notice;         // the too-small notice: a border all round, centred both ways
};

Palette makePalette(const term::ColorFacts& facts);

}  // namespace render
