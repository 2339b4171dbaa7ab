#include "term/screen/style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/text/width.hpp"

namespace {

using term::ColorProfile;
using term::Style;

const term::BorderGlyphs kNormal = {"─", "─", "│", "│", "┌", "┐", "└",
                                    "┘", "├", "┤", "┼", "┬", "┴"};

term::BorderGlyphs titleGlyphs() {
  term::BorderGlyphs g = kNormal;
  g.left = "┤";
  g.right = "├";
  return g;
}

const term::AdaptiveColor kText = {"240", "#faebd7"};
const term::AdaptiveColor kTab = {"39", "#acd7e6"};
const term::AdaptiveColor kSelection = {"5", "5"};

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto nl = s.find('\n', start);
    out.push_back(s.substr(start, nl == std::string::npos ? nl : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

std::string stripEscapes(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '\x1b') {
      i += term::escapeSequenceLength(s, i);
    } else {
      out += s[i++];
    }
  }
  return out;
}

Style tabStyle() {
  return Style().alignHorizontal(0.5).width(28);
}

class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override { term::setColorEnvironmentForTesting(ColorProfile::Ansi256, true); }
};

TEST_F(StyleTest, TabCellsAreCentredWithTheOddSpaceOnTheRight) {
  const Style neighbour = Style().width(21).inherit(tabStyle());
  const Style arrow = Style().width(4).inherit(tabStyle());
  struct Case {
    const Style& style;
    std::string text, expected;
  } cases[] = {
      {arrow, "← ", " ←  "},
      {arrow, " →", "  → "},
      {neighbour, "", spaces(21)},
      {neighbour, "General", spaces(7) + "General" + spaces(7)},
      {neighbour, "Apps", spaces(8) + "Apps" + spaces(9)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.style.render(c.text), c.expected) << c.text;
}

TEST_F(StyleTest, PropertySetBeforeInheritingKeepsItsValue) {
  const Style neighbour = Style().width(21).inherit(tabStyle());
  EXPECT_EQ(neighbour.getWidth(), 21);
  // Padding is never inherited.
  const Style padded = Style().padding(0, 3, 0, 3);
  EXPECT_EQ(Style().inherit(padded).render("x"), "x");
}

TEST_F(StyleTest, BorderSidesAndGlyphsAreInheritedOneByOne) {
  const Style sides = Style().border(kNormal, {false, true, false, true});
  const Style help = Style().italic().inherit(sides);
  EXPECT_EQ(help.render("ab"), "│\x1b[3mab\x1b[0m│");
  // A side set before inheriting keeps its value; the others are taken.
  const Style topOnly = Style().borderLeft(false).inherit(Style().border(kNormal));
  EXPECT_EQ(topOnly.render("ab"), "──┐\nab│\n──┘");
}

TEST_F(StyleTest, BorderSideArguments) {
  struct Case {
    std::vector<bool> sides;
    std::string expected;
  } cases[] = {
      {{}, "┌─┐\n│x│\n└─┘"},
      {{false}, "x"},
      {{true, false}, "─\nx\n─"},
      {{false, true}, "│x│"},
      {{true, true, false}, "┌─┐\n│x│"},
      {{false, true, true, true}, "│x│\n└─┘"},
      {{true, false, false, true}, "┌─\n│x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Style().border(kNormal, c.sides).render("x"), c.expected) << c.sides.size();
}

TEST_F(StyleTest, TitleBoxKeepsItsGlyphsUncoloured) {
  const Style title = Style().bold().border(titleGlyphs()).inherit(Style().foreground(kText));
  EXPECT_EQ(title.render("Available ujust recipes"),
            "┌" + repeat("─", 23) + "┐\n┤\x1b[1;38;5;230mAvailable ujust recipes\x1b[0m├\n└" +
                repeat("─", 23) + "┘");
  EXPECT_EQ(stripEscapes(title.render("")), "┌┐\n┤├\n└┘");
}

TEST_F(StyleTest, TitleColourFollowsTheBackground) {
  const Style title = Style().bold().foreground(kText);
  term::setColorEnvironmentForTesting(ColorProfile::Ansi256, false);
  EXPECT_EQ(title.render("t"), "\x1b[1;38;5;240mt\x1b[0m");
  term::setColorEnvironmentForTesting(ColorProfile::Ansi256, true);
  EXPECT_EQ(title.render("t"), "\x1b[1;38;5;230mt\x1b[0m");
}

TEST_F(StyleTest, AttributeRunBytes) {
  const Style name = Style().inherit(Style().foreground(kSelection)).bold();
  EXPECT_EQ(name.render("NAME"), "\x1b[1;35mNAME\x1b[0m");
  struct Case {
    ColorProfile profile;
    Style style;
    std::string expected;
  } cases[] = {
      {ColorProfile::Ansi256, Style().italic().bold(), "\x1b[1;3mab\x1b[0m"},
      {ColorProfile::Ansi256, Style().reverse(), "\x1b[7mab\x1b[0m"},
      {ColorProfile::Ansi256, Style().foreground({"12", "12"}), "\x1b[94mab\x1b[0m"},
      {ColorProfile::TrueColor, Style().foreground(kText), "\x1b[38;2;250;235;215mab\x1b[0m"},
      {ColorProfile::TrueColor, Style().foreground({"nonsense", "#12345"}), "ab"},
      {ColorProfile::Ansi256, Style().bold(false), "ab"},
      {ColorProfile::NoColor, Style().bold().italic().foreground(kText), "ab"},
  };
  for (const auto& c : cases) {
    term::setColorEnvironmentForTesting(c.profile, true);
    EXPECT_EQ(c.style.render("ab"), c.expected);
  }
}

TEST_F(StyleTest, UnderlineStylesEachCharacterAndUnderlinesSpaces) {
  const Style active = Style().bold().inherit(Style().foreground(kTab)).underline();
  EXPECT_EQ(active.render("a b"),
            "\x1b[1;4;38;5;152;4ma\x1b[0m\x1b[38;5;152;4m \x1b[0m\x1b[1;4;38;5;152;4mb\x1b[0m");
  // Colour sequences inside pass through untouched.
  EXPECT_EQ(Style().underline().render("\x1b[31ma"), "\x1b[31m\x1b[4;4ma\x1b[0m");
  term::setColorEnvironmentForTesting(ColorProfile::NoColor, true);
  EXPECT_EQ(active.render("a b"), "a b");
}

TEST_F(StyleTest, EveryLineOpensAndClosesItsOwnRun) {
  EXPECT_EQ(Style().bold().render("a\nbc"), "\x1b[1ma\x1b[0m \n\x1b[1mbc\x1b[0m");
}

TEST_F(StyleTest, ActiveTabNameWiderThanItsCellIsCutAndCentred) {
  const Style active = Style().bold().inherit(Style().foreground(kTab)).underline();
  const std::string name = "Abcdefghij Klmnopqrst Uvwxyz12";  // 30 cells
  const auto rows = lines(tabStyle().render(active.render(name)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(stripEscapes(rows[0]), name.substr(0, 28));
  EXPECT_EQ(stripEscapes(rows[1]), spaces(13) + "12" + spaces(13));
  // The second row's characters carry their attributes; its fill does not.
  EXPECT_EQ(rows[1],
            spaces(13) + "\x1b[1;4;38;5;152;4m1\x1b[0m\x1b[1;4;38;5;152;4m2\x1b[0m" + spaces(13));
  EXPECT_EQ(term::displayWidth(rows[0]), 28);
}

TEST_F(StyleTest, FooterBoxFillsToSixRowsOrGrows) {
  const Style footer = Style()
                           .inherit(Style().foreground(kText))
                           .border(kNormal, {false, true, true, true})
                           .height(6)
                           .padding(0, 1, 0, 1);
  const std::string wide(76, 'w');
  const std::string bottom = "└" + repeat("─", 78) + "┘";
  for (int n : {3, 8}) {
    std::string text = "short\n\n" + wide;
    for (int i = 3; i < n; ++i) text += "\nline";
    const auto rows = lines(footer.render(text));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::max(n, 6) + 1)) << n;
    EXPECT_EQ(stripEscapes(rows[0]), "│ short" + spaces(72) + "│");
    EXPECT_EQ(stripEscapes(rows[1]), "│" + spaces(78) + "│");
    EXPECT_EQ(stripEscapes(rows[2]), "│ " + wide + " │");
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
      EXPECT_EQ(term::displayWidth(rows[i]), 80) << i;
    EXPECT_EQ(rows.back(), bottom);
  }
}

TEST_F(StyleTest, HeightAddsBlankLinesByVerticalAlignment) {
  struct Case {
    double position;
    std::string expected;
  } cases[] = {
      {0.0, "x\n \n \n "},
      {1.0, " \n \n \nx"},
      {0.5, " \nx\n \n "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Style().height(4).alignVertical(c.position).render("x"), c.expected);
  EXPECT_EQ(Style().height(1).render("a\nb"), "a\nb");
}

TEST_F(StyleTest, TooSmallNoticeIsCentredBothWays) {
  const Style notice =
      Style().border(kNormal).alignHorizontal(0.5).alignVertical(0.5).height(17).width(78);
  const auto rows =
      lines(notice.render("Your terminal size is too small.\nPlease resize the terminal window."));
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[8], "│" + spaces(23) + "Your terminal size is too small." + spaces(23) + "│");
  EXPECT_EQ(rows[9], "│" + spaces(22) + "Please resize the terminal window." + spaces(22) + "│");
  EXPECT_EQ(rows[7], "│" + spaces(78) + "│");
  EXPECT_EQ(rows[10], "│" + spaces(78) + "│");
}

TEST_F(StyleTest, TabsAndLineEnds) {
  EXPECT_EQ(Style().render("a\tb\r\n"), "a    b\r\n");  // nothing set: tabs only
  EXPECT_EQ(Style().alignHorizontal(0).render("a\tb\r\nc"), "a    b\nc     ");
  // A CR before a CR LF is a lone one: it shows, and only the pair's CR goes.
  EXPECT_EQ(Style().alignHorizontal(0).render("a\r\r\nb"), "a\xEF\xBF\xBD\nb ");
}

TEST_F(StyleTest, MaxWidthAndHeightCutLast) {
  const Style s = Style().border(kNormal).maxWidth(3).maxHeight(2);
  EXPECT_EQ(s.render("abcd"), "┌──\n│ab");
  EXPECT_EQ(Style().bold().maxWidth(2).render("abc"), "\x1b[1mab\x1b[0m");
}

TEST_F(StyleTest, FrameSizes) {
  const Style s = Style().border(kNormal, {false, true, true, true}).padding(1, 2, 0, 3);
  EXPECT_EQ(s.horizontalFrameSize(), 2 + 5);
  EXPECT_EQ(s.verticalFrameSize(), 1 + 1);
  EXPECT_EQ(Style().borderGlyphs(kNormal).horizontalFrameSize(), 0);
}

TEST(StyleLayout, CutToWidthKeepsEscapes) {
  struct Case {
    std::string line;
    int cells;
    std::string expected;
  } cases[] = {
      {"\x1b[1mabc\x1b[0m", 2, "\x1b[1mab\x1b[0m"},
      {"ab\x1b[1001zcd\x1b[1001z", 3, "ab\x1b[1001zc\x1b[1001z"},
      {"a漢b", 2, "a"},
      {"a漢b", 3, "a漢"},
      {"abc", 0, ""},
      {"abc", 5, "abc"},
      {"h\xc3\xa9llo", 2, "h\xc3\xa9"},
      {"\x1b[31mab\x1b[0mcd\x1b[2z", 3, "\x1b[31mab\x1b[0mc\x1b[2z"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::cutToWidth(c.line, c.cells), c.expected) << c.line;
}

TEST(StyleLayout, WidthIsTheWidestLine) {
  EXPECT_EQ(term::width("ab\n\x1b[1mabcd\x1b[0m\n漢"), 4);
  EXPECT_EQ(term::width(""), 0);
}

TEST(StyleLayout, PlaceHorizontal) {
  struct Case {
    int cells;
    double position;
    std::string text, expected;
  } cases[] = {
      {6, 0.5, "abc", " abc  "},  // odd gap: extra space after
      {6, 0.0, "ab", "ab    "},           {6, 1.0, "ab", "    ab"},
      {5, 0.5, "abc\na", " abc \n  a  "}, {3, 0.5, "abc", "abc"},   // no room: unchanged
      {2, 0.5, "abc\na", "abc\na"},       {5, 0.25, "a", "   a "},  // 4 * 0.25 = 1 after
  };
  for (const auto& c : cases)
    EXPECT_EQ(term::placeHorizontal(c.cells, c.position, c.text), c.expected) << c.text;
}

TEST(StyleLayout, JoinHorizontal) {
  struct Case {
    double position;
    std::vector<std::string> blocks;
    std::string expected;
  } cases[] = {
      {0.5, {"a\nb\nc\nd", "x\ny"}, "a \nbx\ncy\nd "},
      {0.5, {"a\nb\nc\nd", "x"}, "a \nb \ncx\nd "},  // odd extra line: on top
      {0.0, {"a\nb", "xy"}, "axy\nb  "},
      {1.0, {"a\nb", "xy"}, "a  \nbxy"},
      {0.5, {"\n┌\n│", "ab", "\n┐\n│"}, "    \n┌ab┐\n│  │"},
      {0.5, {"only\nblock"}, "only\nblock"},
      {0.5, {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(term::joinHorizontal(c.position, c.blocks), c.expected) << c.blocks.size();
}

}  // namespace

namespace {

// A stray ESC in the text (a recipe comment may carry one) must not pair up
// with the filling or the border and hide a cell.
TEST(StyleRender, StrayEscapeDoesNotSwallowTheFilling) {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
  const term::Style style = term::Style().width(10).bold();
  for (const std::string text : {"ab\x1b", "\x1b", "a\x1b\nb", "x\x1b]0;never ended"}) {
    const std::string out = style.render(text);
    std::size_t start = 0;
    while (true) {
      const std::size_t end = out.find('\n', start);
      const std::string line = out.substr(start, end == std::string::npos ? end : end - start);
      EXPECT_EQ(term::displayWidth(line), 10) << line;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
}

}  // namespace
