/*
 * Checks where the history of runs is stored, how it grows and what happens when it can't be read.
 * The path test works through environment variables, which belong to the whole process; the others
 * hand loadHistory and recordRun an explicit path inside a folder of their own, so they don't
 * depend on what it leaves set.
 */
#include "app/run_history.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/catalogue/recipe_dir.hpp"

namespace app {
namespace {

using catalogue::testing::RecipeDir;

TEST(RunHistory, IsKeptInTheStateFolder) {
  RecipeDir home;
  const std::string h = home.path().string();
  ::setenv("HOME", h.c_str(), 1);
  ::setenv("XDG_STATE_HOME", (h + "/state").c_str(), 1);
  EXPECT_EQ(historyPath(), h + "/state/ujust-tovrel/history");
  // A relative one does not count.
  ::setenv("XDG_STATE_HOME", "state", 1);
  EXPECT_EQ(historyPath(), h + "/.local/state/ujust-tovrel/history");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(historyPath(), h + "/.local/state/ujust-tovrel/history");
  ::setenv("HOME", "", 1);
  // With neither variable usable there is no path at all, rather than one relative to the working
  // directory.
  EXPECT_EQ(historyPath(), "");
}

TEST(RunHistory, RecordsRunsBoundedAndWholeInFoldersItMakes) {
  RecipeDir dir;
  const std::string path = (dir.path() / "a" / "b" / "history").string();
  EXPECT_TRUE(loadHistory(path).empty());
  // Of 250 runs the oldest 50 must go, which leaves recipe-50 to recipe-249, oldest first; the
  // last has time 1000 + 249 = 1249.
  for (int i = 0; i < 250; ++i) recordRun(path, "recipe-" + std::to_string(i), 1000 + i);
  const auto runs = loadHistory(path);
  ASSERT_EQ(runs.size(), browser::kMaxRecentRuns);
  EXPECT_EQ(runs.back(), (browser::RecentRun{1249, "recipe-249"}));
  EXPECT_EQ(runs.front().name, "recipe-50");
  // Only the history is left in its folder: no half-written file beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(dir.path() / "a" / "b"))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST(RunHistory, ADamagedOrUnreadableHistoryIsNoneAndWrittenAnew) {
  RecipeDir dir;
  const std::string path = (dir.path() / "history").string();
  // The second line looks like a proper entry, but the oversized junk before it makes the whole
  // file count as empty.
  dir.write("history", std::string(70000, 'x') + "\n5 old\n");
  EXPECT_TRUE(loadHistory(path).empty());
  recordRun(path, "update", 7);
  EXPECT_EQ(loadHistory(path), (std::vector<browser::RecentRun>{{7, "update"}}));
  // A folder where the file should be: nothing read, nothing written, no error.
  const std::string folder = (dir.path() / "folder").string();
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(loadHistory(folder).empty());
  recordRun(folder, "update", 8);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The history written earlier still holds its single run, untouched by the failed write to the
  // folder.
  EXPECT_EQ(loadHistory(path).size(), 1u);
}

}  // namespace
}  // namespace app
