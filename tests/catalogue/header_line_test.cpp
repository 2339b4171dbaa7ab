// Which header lines with parameters (or a leading "@") are recipes, which
// define a name without listing it (a recipe that needs arguments, a private
// one), and which define nothing; and that indented, each is body text.

#include <gtest/gtest.h>

#include <string>

#include "tests/catalogue/recipe_dir.hpp"
#include "tests/fixtures/case_name.hpp"

namespace catalogue::testing {
namespace {

enum class Outcome {
  kRecipe,       // listed under `name`, taking the pending description
  kHidden,       // a definition of `name` that is not listed
  kNotHeader,    // no definition; as a line of its own it still parts the comment from `next`
  kOpensString,  // opens a string never closed: the lines below it are inside the string
};

struct HeaderCase {
  const char* line;
  Outcome outcome;
  const char* name = "x";  // the name the line defines, or would define
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.line;
}

// The line stands between a comment and a plain recipe; a later file defines
// `name` again, which counts only where the line defined nothing (the first
// of the directory's files that defines a name wins).
Catalogue loadAround(const HeaderCase& c, const std::string& line) {
  RecipeDir dir;
  dir.write("a.just", "# pending\n" + line + "\nnext:\n");
  dir.write("b.just", std::string(c.name) + ":\n");
  return dir.load();
}

class HeaderLines : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLines, AtTheStartOfALine) {
  const HeaderCase& c = GetParam();
  const std::string name = c.name;
  switch (c.outcome) {
    case Outcome::kRecipe:
      EXPECT_EQ(describe(loadAround(c, c.line)), "General[" + name + "=pending, next=]");
      break;
    case Outcome::kHidden:
      EXPECT_EQ(describe(loadAround(c, c.line)), "General[next=]");
      break;
    case Outcome::kNotHeader:
      EXPECT_EQ(describe(loadAround(c, c.line)), "General[next=, " + name + "=]");
      break;
    case Outcome::kOpensString:
      EXPECT_EQ(describe(loadAround(c, c.line)), "General[" + name + "=]");
      break;
  }
}

// Indented, the same line is body text: it defines nothing and leaves the
// comment to the header below.
TEST_P(HeaderLines, IndentedIsBodyText) {
  const HeaderCase& c = GetParam();
  for (const char* indent : {"    ", "\t"}) {
    // (b.just's own `_name:` is private.)
    const std::string fromB = c.name[0] == '_' ? "" : ", " + std::string(c.name) + "=";
    EXPECT_EQ(describe(loadAround(c, indent + std::string(c.line))),
              "General[next=pending" + fromB + "]")
        << "indent " << ::testing::PrintToString(indent);
  }
}

using enum Outcome;

const HeaderCase kRunnableWithoutArguments[] = {
    {"toggle-updates ACTION=\"prompt\":", kRecipe, "toggle-updates"},
    {"config-reset APP=\"all\": dep1 dep2", kRecipe, "config-reset"},
    {"enable-linger $USER=\"$USER\":", kRecipe, "enable-linger"},
    {"set-xwayland *args:", kRecipe, "set-xwayland"},
    {"@set-ssh-password-auth *args:", kRecipe, "set-ssh-password-auth"},
    {"x *args=\"a b\":", kRecipe, "x"},
    {"x +args=\"x\":", kRecipe, "x"},
    {"x *$args:", kRecipe, "x"},
    {"x a-b_c=plain-run/with=signs:", kRecipe, "x"},
    {"x A='two words'  B=\"a \\\"quoted\\\" : value\"\tC=`uname -r`:", kRecipe, "x"},
    {"x A=\"ends in a backslash\\\\\":", kRecipe, "x"},
    {"x A='single quotes know no \\':", kRecipe, "x"},
    {"x A=(arch() + \"-\" + os()) B=(\")\" + \"(\") :", kRecipe, "x"},
    {"x A=`echo :` B=\"1\":", kRecipe, "x"},
    {"@quiet:", kRecipe, "quiet"},
    {"@quiet: dep", kRecipe, "quiet"},
    // Whatever words the header holds.
    {"set-alias A=\"1\":", kRecipe, "set-alias"},
    {"setup-aliases: # alias", kRecipe, "setup-aliases"},
    // "[private]" counts only as an attribute.
    {"x A=\"[private]\":", kRecipe},
    {"x: # [private]", kRecipe},
    // White space around "=", calls, and a parameter right after a quoted default.
    {"x A = \"1\"  B= C:", kRecipe},
    {"x A=env(\"X\", \"y\") B=join(\"a b\", env(\"c\")):", kRecipe},
    {"x A=\"a\"B='b'C=`c`D=(\"d\")E=\"\"\"e\"\"\":", kRecipe},
};

const HeaderCase kNeedingArguments[] = {
    {"install-app NAME:", kHidden, "install-app"},
    {"x $VAR:", kHidden},
    {"x +args:", kHidden},
    {"x A B=\"1\":", kHidden},
    {"x B=\"1\" A:", kHidden},
    {"@x NAME:", kHidden},
    // Runnable, but hidden by the rules every header follows.
    {"_helper A=\"1\":", kHidden, "_helper"},
    {"@_quiet:", kHidden, "_quiet"},
};

const HeaderCase kNotHeaders[] = {
    {"echo \"Usage: ujust x <option>\"", kNotHeader, "echo"},
    {"@echo \"Usage: ujust x <option>\"", kNotHeader, "echo"},
    {"sed -i 's/a: b/' file", kNotHeader, "sed"},
    {"x A=\"never closed:", kOpensString},
    {"x A=(never closed:", kNotHeader},
    {"x A=`never closed:", kOpensString},
    {"x A='''never closed':", kOpensString},
    {"x A=\"a\"glued=:", kNotHeader},
    {"x A=env(\"never closed\":", kNotHeader},
    {"x A=:", kNotHeader},
    {"x 1A:", kNotHeader},
    {"x -A:", kNotHeader},
    {"x A:=1", kNotHeader},
    {"x A=\"1\"", kNotHeader},
    {"@ x:", kNotHeader},
    {"@", kNotHeader},
};

// Assignments and the other statements of the recipe language.
const HeaderCase kStatements[] = {
    {"x := 1", kNotHeader},
    {"x:=1", kNotHeader},
    {"@x := 1", kNotHeader},
    {"alias x := update", kNotHeader},
    {"export x := \"1\"", kNotHeader},
    {"set shell := [\"bash\", \"-c\"]", kNotHeader},
    {"set allow-duplicate-recipes", kNotHeader},
    {"import? \"/nonexistent/x.just\"", kNotHeader},
};

// Named by place in the table and the line's words: lines such as "x *args:" and
// "x +args:" differ only in punctuation.
const auto kCaseName = [](const auto& info) {
  return std::to_string(info.index) + "_" + fixtures::caseName(info.param.line);
};

INSTANTIATE_TEST_SUITE_P(RunnableWithoutArguments, HeaderLines,
                         ::testing::ValuesIn(kRunnableWithoutArguments), kCaseName);
INSTANTIATE_TEST_SUITE_P(NeedingArguments, HeaderLines, ::testing::ValuesIn(kNeedingArguments),
                         kCaseName);
INSTANTIATE_TEST_SUITE_P(NotHeaders, HeaderLines, ::testing::ValuesIn(kNotHeaders), kCaseName);
INSTANTIATE_TEST_SUITE_P(Statements, HeaderLines, ::testing::ValuesIn(kStatements), kCaseName);

}  // namespace
}  // namespace catalogue::testing
