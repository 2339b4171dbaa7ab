// The list comes from the root justfile the real `ujust` runs, as images lay
// it out: Bluefin's 00-entry.just inside the recipe directory, or the
// main-based images' justfile beside it. A helper file of the directory that
// the root does not import is not listed, and every recipe listed shows its
// dry run and runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The recipe files of both layouts: the root imports a.just by its absolute
// path, as the images do; dx.just lies beside it for `just -f` to run.
void writeRecipeFiles(const TempDir& recipes) {
  recipes.write("00-entry.just",
                "import \"/usr/share/ublue-os/just/a.just\"\n"
                "import? \"/usr/share/ublue-os/just/60-custom.just\"\n\n"
                "_default:\n    @ujust --list\n");
  recipes.write(
      "a.just",
      "# Say alpha\nalpha:\n    echo ran alpha\n\n# Say beta\nbeta:\n    echo ran beta\n");
  recipes.write("dx.just",
                "# Add the developer groups\ndx-groups:\n    echo dx\n\n"
                "# Install the developer tools\ndx-tools:\n    echo dx\n");
}

struct Layout {
  const char* name;
  // The line of the ujust script that runs just.
  std::string run;
  bool systemJustfile;  // the root beside the directory, rather than 00-entry.just
  std::vector<std::string> listed;
};

class RootJustfile : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    if (!onPath("just")) GTEST_SKIP() << "the just command runner is not installed";
    writeRecipeFiles(recipes_);
    const fs::path script = bin_.write("ujust", "#!/bin/sh\n" + GetParam().run + "\n");
    fs::permissions(script, fs::perms::owner_all);
    if (GetParam().systemJustfile) {
      systemJustfile_ = other_.write("justfile",
                                     "set allow-duplicate-recipes := true\n"
                                     "import \"/usr/share/ublue-os/just/a.just\"\n\n"
                                     "# The root's own\nown-root:\n    echo ran own-root\n");
    }
  }

  Options options() const {
    Options o{.recipes = recipes_.path(), .pathFirst = bin_.path()};
    if (GetParam().systemJustfile) o.systemJustfile = systemJustfile_;
    return o;
  }

  TempDir recipes_;
  TempDir bin_;
  TempDir other_;
  fs::path systemJustfile_;
};

TEST_P(RootJustfile, ListsWhatTheRootReachesAndRunsEachOfIt) {
  const std::vector<std::string>& listed = GetParam().listed;
  {
    Session s(options());
    ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == listed.front(); })) << s.screen();
    for (const std::string& name : listed) EXPECT_TRUE(s.screenContains(name)) << s.screen();
    EXPECT_FALSE(s.screenContains("dx-")) << s.screen();
    s.send("q");
    EXPECT_EQ(s.waitExit(), 0);
  }
  for (std::size_t at = 0; at < listed.size(); ++at) {
    const std::string& name = listed[at];
    Session s(options());
    ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == listed.front(); })) << s.screen();
    for (std::size_t step = 0; step < at; ++step) s.send(keys::down);
    ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == name; })) << s.screen();
    s.send("c");
    EXPECT_TRUE(s.waitForText("echo ran " + name)) << s.screen();
    s.send("c");
    ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == name; })) << s.screen();
    s.send(keys::enter);
    EXPECT_EQ(s.waitExit(), 0) << name;
    EXPECT_NE(s.outputAfterAltScreen().find("ran " + name + "\r\n"), std::string::npos)
        << s.outputAfterAltScreen();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RootJustfile,
    ::testing::Values(Layout{"entry_file_inside_the_directory",
                             "exec just --justfile /usr/share/ublue-os/just/00-entry.just \"$@\"",
                             false,
                             {"alpha", "beta"}},
                      Layout{"system_justfile_beside_the_directory",
                             "JUST_JUSTFILE=/usr/share/ublue-os/justfile just \"$@\"",
                             true,
                             {"own-root", "alpha", "beta"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
