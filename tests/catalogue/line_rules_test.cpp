// How the lines of one recipe file become categories, recipes and
// descriptions.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/catalogue_builder.hpp"
#include "catalogue/line_splitter.hpp"
#include "catalogue/recipe_file_parser.hpp"
#include "tests/catalogue/recipe_dir.hpp"
#include "tests/fixtures/case_name.hpp"

namespace catalogue::testing {
namespace {

// Adjacent literals are joined only after the escapes in each have been read, so in "a" R "b" the
// hex escape that ends R cannot take the following b as one more digit. Written inside one
// literal, it would.
#define R "\xEF\xBF\xBD"  // U+FFFD

// One row of the table. The label also becomes part of the test's name, and gtest wants those
// names unique within a suite, so two rows must not share a label.
struct RulesCase {
  const char* label;
  std::string content;
  std::string expected;  // see describe()
};

// gtest finds this through the argument's namespace when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RulesCase& c, std::ostream* os) {
  *os << c.label;
}

// The catalogue of one recipe file whose bytes are `content`, its lines handed
// to the parser as the loader hands them over, without a file in between.
Catalogue parseFile(std::string_view content) {
  CatalogueBuilder builder;
  builder.setFile(0);
  RecipeFileParser parser(builder, content.size());
  // No line can be longer than the whole content, so with this limit the over-long branch stays
  // idle here; the splitter's own tests cover over-long lines. The branch keeps the callback the
  // same shape as the loader's.
  LineSplitter lines(content.size(), [&parser](std::string_view line, bool overLong) {
    if (overLong) {
      parser.overLongLine();
    } else {
      parser.line(line);
    }
  });
  lines.feed(content);
  // A last line without a line feed is known to be complete only now. In "# d\nfoo:" the header
  // foo: reaches the parser through this call, so it has to come before the builder is finished.
  lines.finish();
  // Finishing uses up the builder, hence the move; neither the builder nor the parser that was
  // given it may be used after this.
  return std::move(builder).finish();
}

// An empty fixture that only carries the parameter type. Its instances run in the suite
// Catalogue/LineRules, apart from the plain TEST further down, which has LineRules as its suite
// name but does not use this class.
class LineRules : public ::testing::TestWithParam<RulesCase> {};

TEST_P(LineRules, OneFile) {
  const RulesCase& c = GetParam();
  const Catalogue cat = parseFile(c.content);
  // The text shows categories and descriptions but neither the order of allRecipes nor the
  // similarity values, so the check for a well-formed catalogue follows. Both checks are
  // non-fatal, and a failing row reports the two together.
  EXPECT_EQ(describe(cat), c.expected);
  expectWellFormed(cat);
}

// The expected text lists categories in sorted order, not file order. In the row with system and
// dev, a: stands before any group line and goes to General, the next two recipes share System and
// c: goes to Dev, yet Dev is printed first. A category left without recipes is not printed: where
// foo is defined again under group x and bar is made private, only X[foo=two] remains. Some
// literals are split in the middle, as in "\x9B" "2J", so that the hex escape does not swallow the
// digit after it.
const RulesCase kRulesCases[] = {
    {"no recipes at all", "# only a comment\n\nset shell := [\"bash\"]\n", ""},
    {"last line without line feed counts", "# d\nfoo:", "General[foo=d]"},
    {"group holds until the next group line",
     "a:\n[group('system')]\ninstall-thing:\nother:\n[group('dev')]\nc:\n",
     "Dev[c=] General[a=] System[install-thing=, other=]"},
    {"blank group name means General", "[group('system')]\n[group(' ')]\nfoo:\n", "General[foo=]"},
    {"group name is trimmed and title-cased", "[group(' dev tools ')]\nfoo:\n", "Dev Tools[foo=]"},
    {"either quote opens or closes a group, after white space too",
     "[group(\"apps')]\nfoo:\n\xC2\xA0[group(\"dev')]\nbar:\n\v[group('x\")]\nbaz:\n",
     "Apps[foo=] Dev[bar=] X[baz=]"},
    {"group general joins the ungrouped recipes", "a:\n[group('general')]\nb:\n",
     "General[a=, b=]"},
    {"a group in an attribute list or in the colon form is a group line",
     "[no-cd, group('apps')]\nfoo:\n[group: \"beta\"]\nbar:\n[group(\"eta\"), group('x')]\nbaz:\n",
     "Apps[foo=] Beta[bar=] Eta[baz=]"},
    {"group line keeps the pending description", "# desc\n[group('x')]\nfoo:\n", "X[foo=desc]"},
    {"comment above the attribute lines describes",
     "# desc\n[group('x')]\n[no-cd]\n[confirm(\"Sure?\")]\nfoo:\n", "X[foo=desc]"},
    {"blank or other lines part a comment from its header",
     "# Include some of your custom scripts here!\n\nfoo:\n# vim: set ft=make :\n"
     "set shell := [\"bash\", \"-c\"]\nbar:\n# desc\n\n[group('x')]\nbaz:\n# gone\n \t\nqux:\n"
     "# gone too\n \xC2\xA0\t\xE3\x80\x80\nquux:\n",
     "General[foo=, bar=] X[baz=, qux=, quux=]"},
    {"comments in a recipe body describe nothing",
     "a:\n    echo a\n    # the cache lives in /var\n\tUsage: ujust a <option>\nb:\n",
     "General[a=, b=]"},
    {"doc attribute takes the place of the comment",
     "# c1\n[doc(\"from doc\")]\nfoo:\n# c2\n[doc('single')]\nbar:\n# c3\n[doc]\nbaz:\n"
     "[doc(\"tab\\there\\nnext \\\"q\\\" \\u{e9}\")]\nqux:\n",
     "General[foo=from doc, bar=single, baz=, qux=tab    here" R "next \"q\" \xC3\xA9]"},
    {"doc attributes in lists and the colon form",
     "[no-cd, doc(\"listed\")]\na:\n[doc: 'colon']\nb:\n[doc(never quoted)]\n# c\nc:\n",
     "General[a=listed, b=colon, c=c]"},
    {"private attribute lines hide the recipe below",
     "[private]\na:\n[private, no-cd]\nb:\n[no-cd,private]\n# c\nc:\n"
     "[confirm(\"private, really\")]\nd:\n[private]\n\ne:\nf:\n",
     "General[d=, e=, f=]"},
    {"a system attribute in a list drops the recipe, one parted by a blank line or given "
     "arguments does not",
     "[no-cd, windows]\na:\n[windows]\n\nb:\n[macos(\"x\")]\nc:\n[unix, no-cd]\nd:\n",
     "General[b=, c=, d=]"},
    {"second of two comments wins", "# first\n# second\nfoo:\n", "General[foo=second]"},
    {"description is used once", "# d\nfoo:\nbar:\n", "General[foo=d, bar=]"},
    {"comment markers and spacing", "##  Note\na:\n#\nb:\n#   \nc:\n",
     "General[a=#  Note, b=, c=]"},
    {"a comment beginning with ! describes nothing on the first line only",
     "#!/usr/bin/env just\na:\n    #!/usr/bin/bash\n    echo hi\nb:\n# gone\n#!/bin/sh\nc:\n"
     "# gone\n#  !spaced\nd:\n",
     "General[a=, b=, c=!/bin/sh, d=!spaced]"},
    {"recipe needing arguments clears the description, @ header takes it",
     "# installs\ninstall-app NAME:\n# quiet\n@quiet:\nnext:\n", "General[quiet=quiet, next=]"},
    {"private headers clear the description",
     "# one\n_setup:\nafter:\n# two\ntoggle-aliases:\nlast:\n",
     "General[after=, toggle-aliases=two, last=]"},
    {"variable assignments are not recipes and clear the description",
     "# c\nchannel := 'stable'\nx:=1\ny :=2\nfoo:\n", "General[foo=]"},
    {"indented key: value body line is no recipe", "a:\n    key: value\n  port: 8080\n",
     "General[a=]"},
    {"header forms", "Build_2-x: deps\nspaced : dep\nfoo bar:\n", "General[Build_2-x=, spaced=]"},
    {"the later of two definitions in one file counts",
     "# one\nfoo:\n# two\n[group('x')]\nfoo:\n# three\nbar:\n[private]\nbar:\n", "X[foo=two]"},
    {"unicode white space is trimmed",
     "\xC2\xA0\xE3\x80\x80# note\xE2\x80\x83\nfoo:\xC2\x85\n\v# vt\v\nbar:\n",
     "General[foo=note, bar=vt]"},
    {"any Unicode white space after # is skipped",
     "#\vx\nfoo:\n#\xE3\x80\x80ideographic\nbar:\n# \xC2\xA0 no-break\nbaz:\n",
     "General[foo=x, bar=ideographic, baz=no-break]"},
    {"carriage return inside a line is replaced", "# a\rb\nfoo:\n", "General[foo=a" R "b]"},
    {"escape sequences and C1 controls in a description",
     "# copy\x1b]52;c;SU5KRUNURUQ=\x07here\xC2\x9B"
     "2J\x9d"
     "0;t\x07\tend\nfoo:\n",
     "General[foo=copy" R "here" R R "    end]"},
    {"a replaced control separates the words of a group name",
     "[group('dev\x1b[1mtools\x85x')]\nfoo:\n[group('\x1b]0;t\x07')]\nbar:\n",
     "Dev" R "Tools" R "X[foo=] " R "[bar=]"},
    {"names beginning with - are not recipes and clear the description",
     "# one\n--edit:\nafter:\n# two\n-x A=\"1\":\nlast:\n", "General[after=, last=]"},
    {"a byte that is not UTF-8 keeps the whole description", "# caf\xE9 au lait\nfoo:\n",
     "General[foo=caf" R " au lait]"},
};

// The lambda turns each label into the last part of the test's name, so a single row can be picked
// with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Catalogue, LineRules, ::testing::ValuesIn(kRulesCases),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

// Windows line ends give the same catalogue as plain line feeds.
TEST(LineRules, CarriageReturnLineFeedMatchesLineFeed) {
  // The whole table is run again inside one test, so a new row is checked with both line ends
  // without further work.
  for (const RulesCase& c : kRulesCases) {
    std::string crlf;
    for (char ch : c.content) {
      // Only line feeds gain a carriage return. "# a\rb\nfoo:\n" becomes "# a\rb\r\nfoo:\r\n": the
      // return inside the comment must still come out as U+FFFD, while those before the line feeds
      // must leave no trace.
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    // The label is added to the message because one test covers all rows and its name does not
    // tell which row failed.
    EXPECT_EQ(describe(parseFile(crlf)), c.expected) << c.label;
  }
}

// What is shown of a category or a parameter is cleaned once, where the
// catalogue is built; the texts themselves stay as they were read, for a
// category is looked up by its name and a recipe runs with its values.
TEST(CatalogueBuilder, ShownTextsAreCleanedAndTheValuesKept) {
  Parameter p;
  p.name = "x";
  p.hasDefault = true;
  // The quotes belong to the default as written. Inside them stand a tab and a BEL, one control
  // for each of the two treatments checked below: the tab becomes four spaces, the BEL one U+FFFD.
  p.defaultText = "\"d\tq\x07\"";
  // The choices are string views. They point into literals, which live as long as the program, so
  // they remain valid after the builder is gone.
  p.choices = {"a\x1b[31mb", "c\td"};
  CatalogueBuilder builder;
  // The braces make a view of one parameter from the address of p, so p has to be alive during the
  // call.
  builder.add("Tab\tName\x9b", "foo", "", {&p, 1});
  const Catalogue cat = std::move(builder).finish();
  // Fatal, because the lines below index element 0, which an empty vector does not have.
  ASSERT_EQ(cat.categoryTitles.size(), 1u);
  EXPECT_EQ(cat.categories[0], "Tab\tName\x9b");
  EXPECT_EQ(cat.categoryTitles[0], "Tab    Name" R);
  ASSERT_EQ(cat.allRecipes.size(), 1u);
  const Parameter& kept = cat.allRecipes[0].parameters()[0];
  EXPECT_EQ(kept.defaultText, "\"d\tq\x07\"");
  EXPECT_EQ(kept.shownDefault, "\"d    q" R "\"");
  const std::vector<std::string_view> choices{"a\x1b[31mb", "c\td"};
  EXPECT_EQ(kept.choices, choices);
  ASSERT_EQ(kept.shownChoices.size(), 2u);
  // The whole escape sequence, five bytes from ESC to m, gives a single U+FFFD rather than one for
  // each byte.
  EXPECT_EQ(kept.shownChoices[0], "a" R "b");
  EXPECT_EQ(kept.shownChoices[1], "c    d");
}

#undef R

}  // namespace
}  // namespace catalogue::testing
