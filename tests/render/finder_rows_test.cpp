// The finder's rows as drawn: the header's field and count, and the result
// rows with name, matched alias, description and the matched characters
// emphasised (underlined; nothing without colour), at 80 and 160 columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/fixture.hpp"

namespace render_test {
namespace {

constexpr int kFirstListRowOnCanvas = 8;

catalogue::Catalogue finderCatalogue() {
  return makeCatalogue({
      {"System",
       {{"update", "Update the system, flatpaks and containers", 0, "up upgrade "},
        {"toggle-tpm2", "Toggle automatic LUKS unlocking with the TPM", 0},
        {"rebase-helper",
         "Rebase onto another image: a long description that goes on well past the width of "
         "the list panel",
         0}}},
  });
}

browser::model typed(int width, term::ColorFacts colours, const std::string& query) {
  browser::model m = sizedModel(finderCatalogue(), width, 24, colours);
  m = m.Update(term::KeyMsg{"/", "/", false, false}).first;
  if (!query.empty()) m = m.Update(term::KeyMsg{query, query, false, false}).first;
  return m;
}

std::string padded(const std::string& text) {
  return "│" + text + std::string(78 - term::displayWidth(text), ' ') + "│";
}

struct RowCase {
  const char* query;
  std::vector<std::string> rows;  // the list's first rows, as they show
  int underlinedColumn;           // a cell of a match on the first row
  int plainColumn;                // a cell of the first row outside any match
};

TEST(FinderRows, SayWhyEachRecipeMatched) {
  const RowCase cases[] = {
      {"luks",
       {padded("▶ toggle-tpm2  Toggle automatic LUKS unlocking with the TPM"), padded("")},
       34,
       32},
      {"upgr", {padded("▶ update (upgrade)  Update the system, flatpaks and containers")}, 12, 4},
      {"rebase long",
       {"│▶ rebase-helper  Rebase onto another image: a long description that goes on we│"},
       3,
       26},
      {"zzz", {padded("  No recipe matches \"zzz\"")}, -1, 3},
  };
  for (const int width : {80, 160}) {
    for (const RowCase& c : cases) {
      SCOPED_TRACE(std::string(c.query) + " at " + std::to_string(width));
      for (const term::ColorFacts colours : {kNoColour, kAnsi256Dark}) {
        const browser::model m = typed(width, colours, c.query);
        const std::vector<std::string> rows = lines(plain(listView(m)));
        ASSERT_GE(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(rows[i], c.rows[i]);
        const term::Canvas canvas = frame(m, width, 24);
        const auto underlined = [&](int column) {
          return (canvas.at(column, kFirstListRowOnCanvas).pen.attrs & term::kUnderline) != 0;
        };
        if (c.underlinedColumn >= 0) {
          EXPECT_EQ(underlined(c.underlinedColumn), colours.colour())
              << "column " << c.underlinedColumn;
        }
        EXPECT_FALSE(underlined(c.plainColumn)) << "column " << c.plainColumn;
      }
    }
  }
}

TEST(FinderRows, WithoutRecipesSaysWhereTheyWereLookedFor) {
  browser::model m = sizedModel(makeCatalogue({}), 80, 24);
  m = m.Update(term::KeyMsg{"/", "/", false, false}).first;
  ASSERT_TRUE(m.showFinder);
  EXPECT_EQ(lines(plain(listView(m))).front(),
            padded("  No recipes found in " + std::string(catalogue::kRecipeDirectory)));
}

TEST(FinderRows, TheFieldRowCountsMatchesOutOfAll) {
  for (const int width : {80, 160}) {
    const std::vector<std::string> header = lines(plain(headerView(typed(width, kNoColour, "t"))));
    ASSERT_GE(header.size(), 4u);
    // The field: prompt, text, cursor cell and filling (58 cells); the count
    // at the row's end.
    EXPECT_EQ(header[3], "│/ t" + std::string(55 + 13, ' ') + "3 of 3 │");
    EXPECT_EQ(term::displayWidth(header[3]), 80);
  }
}

}  // namespace
}  // namespace render_test
