// What the catalogue keeps of a recipe's parameters for the argument form:
// each parameter's kind, name and default (as written, and a quoted
// default's string), the choices an `[arg]` pattern or the description's
// "Options:" list names, and whether `[confirm]` stands above the header.
// (That the parameters themselves are those `just` reads is held against its
// JSON dump by the oracle tests.)

#include <gtest/gtest.h>

#include <string>

#include "tests/catalogue/recipe_dir.hpp"
#include "tests/fixtures/case_name.hpp"

namespace catalogue::testing {
namespace {

// `+NAME=written{value}<a|b>` per parameter, then " confirm" where it holds.
std::string describeParameters(const recipe& r) {
  // For example, x $A="1" +REST="a b": gives A="1"{1} +REST="a b"{a b}. The $ of an exported
  // parameter is not part of its name and does not show.
  std::string out;
  for (const Parameter& p : r.parameters()) {
    // Each parameter writes at least its name, so text already in out means that another parameter
    // came before this one.
    if (!out.empty()) out += ' ';
    if (p.kind == ParameterKind::Plus) out += '+';
    if (p.kind == ParameterKind::Star) out += '*';
    out.append(p.name);
    if (p.hasDefault) out.append("=").append(p.defaultText);
    // The flag is tested rather than the value, so that an empty string and an expression stay
    // apart: A="" shows as A=""{}, while C=name shows no braces.
    if (p.defaultIsString) out.append("{").append(p.defaultValue).append("}");
    if (!p.choices.empty()) {
      out += '<';
      for (std::size_t i = 0; i < p.choices.size(); ++i)
        out.append(i == 0 ? "" : "|").append(p.choices[i]);
      out += '>';
    }
  }
  // The space is written even when there are no parameters, which is why a bare [confirm] recipe
  // is expected as " confirm" with a leading blank.
  if (r.confirm) out += " confirm";
  return out;
}

// The recipe x must be one the catalogue lists. A recipe that needs arguments is left out, so the
// parameters of x in these rows have a default or are a star variadic; a plain x NAME: would fail
// at the look-up, before its parameters are compared.
struct ParameterCase {
  const char* label;
  const char* file;  // defines the recipe `x`
  const char* expected;
};

void PrintTo(const ParameterCase& c, std::ostream* os) {
  *os << c.label;
}

class Parameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(Parameters, AsTheCatalogueKeepsThem) {
  // Each case gets a directory of its own, removed with the object, so no recipe file of one case
  // is loaded in another.
  RecipeDir dir;
  dir.write("a.just", GetParam().file);
  const Catalogue cat = dir.load();
  // Looked up by name because some files also define y, to show that an attribute above one header
  // does not reach the next.
  const auto found = std::find_if(cat.allRecipes.begin(), cat.allRecipes.end(),
                                  [](const recipe& r) { return r.name == "x"; });
  // Fatal, because found is dereferenced below; the message shows the catalogue, and with it what
  // was listed instead of x.
  ASSERT_NE(found, cat.allRecipes.end()) << describe(cat);
  EXPECT_EQ(describeParameters(*found), GetParam().expected);
}

// Choices come from the [arg] pattern if it names the parameter, otherwise from the description.
// With "Options: a | b" above pattern="c|d" the result is <c|d>. A pattern counts as a whole or
// not at all: "[0-9]+|auto" offers nothing, not even auto, while (?:x|y) is read as x and y. A
// list with one entry, as in "Options: all", offers no choice either.
const ParameterCase kParameterCases[] = {
    {"none", "x:\n", ""},
    {"empty default and an options list",
     "# Toggle the ssh server. Options: enable | disable | status\nx ACTION=\"\":\n",
     "ACTION=\"\"{}<enable|disable|status>"},
    {"options list ends a sentence", "# Options: on|off. Then it asks\nx MODE='on':\n",
     "MODE='on'{on}<on|off>"},
    {"lower-case label, more text after the list",
     "# Pick one, options: a | b-c | d_e Runs at once\nx A=\"\":\n", "A=\"\"{}<a|b-c|d_e>"},
    {"a single option is no choice", "# Options: all\nx A=\"\":\n", "A=\"\"{}"},
    {"the description's list goes to the first parameter only",
     "# Options: a | b\nx A=\"\" B=\"\":\n", "A=\"\"{}<a|b> B=\"\"{}"},
    {"arg pattern", "[arg(\"MODE\", pattern=\"on|off|auto\")]\nx MODE=\"auto\":\n",
     "MODE=\"auto\"{auto}<on|off|auto>"},
    {"arg pattern in a group, beside other keywords",
     "[arg('B', help=\"which\", pattern='(?:x|y)')]\nx A=\"\" B='x':\n", "A=\"\"{} B='x'{x}<x|y>"},
    {"arg pattern wins over the options list",
     "# Options: a | b\n[arg(\"A\", pattern=\"c|d\")]\nx A=\"\":\n", "A=\"\"{}<c|d>"},
    {"a pattern that is no list of words offers nothing",
     "[arg(\"A\", pattern=\"[0-9]+|auto\")]\nx A=\"auto\":\n", "A=\"auto\"{auto}"},
    {"arg for another name", "[arg(\"B\", pattern=\"c|d\")]\nx A=\"\":\n", "A=\"\"{}"},
    {"arg pattern after another keyword, with a private in the list",
     "[private, arg(\"A\", long=\"a\", pattern=\"c|d\")]\ny:\n[arg(\"A\", long=\"a\", "
     "pattern=\"c|d\")]\nx A=\"\":\n",
     "A=\"\"{}<c|d>"},
    {"white space around the equals sign", "x A = \"on\" B= 'b' C =name:\n",
     "A=\"on\"{on} B='b'{b} C=name"},
    {"function-call default", "x A=env(\"X\", \"y\") B=\"z\":\n", "A=env(\"X\", \"y\") B=\"z\"{z}"},
    {"no space after a quoted default", "x A=\"x\"B='y':\n", "A=\"x\"{x} B='y'{y}"},
    {"escapes in a double-quoted default, none in single quotes",
     "x A=\"say \\\"hi\\\"\" B='a\\tb':\n", "A=\"say \\\"hi\\\"\"{say \"hi\"} B='a\\tb'{a\\tb}"},
    {"expressions and variables have no string", "x A=`uname -r` B=(arch() + \"x\") C=name:\n",
     "A=`uname -r` B=(arch() + \"x\") C=name"},
    {"exported and variadic", "x $A=\"1\" +REST=\"a b\":\n", "A=\"1\"{1} +REST=\"a b\"{a b}"},
    {"star variadic without default", "x *ARGS:\n", "*ARGS"},
    {"confirm on its own line", "[confirm]\nx:\n", " confirm"},
    {"confirm with a prompt in a list", "[group('system'), confirm(\"Really?\")]\nx A=\"\":\n",
     "A=\"\"{} confirm"},
    {"confirm belongs to the next header only", "[confirm]\ny:\nx:\n", ""},
};

// The label names the instance, so a failing header form can be told from the test's name alone.
INSTANTIATE_TEST_SUITE_P(Headers, Parameters, ::testing::ValuesIn(kParameterCases),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

}  // namespace
}  // namespace catalogue::testing
