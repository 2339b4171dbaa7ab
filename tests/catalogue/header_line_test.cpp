// Which header lines with parameters (or a leading "@") are recipes, which
// hide a recipe that needs arguments, and which are only body lines.

#include <gtest/gtest.h>

#include <string>

#include "tests/catalogue/recipe_dir.hpp"
#include "tests/fixtures/case_name.hpp"

namespace catalogue::testing {
namespace {

enum class Outcome {
  kRecipe,    // listed under `name`, taking the pending description
  kHidden,    // not listed; the pending description is cleared
  kBodyLine,  // nothing changes: the next recipe takes the pending description
};

struct HeaderCase {
  const char* line;
  Outcome outcome;
  const char* name = "";  // for kRecipe
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.line;
}

// What the loader makes of the line between a comment and a plain recipe.
std::string expected(const HeaderCase& c) {
  switch (c.outcome) {
    case Outcome::kRecipe:
      return std::string("General[") + c.name + "=pending, next=]";
    case Outcome::kHidden:
      return "General[next=]";
    case Outcome::kBodyLine:
      return "General[next=pending]";
  }
  return "";
}

class HeaderLines : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLines, BetweenACommentAndARecipe) {
  const HeaderCase& c = GetParam();
  RecipeDir dir;
  dir.write("recipes.just", std::string("# pending\n") + c.line + "\nnext:\n");
  EXPECT_EQ(describe(dir.load()), expected(c));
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
};

const HeaderCase kNeedingArguments[] = {
    {"install-app NAME:", kHidden},
    {"x $VAR:", kHidden},
    {"x +args:", kHidden},
    {"x A B=\"1\":", kHidden},
    {"x B=\"1\" A:", kHidden},
    {"@x NAME:", kHidden},
    // Runnable, but hidden by the rules every header follows.
    {"_helper A=\"1\":", kHidden},
    {"@_quiet:", kHidden},
    {"set-alias A=\"1\":", kHidden},
    {"x A=\"[private]\":", kHidden},
    {"@x := 1", kHidden},
};

const HeaderCase kBodyLines[] = {
    {"echo \"Usage: ujust x <option>\"", kBodyLine},
    {"@echo \"Usage: ujust x <option>\"", kBodyLine},
    {"sed -i 's/a: b/' file", kBodyLine},
    {"x A=\"never closed:", kBodyLine},
    {"x A=(never closed:", kBodyLine},
    {"x A=`never closed:", kBodyLine},
    {"x A=\"a\"glued:", kBodyLine},
    {"x A=:", kBodyLine},
    {"x 1A:", kBodyLine},
    {"x -A:", kBodyLine},
    {"x A:=1", kBodyLine},
    {"x A=\"1\"", kBodyLine},
    {"@ x:", kBodyLine},
    {"@", kBodyLine},
};

// Lines the header-with-parameters rule must leave to the rules they had.
const HeaderCase kEarlierRules[] = {
    {"x := 1", kHidden},
    {"x:=1", kHidden},
    {"    key: value", kRecipe, "key"},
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
INSTANTIATE_TEST_SUITE_P(BodyLines, HeaderLines, ::testing::ValuesIn(kBodyLines), kCaseName);
INSTANTIATE_TEST_SUITE_P(EarlierRules, HeaderLines, ::testing::ValuesIn(kEarlierRules), kCaseName);

}  // namespace
}  // namespace catalogue::testing
