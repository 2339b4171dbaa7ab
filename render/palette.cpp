#include "render/palette.hpp"

#include "browser/colours.hpp"
#include "term/screen/style.hpp"

namespace render {

Palette makePalette(const term::ColorFacts& facts) {
  using term::kBold, term::kItalic, term::kUnderline;
  Palette p;
  p.title = term::resolvePen(facts, kBold, &browser::kTextColor);
  p.activeTab = term::resolvePen(facts, kBold | kUnderline, &browser::kTabColor);
  p.activeTabSpaces = term::spacePenOf(p.activeTab);
  p.selectedName = term::resolvePen(facts, kBold, &browser::kSelectionColor);
  p.item = term::resolvePen(facts, 0, &browser::kMutedColor);
  p.footerText = term::resolvePen(facts, 0, &browser::kTextColor);
  p.help = term::resolvePen(facts, kItalic, &browser::kMutedColor);
  p.description = term::resolvePen(facts, 0, &browser::kMutedColor);
  p.nameMatch = term::resolvePen(facts, kUnderline, &browser::kTextColor);
  p.selectedNameMatch = term::resolvePen(facts, kBold | kUnderline, &browser::kSelectionColor);
  p.descriptionMatch = term::resolvePen(facts, kUnderline, &browser::kMutedColor);
  return p;
}

const term::Pen& Palette::pen(browser::Ink ink) const {
  static const term::Pen plain;
  switch (ink) {
    case browser::Ink::Plain:
      return plain;
    case browser::Ink::Title:
      return title;
    case browser::Ink::ActiveTab:
      return activeTab;
    case browser::Ink::ActiveTabSpaces:
      return activeTabSpaces;
    case browser::Ink::SelectedName:
      return selectedName;
    case browser::Ink::Item:
      return item;
    case browser::Ink::FooterText:
      return footerText;
    case browser::Ink::Help:
      return help;
    case browser::Ink::Description:
      return description;
    case browser::Ink::NameMatch:
      return nameMatch;
    case browser::Ink::SelectedNameMatch:
      return selectedNameMatch;
    case browser::Ink::DescriptionMatch:
      return descriptionMatch;
  }
  return plain;
}

}  // namespace render
