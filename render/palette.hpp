#pragma once
// The look of the panels, decided once from the colour facts: the pen of
// each ink the layout names. Built at start-up and shared, never changed.

#include "render/layout.hpp"
#include "term/screen/cell.hpp"
#include "term/screen/color_facts.hpp"

namespace render {

struct Palette {
  term::Pen title;            // bold, in the text colour
  term::Pen activeTab;        // bold and underlined, in the tab colour
  term::Pen activeTabSpaces;  // its white space: underlined, in the tab colour alone
  term::Pen selectedName;     // bold, in the selection colour: the highlighted row and name
  term::Pen item;             // the other rows and the empty-catalogue notice, muted
  term::Pen footerText;       // the footer's texts, in the text colour
  term::Pen help;             // muted and italic
  // The finder's rows: descriptions muted; what the query matched underlined.
  term::Pen description, nameMatch, selectedNameMatch, descriptionMatch;
  // The code panel's own lines (the running notice, the cut notice): muted,
  // so that they do not read as output of the recipe.
  term::Pen muted;

  const term::Pen& pen(Ink ink) const;
};

Palette makePalette(const term::ColorFacts& facts);

}  // namespace render
