// The argument form: the argument vector its values make, how it shows
// them, and the form driven through Update as the runtime drives it.

#include "browser/argument_form.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/model.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "tests/fixtures/case_name.hpp"

namespace browser {
namespace {

using catalogue::Parameter;
using catalogue::ParameterKind;
using Args = std::vector<std::string>;

// defaultText stays a fixed text that differs from defaultValue, so a vector built from the wrong
// one of the two fails the comparison: a skipped plain("A", "x") has to give x.
Parameter plain(const char* name, const char* value) {
  Parameter p;
  p.name = name;
  p.hasDefault = p.defaultIsString = true;
  p.defaultText = "\"...\"";
  p.defaultValue = value;
  return p;
}
// Only the default's source text is filled in, with no value to go with it. The cases expect such
// a default to block the vector when a later value needs it.
Parameter expression(const char* name) {
  Parameter p;
  p.name = name;
  p.hasDefault = true;
  p.defaultText = "`uname`";
  return p;
}
// No default is set, so an empty value has nothing to fall back on. The Star case expects it to
// add no argument, not an empty one.
Parameter variadic(const char* name, ParameterKind kind) {
  Parameter p;
  p.name = name;
  p.kind = kind;
  return p;
}

struct VectorCase {
  const char* label;
  std::vector<Parameter> parameters;
  Args values;
  Args expected;
  // Name of the parameter that cannot be passed. Cases that leave it out expect an empty name,
  // meaning that the vector is complete.
  const char* missing = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VectorCase. Without it a failure would print the bytes of the struct.
void PrintTo(const VectorCase& c, std::ostream* os) {
  *os << c.label;
}

class ArgumentVectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(ArgumentVectors, FromTheFormsValues) {
  const VectorCase& c = GetParam();
  const ArgumentVector v = argumentVector(c.parameters, c.values);
  // Both results are checked in each case. With A an expression and the values {"", "b"}, the
  // arguments must be empty: passing b alone would put it in A's place.
  EXPECT_EQ(v.arguments, c.expected);
  EXPECT_EQ(v.missing, c.missing);
}

// Values match parameters by position, with one string for a variadic too. The last value given
// decides the length: {"", "", "c"} reaches the third parameter, so the first two are filled in as
// x and an empty string, while {"a", "", ""} ends after a. Quotes do not group words in a variadic
// value, so 'three four' makes two arguments, each keeping its quote.
const VectorCase kVectorCases[] = {
    {"nothing given: the bare recipe", {plain("A", "x")}, {""}, {}},
    {"one value", {plain("ACTION", "")}, {"disable"}, {"disable"}},
    {"earlier empty values take their defaults",
     {plain("A", "x"), plain("B", ""), plain("C", "z")},
     {"", "", "c"},
     {"x", "", "c"}},
    {"values after the last one given are left out",
     {plain("A", "x"), plain("B", "y"), plain("C", "z")},
     {"a", "", ""},
     {"a"}},
    {"spaces, quotes and a backslash passed unchanged",
     {plain("A", "")},
     {"  it's \"a b\" \\n "},
     {"  it's \"a b\" \\n "}},
    {"a variadic last parameter takes a value per word",
     {plain("A", "x"), variadic("REST", ParameterKind::Plus)},
     {"", " one  two 'three four' "},
     {"x", "one", "two", "'three", "four'"}},
    {"an empty variadic value is none", {variadic("ARGS", ParameterKind::Star)}, {""}, {}},
    {"a skipped expression default cannot be passed",
     {expression("A"), plain("B", "")},
     {"", "b"},
     {},
     "A"},
    {"an expression default not skipped does not matter",
     {plain("A", ""), expression("B")},
     {"a", ""},
     {"a"}},
};

// The labels become test names, which GoogleTest needs to be unique within the suite, so two cases
// must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Form, ArgumentVectors, ::testing::ValuesIn(kVectorCases),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

TEST(ShownArguments, QuoteWhatAShellWouldSplitOrRead) {
  EXPECT_EQ(shownArguments(Args{}), "");
  // Each argument brings its own leading space, so the text can follow a recipe name directly and
  // no arguments add nothing.
  EXPECT_EQ(shownArguments(Args{"disable", "--now"}), " disable --now");
  // A single quote cannot stand inside single quotes: it's closes them, adds an escaped quote and
  // opens them again. An empty argument shows as '' because it would otherwise vanish.
  EXPECT_EQ(shownArguments(Args{"", "a b", "it's", "\\", "\"x\""}),
            " '' 'a b' 'it'\\''s' '\\' '\"x\"'");
}

// Only a one-byte name carries text. A name such as "down" has none, so it can act as a key but
// has nothing to type.
term::Msg key(const std::string& text) {
  return term::KeyMsg{text, text.size() == 1 ? text : "", false, false};
}
// The whole string arrives as the text of a single message, so "quit a" is one insertion and not
// six key presses.
term::Msg typed(const std::string& text) {
  return term::KeyMsg{text, text, false, false};
}

class FormThroughUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three recipes cover the shapes a form can have here: one field with choices, two fields
    // without choices of which the last is variadic, and no field.
    catalogue::CatalogueBuilder b;
    Parameter action = plain("ACTION", "");
    action.choices = {"enable", "disable", "status"};
    const Parameter twoFields[] = {plain("MODE", "normal"), variadic("FLAGS", ParameterKind::Star)};
    b.add("System", "toggle-ssh", "", std::span(&action, 1));
    b.add("System", "tune", "", twoFields);
    b.add("System", "wipe", "");
    m_ = initialModelFrom(std::move(b).finish());
    send(term::WindowSizeMsg{80, 24});
  }

  // Update returns the next model and leaves this one as it was, so the result is stored back.
  // Otherwise the next message would start from the old state.
  term::Cmd send(const term::Msg& msg) {
    auto [next, cmd] = m_.Update(msg);
    m_ = std::move(next);
    return cmd;
  }
  // Sends only "down", so the name has to be at or below the current highlight. Call it before the
  // form opens, as the form takes that key for itself.
  void highlight(const std::string& name) {
    while (highlightedRecipe(m_) != nullptr && highlightedRecipe(m_)->name != name)
      send(key("down"));
  }
  // The form has to be open and the field in range, as neither is checked here.
  std::string value(std::size_t field) const { return m_.argumentForm->fields[field].input.text(); }

  model m_;
};

TEST_F(FormThroughUpdate, ChoicesAndTypingMakeTheCommandThatEnterRuns) {
  highlight("toggle-ssh");
  send(key("a"));
  ASSERT_TRUE(m_.argumentForm);
  EXPECT_EQ(m_.argumentForm->recipe, "toggle-ssh");
  // Down and Tab step through the choices, around the end; Up goes back.
  for (const char* k : {"down", "tab", "down", "down"}) send(key(k));
  // From the empty value the four keys give enable, disable, status and then enable again.
  EXPECT_EQ(value(0), "enable");
  send(key("up"));
  EXPECT_EQ(value(0), "status");
  // Typing is the user's own value: q and a are letters here, not keys.
  send(key("ctrl+u"));
  send(typed("quit a"));
  // The status chosen before is gone because ctrl+u emptied the field first. The typed text need
  // not be one of the choices.
  EXPECT_EQ(value(0), "quit a");
  ASSERT_TRUE(m_.argumentForm);

  EXPECT_EQ(send(key("enter")).kind(), term::Cmd::Kind::Quit);
  EXPECT_EQ(m_.chosenRecipe, "toggle-ssh");
  // ACTION is not variadic, so the space does not split the value and one argument comes out.
  EXPECT_EQ(m_.chosenArguments, Args{"quit a"});
}

TEST_F(FormThroughUpdate, TabMovesBetweenFieldsAndEscGoesBackToTheList) {
  highlight("tune");
  send(key("a"));
  send(key("tab"));
  send(typed("-v -x"));
  send(key("shift+tab"));
  send(typed("quiet"));
  // MODE gives quiet alone, so its default normal was not text already in the field. FLAGS is
  // variadic and splits into two arguments.
  EXPECT_EQ(argumentVector(*m_.argumentForm).arguments, (Args{"quiet", "-v", "-x"}));
  // Up and Down move between fields that offer no choices.
  send(key("down"));
  // Shift+tab had put the focus back on field 0, so this one step reaches field 1.
  EXPECT_EQ(m_.argumentForm->focus, 1u);

  // The mouse does not reach the list behind the form.
  term::MouseMsg click;
  click.x = 3, click.y = 8, click.button = term::MouseButton::Left;
  click.action = term::MouseAction::Release;
  EXPECT_EQ(send(click).kind(), term::Cmd::Kind::None);
  EXPECT_TRUE(m_.chosenRecipe.empty());

  send(key("esc"));
  EXPECT_FALSE(m_.argumentForm);
  // Opening and leaving the form keeps the highlight where it was.
  EXPECT_EQ(highlightedRecipe(m_)->name, "tune");
  EXPECT_TRUE(m_.chosenRecipe.empty());
  // Esc in the list quits, as before.
  EXPECT_EQ(send(key("esc")).kind(), term::Cmd::Kind::Quit);
  EXPECT_TRUE(m_.chosenRecipe.empty());
}

TEST_F(FormThroughUpdate, ARecipeWithoutParametersRunsNothingFromTheForm) {
  highlight("wipe");
  send(key("a"));
  ASSERT_TRUE(m_.argumentForm);
  EXPECT_TRUE(m_.argumentForm->fields.empty());
  // With no fields there is nothing to fill in, and Enter neither quits nor chooses the recipe.
  // Ctrl+c still quits, and the empty chosenRecipe tells that quit from one that runs something.
  EXPECT_EQ(send(key("enter")).kind(), term::Cmd::Kind::None);
  EXPECT_TRUE(m_.chosenRecipe.empty());
  EXPECT_EQ(send(key("ctrl+c")).kind(), term::Cmd::Kind::Quit);
  EXPECT_TRUE(m_.chosenRecipe.empty());
}

TEST_F(FormThroughUpdate, AInTheSearchFieldIsALetter) {
  send(key("s"));
  send(typed("a"));
  EXPECT_FALSE(m_.argumentForm);
  EXPECT_EQ(m_.searchQuery, "a");
}

TEST_F(FormThroughUpdate, AInTheFinderIsALetterAndEscThenOpensTheForm) {
  highlight("toggle-ssh");
  send(key("/"));
  ASSERT_TRUE(m_.showFinder);
  send(typed("a"));
  EXPECT_FALSE(m_.argumentForm);
  EXPECT_EQ(m_.finderInput.text(), "a");
  send(key("esc"));
  ASSERT_FALSE(m_.showFinder);
  // Esc has closed the finder, so the same letter is now a key of the list.
  send(key("a"));
  EXPECT_TRUE(m_.argumentForm);
}

// While the form is open it has every key: the finder and the keys overlay
// cannot open over it, their keys are letters of the value.
TEST_F(FormThroughUpdate, TheFormTypesTheFinderAndOverlayKeys) {
  highlight("toggle-ssh");
  send(key("a"));
  send(typed("/"));
  send(typed("?"));
  ASSERT_TRUE(m_.argumentForm);
  EXPECT_FALSE(m_.showFinder);
  EXPECT_FALSE(m_.showKeys);
  EXPECT_EQ(value(0), "/?");
}

TEST_F(FormThroughUpdate, AOverTheKeysOverlayOnlyClosesIt) {
  send(key("?"));
  ASSERT_TRUE(m_.showKeys);
  // Closing the overlay uses up the key, so it does not open the form as well.
  send(key("a"));
  EXPECT_FALSE(m_.showKeys);
  EXPECT_FALSE(m_.argumentForm);
}

}  // namespace
}  // namespace browser
