// Alias lines: which aliases each listed recipe carries, as written down here
// and as `just`'s JSON dump reports them for the same files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/loader.hpp"
#include "tests/catalogue/recipe_dir.hpp"
#include "tests/catalogue_oracle/just_oracle.hpp"
#include "tests/fixtures/case_name.hpp"

namespace oracle {
namespace {

struct AliasCase {
  const char* label;
  const char* file;      // one recipe file
  const char* expected;  // "name=aliases;" per listed recipe with any, in name order
};

// An empty expected string means that no listed recipe carries an alias; recipes may still be
// listed, as `update` is beside the private `_helper`.
const AliasCase kCases[] = {
    {"plain alias", "alias upgrade := update\nupdate:\n    echo\n", "update=upgrade ;"},
    {"spacing and comment", "alias   up   :=   update   # short\nalias up2:=update\nupdate:\n",
     "update=up up2 ;"},
    {"alias before its target in another order",
     "clean:\nalias zz := clean\nalias aa := clean\nupdate:\nalias u := update\n",
     "clean=aa zz ;update=u ;"},
    {"underscore alias is private", "alias _up := update\nalias up := update\nupdate:\n",
     "update=up ;"},
    {"private attribute", "[private]\nalias up := update\nalias upg := update\nupdate:\n",
     "update=upg ;"},
    {"alias of a private recipe is not shown", "alias h := _helper\n_helper:\nupdate:\n", ""},
    {"alias of a recipe needing arguments is not shown", "alias s := set\nset NAME:\n    echo\n",
     ""},
    {"comment above an alias describes no recipe", "# Upgrades\nalias upgrade := update\nupdate:\n",
     "update=upgrade ;"},
    {"indented alias belongs to a body", "update:\n    alias up := update\n", ""},
    {"recipe called alias", "alias:\n    echo\nalias up := alias\n", "alias=up ;"},
    {"variable called alias is no alias", "alias := \"x\"\nupdate:\n", ""},
};

// Recipes without aliases add nothing. Each alias in the field brings its own trailing space, so
// `update` with `up` and `up2` reads "update=up up2 ;", and the space before the semicolon must
// stay in the expected strings.
std::string describeAliases(const Listing& listing) {
  std::string out;
  for (const auto& [name, listed] : listing)
    if (!listed.aliases.empty()) out += name + '=' + listed.aliases + ';';
  return out;
}

class AliasLines : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasLines, AsWrittenAndAsJustReadsThem) {
  const AliasCase& c = GetParam();
  catalogue::testing::RecipeDir root;
  std::filesystem::create_directories(root.path() / "just");
  root.write("just/a.just", c.file);
  const std::filesystem::path dir = root.path() / "just";
  // The empty second argument leaves every category unset, which does no harm here because just
  // the aliases are compared.
  const Listing ours = catalogueListing(catalogue::loadCatalogue(dir.string()), {});
  EXPECT_EQ(describeAliases(ours), c.expected);
  // Without a `just` to run, the case has still been held to the written text above, so it passes
  // instead of being skipped.
  if (justProgram().empty() || !std::filesystem::exists(justProgram())) return;
  std::string error;
  // The root file goes into root.path(), one level above `dir`, so it does not join the recipe
  // files being read.
  const std::optional<Listing> theirs = justListing(dir, root.path(), &error);
  ASSERT_TRUE(theirs.has_value()) << error;
  EXPECT_EQ(describeAliases(*theirs), c.expected);
}

// GoogleTest needs a distinct name for each case, so two labels must not come out of caseName
// alike.
INSTANTIATE_TEST_SUITE_P(Cases, AliasLines, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

}  // namespace
}  // namespace oracle
