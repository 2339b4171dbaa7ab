/*
 * Renders the header, the footer box and the code panel's title from hand-made models and compares
 * them cell by cell. A test builds a model with sizedModel, sets fields such as currentTab or
 * showSearch directly instead of sending messages, and passes it to a render_test view. The
 * returned text is split into lines, with plain taking out the escape sequences where colour does
 * not matter. Golden files hold whole panels for the models of panelCases; the later tests build
 * the rows they expect from small padding helpers, so their widths must agree with the renderer's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "term/text/width.hpp"

namespace {

using render_test::lines;
using render_test::plain;
using render_test::repeat;
using render_test::sizedModel;
using render_test::smallCatalogue;

// Pads by display cells, not bytes, and puts the odd cell after the text: "Apps" in 21 cells
// leaves a gap of 17, so 8 blanks go before it and 9 after. The text must not be wider than the
// cell, since a negative gap would become a huge size_t.
std::string centred(const std::string& s, int cells) {
  const int gap = cells - term::displayWidth(s);
  return std::string(static_cast<std::size_t>(gap / 2), ' ') + s +
         std::string(static_cast<std::size_t>(gap - gap / 2), ' ');
}

// Measures with displayWidth because the rows hold multi-byte and double-width characters, for
// which size() would give too few blanks. As in centred, the text must fit into the given cells.
std::string leftAligned(const std::string& s, int cells) {
  return s + std::string(static_cast<std::size_t>(cells - term::displayWidth(s)), ' ');
}

// An empty box row at 80 columns: 78 blanks between the two sides.
const std::string kBlank78 = "│" + std::string(78, ' ') + "│";
// The line character takes several bytes in UTF-8, so the fill comes from repeat and not from the
// std::string count constructor, which repeats a single char.
const std::string kBottom = "└" + repeat("─", 78) + "┘";

// The cells add up to 80: 5 for the left side and arrow, 21 + 28 + 21 for the three names, 5 for
// the right arrow and side. An empty neighbour name still takes its 21 blanks, which keeps the
// arrows in place.
std::string tabRow(const std::string& prev, const std::string& cur, const std::string& next) {
  return "│ ←  " + centred(prev, 21) + centred(cur, 28) + centred(next, 21) + "  → │";
}

// ---------------------------------------------------------------------------
// Golden files: every byte of the three panels, without colour and with 256
// colours on a dark background.

struct PanelCase {
  // Becomes part of the golden file's name, so it has to be unique among the cases; "long_names"
  // is also looked up by its text in ColourChangesNoCell.
  const char* name;
  // A function rather than a finished model, so that a test gets a fresh one on each call and
  // cannot change the case for the next.
  std::function<browser::model()> build;
};

std::vector<PanelCase> panelCases() {
  return {
      {"middle_tab",
       [] {
         auto m = sizedModel(smallCatalogue(), 80, 24);
         m.currentTab = 1;
         m.selectedRecipe = 1;
         return m;
       }},
      {"first_tab", [] { return sizedModel(smallCatalogue(), 80, 24); }},
      {"last_tab_side_by_side",
       [] {
         // At 160 columns the code panel stands beside the list, so its title comes without the
         // back button.
         auto m = sizedModel(smallCatalogue(), 160, 24);
         m.currentTab = 2;
         return m;
       }},
      {"single_category",
       [] {
         return sizedModel(render_test::makeCatalogue({{"General", {{"update", "Update", 0}}}}), 80,
                           24);
       }},
      {"search_focused",
       [] {
         // The search state is written by hand, so its parts have to agree: the query repeats the
         // field's value, the cursor and the window's end stand after its three characters, and
         // filteredRecipe holds the match that the query would find.
         auto m = sizedModel(smallCatalogue(), 80, 24);
         m.showSearch = true;
         m.textInput.focus();
         m.textInput.value = U"upd";
         m.textInput.pos = 3;
         m.textInput.windowEnd = 3;
         m.searchQuery = "upd";
         m.filteredRecipe = std::make_shared<const browser::RecipeList>(
             browser::RecipeList{{"update", "Update the system, flatpaks and containers", 1}});
         return m;
       }},
      {"search_no_match",
       [] {
         // Here focus() is not called and filteredRecipe keeps its initial value, which gives an
         // unfocused field and a footer without a recipe.
         auto m = sizedModel(smallCatalogue(), 80, 24);
         m.showSearch = true;
         m.textInput.value = U"zzz";
         m.textInput.pos = 3;
         m.textInput.windowEnd = 3;
         m.searchQuery = "zzz";
         return m;
       }},
      {"long_names",
       [] {
         std::string description;
         // Forty nine-letter words joined by single blanks. Seven of them take 7 * 9 + 6 = 69 of
         // the 76 cells and an eighth would need 79, so the text wraps to six lines and the footer
         // has to grow.
         for (int i = 0; i < 40; ++i) description += (i ? " " : "") + std::string("abcdefghi");
         auto m = sizedModel(
             render_test::makeCatalogue({
                 {"Aaaaaaaaaaaaaaaaaaaaaaaaa", {}},
                 {"Development Tools And Extras!!", {{std::string(56, 'n'), description, 0}}},
                 {"Zzzzzzzzzzzzzzzzzzzzzzzzz", {}},
             }),
             80, 24);
         // The 30-character category becomes the active tab, whose cell has 28, so this case also
         // covers a cut name. Its recipe's 56-character name is the shortest that colour pushes to
         // a line of its own.
         m.currentTab = 1;
         return m;
       }},
      {"empty_catalogue", [] { return sizedModel(render_test::makeCatalogue({}), 80, 24); }},
  };
}

// Draws the three panels of each case into one text, parted by marker lines, and compares it with
// a file such as panels_middle_tab.nocolor.txt. A new entry in panelCases therefore needs one
// golden file per profile.
void checkGoldens(const char* profile, term::ColorFacts facts) {
  for (const auto& c : panelCases()) {
    // The colours are put on after the model is built, so both profiles run on the same cases.
    const browser::model m = render_test::withColours(c.build(), facts);
    const std::string text = render_test::headerView(m) + "\n--- footer ---\n" +
                             render_test::footerView(m) + "\n--- code title ---\n" +
                             render_test::codeHeaderView(m) + "\n";
    render_test::expectGolden(std::string("panels_") + c.name + "." + profile + ".txt", text);
  }
}

TEST(PanelsGolden, NoColour) {
  // The string picks the golden file and the facts pick the colours; nothing ties the two
  // together, so they must be changed as a pair.
  checkGoldens("nocolor", render_test::kNoColour);
}

TEST(PanelsGolden, Ansi256Dark) {
  checkGoldens("ansi256", render_test::kAnsi256Dark);
}

// Colour never moves a cell: with the escape sequences taken out, every
// panel reads as without colour. The one exception is where the name's
// attribute bytes push it to the next footer line, tested below.
TEST(Panels, ColourChangesNoCell) {
  for (const auto& c : panelCases()) {
    // The 56-character name shares the label's line without colour but not with it, so the footers
    // differ by design. The name is wrapped in std::string because == on two const char* would
    // compare addresses.
    if (std::string(c.name) == "long_names") continue;
    const browser::model m = c.build();
    const std::string header = render_test::headerView(m), footer = render_test::footerView(m),
                      code = render_test::codeHeaderView(m);
    // Made from the same model as the uncoloured views, so that any difference can come from the
    // colours alone.
    const browser::model coloured = render_test::withColours(m, render_test::kAnsi256Dark);
    EXPECT_EQ(plain(render_test::headerView(coloured)), plain(header)) << c.name;
    EXPECT_EQ(plain(render_test::footerView(coloured)), plain(footer)) << c.name;
    EXPECT_EQ(plain(render_test::codeHeaderView(coloured)), plain(code)) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Header

TEST(Header, TabRowKeepsBothArrowsWithoutNeighbours) {
  struct Case {
    const char* label;
    catalogue::Catalogue cat;
    std::int64_t tab;
    // The whole row with its sides, so a missing neighbour is checked as 21 blanks and not merely
    // as an absent name.
    std::string want;
  };
  const Case cases[] = {
      {"first tab", smallCatalogue(), 0, tabRow("", "Apps", "General")},
      {"last tab", smallCatalogue(), 2, tabRow("General", "System", "")},
      {"single category", render_test::makeCatalogue({{"General", {}}}), 0,
       tabRow("", "General", "")},
      {"no category at all", render_test::makeCatalogue({}), 0, tabRow("", "", "")},
  };
  for (const auto& c : cases) {
    auto m = sizedModel(c.cat, 80, 24);
    m.currentTab = c.tab;
    // The tab row is the fourth line of the header, index 3, which is also the y of the tab zones
    // below.
    EXPECT_EQ(plain(lines(render_test::headerView(m))[3]), c.want) << c.label;
  }
}

// A rectangle reads left, top, right, bottom, with both ends included. The left zone runs from
// column 1, just inside the side, over 4 arrow cells and the 21 name cells to 25; the middle name
// takes 26 to 53, and the right zone the 25 cells from 54 to 78.
TEST(Header, TabZonesCoverArrowAndNeighbourCells) {
  auto m = sizedModel(smallCatalogue(), 80, 24);
  m.currentTab = 1;
  EXPECT_EQ(render_test::zoneRect(m, "leftTab"), std::vector<int>({1, 3, 25, 3}));
  EXPECT_EQ(render_test::zoneRect(m, "rightTab"), std::vector<int>({54, 3, 78, 3}));
  // Without the search row its zone must be absent, or a click on the tabs could be taken for a
  // click into the field.
  EXPECT_FALSE(render_test::zoneRect(m, "textInput"));
}

TEST(Header, ActiveTabIsBoldUnderlinedInTheTabColour) {
  auto m = sizedModel(smallCatalogue(), 80, 24, render_test::kAnsi256Dark);
  m.currentTab = 1;
  // The escape sequences stay in this row, as shownWith needs them to tell which pen the text was
  // drawn with.
  const std::string row = lines(render_test::headerView(m))[3];
  // #acd7e6 is entry 152 of the 256-colour palette.
  EXPECT_TRUE(render_test::shownWith(row, "General",
                                     {term::kBold | term::kUnderline, term::Color::index(152), {}}))
      << row;
  // Neighbour names and arrows carry no colour.
  EXPECT_TRUE(render_test::shownWith(row, " ←  ", {}));
  EXPECT_TRUE(render_test::shownWith(row, "Apps", {}));
}

TEST(Header, SearchRowReplacesTheTabsAndChangesTheHelp) {
  struct Case {
    const char* label;
    bool focused;
    std::string keys;
    // Blanks before the help text in its 78 cells. The focused text has 71 characters, a gap of 7
    // split into 3 and 4; the other has 61, a gap of 17 split into 8 and 9.
    int before;
  };
  const Case cases[] = {
      {"focused", true, "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Unfocus Search",
       3},
      {"not focused", false, "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit", 8},
  };
  for (const auto& c : cases) {
    auto m = sizedModel(smallCatalogue(), 80, 24);
    m.showSearch = true;
    if (c.focused) m.textInput.focus();
    const std::string header = render_test::headerView(m);
    const auto got = lines(header);
    // ASSERT and not EXPECT, because the rows are indexed up to 6 below and a shorter header would
    // be read past its end.
    ASSERT_EQ(got.size(), 8u) << c.label;
    // An empty field: the prompt, the cursor cell and 75 blanks.
    EXPECT_EQ(plain(got[3]), "│> " + std::string(76, ' ') + "│") << c.label;
    EXPECT_EQ(got[5], "│" + centred("↑ ↓ Navigate Recipes", 78) + "│") << c.label;
    EXPECT_EQ(got[6],
              "│" + std::string(static_cast<std::size_t>(c.before), ' ') + c.keys +
                  std::string(static_cast<std::size_t>(78 - c.before) - c.keys.size(), ' ') + "│")
        << c.label;

    // The field's zone takes the full row with both sides, columns 0 to 79, unlike the tab zones,
    // which leave the sides out.
    EXPECT_EQ(render_test::zoneRect(m, "textInput"), std::vector<int>({0, 3, 79, 3})) << c.label;
    EXPECT_FALSE(render_test::zoneRect(m, "leftTab")) << c.label;
  }
}

TEST(Header, FocusedCursorIsReverseVideoOnlyWithColour) {
  auto m = sizedModel(smallCatalogue(), 80, 24);
  m.showSearch = true;
  m.textInput.focus();
  const std::string coloured =
      render_test::headerView(render_test::withColours(m, render_test::kAnsi256Dark));
  EXPECT_TRUE(render_test::shownWith(coloured, "> ", {}));
  // Index 2 is the cell after the prompt's ">" and its blank, which is where the cursor stands in
  // an empty field.
  EXPECT_EQ(render_test::pensOf(coloured, ">  ")[2], (term::Pen{term::kReverse, {}, {}}));
  EXPECT_TRUE(render_test::shownWith(render_test::headerView(m), ">  ", {}));
}

// The name has 30 characters for 28 cells, so 27 stay and the ellipsis takes the last one. The
// header must still have 8 lines: a wrapped name would add one and move everything below it.
TEST(Header, ACategoryNameWiderThanItsCellIsCutAndTheRowKeepsItsLine) {
  auto m = sizedModel(render_test::makeCatalogue({{"Development Tools And Extras!!", {}}}), 80, 24,
                      render_test::kAnsi256Dark);
  const auto got = lines(render_test::headerView(m));
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(plain(got[3]), tabRow("", "Development Tools And Extra…", ""));
}

// ---------------------------------------------------------------------------
// Footer

TEST(Footer, BoxCellForCell) {
  // The highlight stays at its initial place, so on tab 1 the footer describes the first recipe of
  // General. The text width of 76 is 80 less two sides and one blank inside each of them.
  auto m = sizedModel(smallCatalogue(), 80, 24);
  m.currentTab = 1;
  const auto got = lines(render_test::footerView(m));
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0], "├" + repeat("─", 78) + "┤");
  EXPECT_EQ(got[1], "│ " + leftAligned("Selected: update", 76) + " │");
  EXPECT_EQ(got[2], kBlank78);
  EXPECT_EQ(got[3], "│ " + leftAligned("Update the system, flatpaks and containers", 76) + " │");
  EXPECT_EQ(got[4], kBlank78);
  EXPECT_EQ(got[5], kBlank78);
  EXPECT_EQ(got[6], kBlank78);
  EXPECT_EQ(got[7], kBottom);
}

// The label "Selected: " takes 10 of the 76 cells, so without colour a name of 66 just fits and 67
// does not. With colour the limit drops to 55: the attribute bytes count as 11 cells, and 10 + 55
// + 11 is again 76.
TEST(Footer, NameAndSelectedShareALineUntilTheAttributeBytesPushItDown) {
  struct Case {
    bool colour;
    int nameLength;
    bool ownLine;
  };
  const Case cases[] = {
      {true, 55, false},
      {true, 56, true},
      {false, 66, false},
      {false, 67, true},
  };
  for (const auto& c : cases) {
    const std::string name(static_cast<std::size_t>(c.nameLength), 'n');
    auto m = sizedModel(render_test::makeCatalogue({{"General", {{name, "", 0}}}}), 80, 24,
                        c.colour ? render_test::kAnsi256Dark : render_test::kNoColour);
    // The sequences are removed before the comparison, so the line break is still the one chosen
    // with them while the padding is measured on visible cells.
    const auto got = lines(plain(render_test::footerView(m)));
    ASSERT_EQ(got.size(), 8u);
    const std::string label =
        (c.colour ? "colour, " : "no colour, ") + std::to_string(c.nameLength);
    if (c.ownLine) {
      EXPECT_EQ(got[1], "│ " + leftAligned("Selected:", 76) + " │") << label;
      // The name moves into the row that is blank otherwise, so the box keeps its 8 rows either
      // way.
      EXPECT_EQ(got[2], "│ " + leftAligned(name, 76) + " │") << label;
    } else {
      EXPECT_EQ(got[1], "│ " + leftAligned("Selected: " + name, 76) + " │") << label;
      EXPECT_EQ(got[2], kBlank78) << label;
    }
  }
}

TEST(Footer, NameIsBoldInTheSelectionColour) {
  auto m = sizedModel(smallCatalogue(), 80, 24, render_test::kAnsi256Dark);
  // The highlighted recipe is "update"; its description starts with a capital "Update", so the
  // lower-case search text can match the name alone.
  m.currentTab = 1;
  EXPECT_TRUE(render_test::shownWith(render_test::footerView(m), "update",
                                     {term::kBold, term::Color::index(5), {}}));
  // The label has the footer's colour, #faebd7 as entry 230.
  EXPECT_TRUE(render_test::shownWith(render_test::footerView(m),
                                     "Selected: ", {0, term::Color::index(230), {}}));
}

TEST(Footer, GrowsOneRowPerExtraDescriptionLine) {
  struct Case {
    int words;  // nine-letter words; seven fit on a line
    // Divider, name, blank row and bottom edge make 4 rows, and the description has at least 4
    // more. 28 words fill exactly 4 lines, giving 8 rows; 29 need a fifth line, giving 9; 42 fill
    // 6, giving 10.
    std::size_t rows;
  };
  const Case cases[] = {{28, 8}, {29, 9}, {42, 10}};
  for (const auto& c : cases) {
    std::string description;
    for (int i = 0; i < c.words; ++i) description += (i ? " " : "") + std::string("abcdefghi");
    auto m = sizedModel(render_test::makeCatalogue({{"General", {{"x", description, 0}}}}), 80, 24);
    const auto got = lines(render_test::footerView(m));
    EXPECT_EQ(got.size(), c.rows) << c.words << " words";
    EXPECT_EQ(got.back(), kBottom);
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80);
  }
}

TEST(Footer, AWordWiderThanTheBoxIsBrokenAtItsEdge) {
  // A word as long as a line still starts after the empty line the wrap
  // leaves before it; a longer one is broken and fills the lines from the
  // first.
  struct Case {
    int length;
    std::vector<std::string> rows;  // the box's description rows
  };
  // A 76-cell word fits a line of its own but leaves an empty one before it. At 90 cells the word
  // is split into 76 and 14.
  const Case cases[] = {
      {76, {"", std::string(76, 'w')}},
      {90, {std::string(76, 'w'), std::string(14, 'w')}},
  };
  for (const auto& c : cases) {
    const std::string word(static_cast<std::size_t>(c.length), 'w');
    auto m = sizedModel(render_test::makeCatalogue({{"General", {{"x", word, 0}}}}), 80, 24);
    const auto got = lines(render_test::footerView(m));
    ASSERT_EQ(got.size(), 8u) << c.length;
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80) << c.length;
    // Description rows start at index 3 of the box, after the divider, the name row and the blank
    // row.
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(got[3 + i], "│ " + leftAligned(c.rows[i], 76) + " │") << c.length;
  }
}

TEST(Footer, ADescriptionsTabsAndWideCharactersTakeTheirCells) {
  // The description is put into cells as it was cleaned when it was read:
  // a tab as spaces, a wide character two cells, a combining mark none, and
  // a word of wide characters broken between two of them.
  const std::string han = "漢";
  std::string wideWord;
  // Fifty characters of two cells each make a word 100 cells wide.
  for (int i = 0; i < 50; ++i) wideWord += han;
  struct Case {
    const char* what;
    std::string description;
    std::vector<std::string> rows;  // the box's description rows
  };
  // The split of the wide word is counted in characters and cut in bytes: 38 characters fill the
  // 76 cells and the other 12 go to the next row, so substr needs 38 * han.size() to land between
  // two characters.
  const Case cases[] = {
      {"tab, wide and combining", "a\tb 漢字 e\xCC\x81 x", {"a b 漢字 e\xCC\x81 x"}},
      {"tab inside joined words", "one two\tthree", {"one two three"}},
      {"a wide word wider than the box",
       wideWord,
       {wideWord.substr(0, 38 * han.size()), wideWord.substr(38 * han.size())}},
  };
  for (const auto& c : cases) {
    auto m =
        sizedModel(render_test::makeCatalogue({{"General", {{"x", c.description, 0}}}}), 80, 24);
    const auto got = lines(render_test::footerView(m));
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80) << c.what;
    // The rows read below must exist; the exact height of the box is not the point of this test.
    ASSERT_GE(got.size(), 3 + c.rows.size()) << c.what;
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(got[3 + i], "│ " + leftAligned(c.rows[i], 76) + " │") << c.what;
  }
}

TEST(Footer, NoHighlightedRecipeShowsSelectedAlone) {
  struct Case {
    const char* label;
    std::function<browser::model()> build;
  };
  const Case cases[] = {
      {"empty catalogue", [] { return sizedModel(render_test::makeCatalogue({}), 80, 24); }},
      {"search without match",
       [] {
         auto m = sizedModel(smallCatalogue(), 80, 24);
         m.showSearch = true;
         m.searchQuery = "zzz";
         return m;
       }},
      {"index past the list's end",
       [] {
         auto m = sizedModel(smallCatalogue(), 80, 24);
         // The list is not searched and not empty here; the index alone points past its end, and
         // the footer has to treat that as no recipe.
         m.selectedRecipe = 7;
         return m;
       }},
  };
  for (const auto& c : cases) {
    const auto got = lines(plain(render_test::footerView(c.build())));
    ASSERT_EQ(got.size(), 8u) << c.label;
    EXPECT_EQ(got[1], "│ " + leftAligned("Selected:", 76) + " │") << c.label;
    // Rows 2 to 6 are the name's overflow row and the description area; row 7 is the bottom edge
    // and therefore left out.
    for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(got[i], kBlank78) << c.label << " row " << i;
  }
}

// ---------------------------------------------------------------------------
// Code panel title

TEST(CodeTitle, Table) {
  struct Case {
    const char* label;
    std::string name;
    bool sideBySide;
    // Three rows of 80 cells each. The title box takes the title's width, and the line after it
    // fills up with 76 less that width: "← update" has 8 cells, which leaves 68.
    std::vector<std::string> want;
  };
  // Longer than the 76 cells a title can have. It is cut to 75 letters and the ellipsis, or to 73
  // when the arrow and its blank take two cells.
  const std::string longName(80, 'n');
  const Case cases[] = {
      {"back button",
       "update",
       false,
       {" ┌" + repeat("─", 8) + "┐" + std::string(68, ' ') + " ",
        "┌┤← update├" + repeat("─", 68) + "┐",
        "│└" + repeat("─", 8) + "┘" + std::string(68, ' ') + "│"}},
      {"side by side",
       "update",
       true,
       {" ┌" + repeat("─", 6) + "┐" + std::string(70, ' ') + " ",
        "┌┤update├" + repeat("─", 70) + "┐",
        "│└" + repeat("─", 6) + "┘" + std::string(70, ' ') + "│"}},
      {"no recipe, back button",
       "",
       false,
       {" ┌──┐" + std::string(74, ' ') + " ", "┌┤← ├" + repeat("─", 74) + "┐",
        "│└──┘" + std::string(74, ' ') + "│"}},
      {"no recipe, side by side",
       "",
       true,
       {" ┌┐" + std::string(76, ' ') + " ", "┌┤├" + repeat("─", 76) + "┐",
        "│└┘" + std::string(76, ' ') + "│"}},
      {"title wider than the panel is cut",
       longName,
       true,
       {" ┌" + repeat("─", 76) + "┐ ", "┌┤" + std::string(75, 'n') + "…├┐",
        "│└" + repeat("─", 76) + "┘│"}},
      {"title wider than the panel, back button",
       longName,
       false,
       {" ┌" + repeat("─", 76) + "┐ ", "┌┤← " + std::string(73, 'n') + "…├┐",
        "│└" + repeat("─", 76) + "┘│"}},
  };
  for (const auto& c : cases) {
    // An empty name stands for an empty catalogue, which leaves no highlighted recipe to name in
    // the title.
    const auto cat = c.name.empty() ? render_test::makeCatalogue({})
                                    : render_test::makeCatalogue({{"General", {{c.name, "", 0}}}});
    // The width alone picks the form of the title: 160 columns for side by side, 80 for the back
    // button. The panel is 80 cells wide in both.
    auto m = sizedModel(cat, c.sideBySide ? 160 : 80, 24);
    EXPECT_EQ(lines(plain(render_test::codeHeaderView(m))), c.want) << c.label;
  }
}

TEST(CodeTitle, BackButtonZoneIsTheArrowAndItsSpace) {
  auto m = sizedModel(smallCatalogue(), 80, 24);
  m.showCode = true;
  // Columns 0 and 1 hold the corner and the title box's side, so the arrow is at 2 and its blank
  // at 3. The recipe's name after them is not part of the zone.
  EXPECT_EQ(render_test::zoneRect(m, "backButton"), std::vector<int>({2, 1, 3, 1}));

  // Set by hand at 80 columns, to show that the zone depends on this flag and not on the width.
  m.dualView = true;
  EXPECT_FALSE(render_test::zoneRect(m, "backButton"));
}

TEST(CodeTitle, TitleIsBoldInTheTextColour) {
  auto m = sizedModel(smallCatalogue(), 160, 24);
  m.currentTab = 1;
  for (bool dark : {true, false}) {
    m.colors = {term::ColorProfile::Ansi256, dark};
    // Must be set before layout is asked, as codeTitle is dereferenced below without a check.
    m.showCode = true;
    const term::Canvas c = render_test::frame(m);
    const render::Box title = *render::layout(m).codeTitle;
    // Without a back button the title's first letter comes right after the corner and the side, on
    // the middle of the three rows. Finding the "u" of "update" proves that the pen checked next
    // belongs to the title.
    EXPECT_EQ(c.at(title.x + 2, title.y + 1).grapheme(), "u");
    EXPECT_EQ(c.at(title.x + 2, title.y + 1).pen,
              (term::Pen{term::kBold, term::Color::index(dark ? 230 : 240), {}}));
  }
}

}  // namespace
