// The root justfile found as `ujust` finds it, and the list made of what that
// root reaches; what the `ujust` script names, read without running it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/loader.hpp"
#include "catalogue/root_justfile.hpp"
#include "catalogue/ujust_script.hpp"
#include "tests/catalogue/recipe_dir.hpp"
#include "tests/catalogue/root_sets.hpp"
#include "tests/fixtures/case_name.hpp"

namespace catalogue::testing {
namespace {

namespace fs = std::filesystem;

// Takes its rows from the shared table of trees, so a change to a row there also changes what this
// suite checks.
class RootSets : public ::testing::TestWithParam<RootSet> {};

TEST_P(RootSets, ListsWhatTheRootReaches) {
  const RootSet& set = GetParam();
  RecipeDir tree;
  // The files have to be on disk before the search, since the scripts among them name roots by
  // this tree's absolute path.
  writeRootSet(tree.path(), set);
  const std::optional<std::string> root = findRootJustfile(searchIn(tree.path()));
  // A null root means that none may be found. It is tested first because a path cannot be joined
  // with a null pointer.
  if (set.root == nullptr) {
    EXPECT_EQ(root, std::nullopt);
  } else {
    EXPECT_EQ(root, (tree.path() / set.root).string());
  }
  // Loading is given the same search and not the root found above, so the choice of root is
  // exercised again as part of the load. It also runs when there is no root: the recipe files of
  // the folder are then listed, as in General[from-a=from a, from-b=from b].
  const Catalogue cat = loadCatalogue(searchIn(tree.path()), "");
  EXPECT_EQ(describe(cat), set.expected);
  expectWellFormed(cat);
}

INSTANTIATE_TEST_SUITE_P(Trees, RootSets, ::testing::ValuesIn(rootSets()),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

// A ujust that names a root which is missing or no file goes on to the next
// rule, and so does one that is no regular file or cannot be found.
TEST(RootSearch, NamedRootMustBeAFile) {
  RecipeDir tree;
  fs::create_directories(tree.path() / "ublue-os/just");
  fs::create_directories(tree.path() / "bin");
  // The entry file is the only root in this tree, as ublue-os/justfile is not written. A search
  // that passes over the named root therefore has to end here.
  tree.write("ublue-os/just/00-entry.just", "entry:\n");
  const RecipeSearch search = searchIn(tree.path());
  const std::string entry = (tree.path() / "ublue-os/just/00-entry.just").string();
  // One path that does not exist, one device and one directory: the last two exist, so a test for
  // mere existence would accept them.
  for (const std::string named : {"/nonexistent/justfile", "/dev/null", "/tmp"}) {
    // Each round overwrites the script. The #! line is needed, because a ujust without one names
    // nothing and the search would then move on for another reason than the one tested.
    tree.write("bin/ujust", "#!/bin/sh\nexec just --justfile " + named + " \"$@\"\n");
    EXPECT_EQ(findRootJustfile(search), entry) << named;
  }
  fs::remove(tree.path() / "bin/ujust");
  // The script is removed first, since a directory cannot be created where a file stands. From
  // here on bin/ujust exists but is no regular file.
  fs::create_directory(tree.path() / "bin/ujust");
  EXPECT_EQ(findRootJustfile(search), entry);
  EXPECT_EQ(findRootJustfile({.ujust = "", .systemJustfile = "", .entryJustfile = entry}), entry);
  // Reading /dev/zero never reaches an end, so a search that tried to read it whole would hang
  // instead of returning. No other rule gives a root here, and the result is empty.
  EXPECT_EQ(findRootJustfile({.ujust = "/dev/zero", .systemJustfile = "", .entryJustfile = ""}),
            std::nullopt);
}

// An empty optional means that the script names no root that can be used, whether it has no such
// option or gives a path that only a shell could work out.
struct ScriptCase {
  const char* label;
  std::string script;
  std::optional<std::string> named;
};

class UjustScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(UjustScripts, NamedJustfile) {
  // The text goes straight to the reader, without a file. The demand for a #! line is not made at
  // this level, which is why many scripts below begin with the command itself.
  EXPECT_EQ(justfileNamedByScript(GetParam().script), GetParam().named);
}

// A path is taken only if it is absolute and literal. '/x/$y' in single quotes is kept as it
// stands, since a shell expands nothing there, but "$ROOT", backquotes, <(...), ~/justfile and
// rel/justfile give no path. The option counts only as an argument of just: in the row with
// comments, the first line is a comment and the second runs echo, so /real is the first naming. An
// unclosed quote runs to the end of the text, so '/a gives /a.
INSTANTIATE_TEST_SUITE_P(
    Forms, UjustScripts,
    ::testing::Values(
        ScriptCase{"long option", "#!/bin/sh\njust --justfile /a/b \"$@\"\n", "/a/b"},
        ScriptCase{"short option and a full path to just",
                   "#!/bin/sh\nexec /usr/bin/just -f /a/b \"$@\"\n", "/a/b"},
        ScriptCase{"option with equals sign, quoted", "just --justfile=\"/x/y z\" \"$@\"",
                   "/x/y z"},
        ScriptCase{"single quotes", "just --justfile '/x/$y'", "/x/$y"},
        ScriptCase{"environment before the command",
                   "JUST_JUSTFILE=/usr/share/ublue-os/justfile /usr/bin/just \"$@\"",
                   "/usr/share/ublue-os/justfile"},
        ScriptCase{"exported", "export JUST_JUSTFILE=\"/p/q\"\nexec just \"$@\"\n", "/p/q"},
        ScriptCase{"through env", "exec env JUST_JUSTFILE=/p/q just \"$@\"", "/p/q"},
        ScriptCase{"continued line", "just --justfile \\\n    /cont/x \"$@\"\n", "/cont/x"},
        ScriptCase{"a test's -f is no option of just",
                   "if [ -f /etc/os-release ]; then\n  just -f /a/b \"$@\"\nfi\n", "/a/b"},
        ScriptCase{"comments and other commands' arguments",
                   "# just --justfile /commented\necho just --justfile /not-run\n"
                   "just -f /real # just -f /after\n",
                   "/real"},
        ScriptCase{"the first naming counts", "just -f /first\njust -f /second\n", "/first"},
        ScriptCase{"a variable", "just --justfile \"$ROOT\" \"$@\"", std::nullopt},
        ScriptCase{"a variable in the environment", "JUST_JUSTFILE=$X just", std::nullopt},
        ScriptCase{"a command substitution", "just -f `pick-root`", std::nullopt},
        ScriptCase{"a process substitution",
                   "exec just --justfile <(justfile) --working-directory \"${HOME:-/}\" \"$@\"",
                   std::nullopt},
        ScriptCase{"a relative path", "just -f rel/justfile", std::nullopt},
        ScriptCase{"a home path", "just -f ~/justfile", std::nullopt},
        ScriptCase{"the option without a path", "just --justfile", std::nullopt},
        ScriptCase{"no naming", "#!/bin/sh\nexec just \"$@\"\n", std::nullopt},
        ScriptCase{"another program named like an option", "justify --justfile /a", std::nullopt},
        ScriptCase{"unclosed quote", "just -f '/a", "/a"}),
    [](const auto& info) { return fixtures::caseName(info.param.label); });

}  // namespace
}  // namespace catalogue::testing
