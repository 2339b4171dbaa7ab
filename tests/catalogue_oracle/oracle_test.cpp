// The catalogue against `just` itself: for each set of recipe files, the
// recipes the browser lists (name, description, and category where the recipe
// has a [group] of its own) are the public recipes without required
// parameters that `just --dump` reports for the same files. Then the same for
// random small files, wherever `just` accepts them.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue/loader.hpp"
#include "tests/catalogue/fixture_sets.hpp"
#include "tests/catalogue/recipe_dir.hpp"
#include "tests/catalogue/root_sets.hpp"
#include "tests/catalogue_oracle/just_oracle.hpp"
#include "tests/fixtures/case_name.hpp"

namespace oracle {

void PrintTo(const Listed& l, std::ostream* os) {
  *os << '"' << l.description << '"';
  if (l.category) *os << " [" << *l.category << ']';
  if (!l.aliases.empty()) *os << " aliases: " << l.aliases;
}

namespace {

using catalogue::testing::FixtureSet;
using catalogue::testing::RecipeDir;

bool haveJust() {
  return !justProgram().empty() && std::filesystem::exists(justProgram());
}

#define SKIP_WITHOUT_JUST()                                             \
  if (!haveJust())                                                      \
  GTEST_SKIP() << "no `just` was found when the build was configured; " \
                  "install it (npm's rust-just) and configure again to check against it"

class JustOracle : public ::testing::TestWithParam<FixtureSet> {};

TEST_P(JustOracle, SameRecipesAsJust) {
  SKIP_WITHOUT_JUST();
  const FixtureSet& set = GetParam();
  RecipeDir root;
  catalogue::testing::writeFixture(root.path(), set);
  const std::filesystem::path dir = root.path() / "just";
  const std::string home = catalogue::testing::homeOf(root.path(), set);
  std::string error;
  const std::optional<Listing> theirs = justListing(dir, root.path(), &error, {.home = home});
  if (set.justRejects != nullptr) {
    EXPECT_FALSE(theirs.has_value()) << "just now accepts a set it refused: " << set.justRejects;
    return;  // the browser's own expectation is held by the catalogue tests
  }
  ASSERT_TRUE(theirs.has_value()) << error;
  const Listing ours = catalogueListing(catalogue::loadCatalogue(dir.string(), home), *theirs);
  EXPECT_EQ(ours, *theirs);
  // The dump's word is taken for what runs: each recipe listed is one that
  // `ujust NAME` runs here, for other systems' recipes too.
  for (const auto& [name, listed] : ours) {
    std::string output;
    EXPECT_TRUE(justDryRuns(dir, root.path(), name, {.home = home}, &output))
        << name << ": " << output;
  }
}

INSTANTIATE_TEST_SUITE_P(FixtureSets, JustOracle,
                         ::testing::ValuesIn(catalogue::testing::fixtureSets()),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

// The trees in which the root is found as `ujust` finds it: what the browser
// lists is what `just` lists over that root (without one, over a root that
// imports the folder's files), and every recipe listed runs.
class JustOracleOverRoots : public ::testing::TestWithParam<catalogue::testing::RootSet> {};

TEST_P(JustOracleOverRoots, SameRecipesAsJustOverTheRootFound) {
  SKIP_WITHOUT_JUST();
  RecipeDir tree;
  catalogue::testing::writeRootSet(tree.path(), GetParam());
  const catalogue::RecipeSearch search = catalogue::testing::searchIn(tree.path());
  const std::optional<std::string> found = catalogue::findRootJustfile(search);
  const std::filesystem::path root =
      found ? std::filesystem::path(*found)
            : writeRoot(search.recipeDirectory, tree.path(), JustSetUp{});
  std::string error;
  const std::optional<Listing> theirs = justListingOfRoot(root, &error);
  ASSERT_TRUE(theirs.has_value()) << error;
  EXPECT_EQ(catalogueListing(catalogue::loadCatalogue(search, ""), *theirs), *theirs);
  for (const auto& [name, listed] : *theirs) {
    std::string output;
    EXPECT_TRUE(justDryRunsOfRoot(root, name, {}, &output)) << name << ": " << output;
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, JustOracleOverRoots,
                         ::testing::ValuesIn(catalogue::testing::rootSets()),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

// Random small recipe files made of the pieces real ones are made of: two in
// the recipe directory, one beside it that the first may import, names from a
// small set so that definitions meet, operating-system attributes so that
// definitions for other systems meet those for this one, and a root file
// with or without `allow-duplicate-recipes`; and of the forms where a line
// reader most easily parts from `just`: strings that span lines holding what
// looks like headers and groups, a byte-order mark, `#!` comments, Unicode
// white space after "#", attribute lists with keyword arguments, the colon
// form of group, doc strings over several lines, headers with white space
// around "=" or calls in their defaults, "[private]" outside an attribute.
// Each set `just` accepts must read the same; the seed makes every run the
// same.
class RandomFiles {
 public:
  explicit RandomFiles(unsigned seed) : random_(seed) {}

  std::string file(bool mayImport) {
    std::string out = chance(10) ? "\xEF\xBB\xBF" : "";
    if (chance(10)) out += "#!/usr/bin/env just\n";
    const int items = pick(1, 6);
    for (int i = 0; i < items; ++i) {
      switch (pick(0, 9)) {
        case 0:
          out += "\n";
          break;
        case 1:
          out += comment();
          break;
        case 2:
          out += "v" + std::to_string(next_++) + " := " + value() + "\n";
          break;
        case 3:
          if (mayImport)
            out += one({"import \"../else/c.just\"\n", "import? \"../else/c.just\"\n",
                        "import? \"missing.just\"\n", "import \"b.just\"\n"});
          break;
        default:
          out += recipe();
      }
    }
    return out;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }
  std::string one(std::initializer_list<const char*> choices) {
    return *(choices.begin() + pick(0, static_cast<int>(choices.size()) - 1));
  }

  std::string comment() {
    return one({"# a comment\n", "#\n", "#   spaced words  \n", "## twice\n",
                "# Usage: ujust thing\n", "#! not a shebang\n", "#\xE3\x80\x80ideographic\n",
                "#\xC2\xA0no-break \xC2\xA0\n"});
  }

  // A variable's value, often a string that spans lines and holds lines
  // shaped like headers, groups and comments.
  std::string value() {
    return one({"\"1\"", "'\nfake-single:\n[group(\"inside\")]\n'",
                "\"\"\"\n  fake-triple:\n  # fake comment\n\"\"\"", "```\nfake-fenced:\n```",
                "`echo\nfake-backtick:`", "\"a\\\nfake-escaped:\\\nb\"", "\"a\" + \\\n  \"b\"",
                "'it' + 's' # it's"});
  }

  std::string recipe() {
    std::string out;
    if (chance(60)) out += comment();
    std::vector<std::string> attributes;
    if (chance(25)) attributes.push_back("private");
    if (chance(20))
      attributes.push_back(one({"doc(\"from doc\")", "doc('single')", "doc", "doc(\"  padded \")",
                                "doc(\"\"\"\n  over\n    lines\n  \"\"\")", "doc: \"colon\""}));
    if (chance(20)) attributes.push_back("no-cd");
    if (chance(10)) attributes.push_back("confirm(\"sure, private?\")");
    if (chance(35)) attributes.push_back(one({"linux", "unix", "windows", "macos", "openbsd"}));
    if (chance(10)) attributes.push_back(one({"windows", "linux", "freebsd"}));
    if (chance(40))
      out += one({"[group('apps')]\n", "[group(\"System\")]\n", "[group('dev tools')]\n",
                  "[group: \"beta\"]\n", "[group(\"eta\"), no-cd]\n"});
    if (!attributes.empty() && chance(50)) {
      std::string list;
      for (const std::string& a : attributes) list += (list.empty() ? "" : ", ") + a;
      out += "[" + list + "]\n";
    } else {
      for (const std::string& a : attributes) out += "[" + a + "]\n";
    }
    const std::string name = one({"update", "clean", "x-y", "setup-aliases", "_helper"});
    const std::string header =
        one({":", ":", " ACTION=\"\":", " NAME:", " *args:", ": # trailing",
             " $V='x':", ": # [private]", " ACTION = \"[private]\":", " ACTION=env(\"X\", \"y\"):",
             " ACTION=\"x\"B=\"y\":", " ACTION=\"a\nfake-default:\n\":"});
    // Keyword arguments, as `just` reads them only for a parameter of the recipe.
    if (header.starts_with(" ACTION") && chance(40))
      out += one({"[private, arg(\"ACTION\", long=\"action\")]\n",
                  "[doc(\"from a list\"), arg(\"ACTION\", long=\"act\")]\n"});
    out += one({"", "@"}) + name + header + "\n";
    const int body = pick(0, 3);
    for (int i = 0; i < body; ++i) {
      out += one({"    echo hi\n", "    # body comment\n", "    Usage: ujust x <option>\n",
                  "\tport: 8080\n", "    #!/usr/bin/bash\n", "\n"});
    }
    return out;
  }

  std::mt19937 random_;
  int next_ = 0;
};

TEST(JustDifferential, RandomFilesReadAsJustReadsThem) {
  SKIP_WITHOUT_JUST();
  RandomFiles random(20261216);
  int accepted = 0;
  for (int round = 0; round < 150; ++round) {
    RecipeDir root;
    std::filesystem::create_directories(root.path() / "just");
    std::filesystem::create_directories(root.path() / "else");
    const std::string a = random.file(true);
    const std::string b = random.file(false);
    const std::string c = random.file(false);
    root.write("just/a.just", a);
    root.write("just/b.just", b);
    root.write("else/c.just", c);
    const std::filesystem::path dir = root.path() / "just";
    // Without the setting `just` refuses two definitions of a name that both
    // run here, and takes those where the others are for other systems.
    const std::optional<Listing> theirs = justListing(
        dir, root.path(), nullptr, {.allowDuplicateRecipes = round % 3 != 0, .home = {}});
    if (!theirs) continue;
    ++accepted;
    EXPECT_EQ(catalogueListing(catalogue::loadCatalogue(dir.string()), *theirs), *theirs)
        << "a.just:\n"
        << a << "\nb.just:\n"
        << b << "\n../else/c.just:\n"
        << c;
  }
  RecordProperty("accepted", accepted);
  // A generator whose files `just` mostly refuses would check nothing.
  EXPECT_GE(accepted, 40);
}

}  // namespace
}  // namespace oracle
