/*
 * Resolves the colours and attributes of the panels into pens once, for the terminal's colour
 * facts, and then looks a pen up for each ink. The lookup hands out references into the palette,
 * so the palette must outlive their use.
 */
#include "render/palette.hpp"

#include <string>
#include <string_view>

#include "term/screen/style.hpp"

namespace render {
namespace {

// The program's colours, for a light and for a dark background.
constexpr term::AdaptiveColor kSelectionColor{"5", "5"};
constexpr term::AdaptiveColor kTextColor{"240", "#faebd7"};
constexpr term::AdaptiveColor kTabColor{"39", "#acd7e6"};
constexpr term::AdaptiveColor kMutedColor{"236", "#a8a8a8"};

}  // namespace

Palette makePalette(const term::ColorFacts& facts) {
  using term::kBold, term::kItalic, term::kUnderline;
  Palette p;
  p.title = term::resolvePen(facts, kBold, &kTextColor);
  p.activeTab = term::resolvePen(facts, kBold | kUnderline, &kTabColor);
  // Derived from the finished activeTab pen, so it must come after it.
  p.activeTabSpaces = term::spacePenOf(p.activeTab);
  p.selectedName = term::resolvePen(facts, kBold, &kSelectionColor);
  p.item = term::resolvePen(facts, 0, &kMutedColor);
  p.footerText = term::resolvePen(facts, 0, &kTextColor);
  p.help = term::resolvePen(facts, kItalic, &kMutedColor);
  p.description = term::resolvePen(facts, 0, &kMutedColor);
  p.nameMatch = term::resolvePen(facts, kUnderline, &kTextColor);
  p.selectedNameMatch = term::resolvePen(facts, kBold | kUnderline, &kSelectionColor);
  p.descriptionMatch = term::resolvePen(facts, kUnderline, &kMutedColor);
  // No ink leads to this pen: it is read as a member. It is resolved just like item and
  // description.
  p.muted = term::resolvePen(facts, 0, &kMutedColor);
  return p;
}

const term::Pen& Palette::pen(Ink ink) const {
  // Static because a reference to it is returned and must stay valid after the call.
  static const term::Pen plain;
  switch (ink) {
    case Ink::Plain:
      return plain;
    case Ink::Title:
      return title;
    case Ink::ActiveTab:
      return activeTab;
    case Ink::ActiveTabSpaces:
      return activeTabSpaces;
    case Ink::SelectedName:
      return selectedName;
    case Ink::Item:
      return item;
    case Ink::FooterText:
      return footerText;
    case Ink::Help:
      return help;
    case Ink::Description:
      return description;
    case Ink::NameMatch:
      return nameMatch;
    case Ink::SelectedNameMatch:
      return selectedNameMatch;
    case Ink::DescriptionMatch:
      return descriptionMatch;
  }
  // Reached only by a value outside the enumerators. With no default case above, compilers can
  // warn when a new ink lacks its pen.
  return plain;
}

}  // namespace render
