// Which directory entries are read, in what order, and what odd entries,
// over-long lines and missing directories do.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/catalogue/recipe_dir.hpp"

namespace catalogue::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileSet, FilesAreReadInByteOrderEachStartingAfresh) {
  RecipeDir dir;
  // "10-b" sorts before "9-a"; the group and the pending comment at the end of
  // one file do not reach into the next.
  dir.write("9-a.just", "from-nine:\n");
  dir.write("10-b.just", "from-ten:\n[group('system')]\nsys:\n# dangling\n");
  dir.write("B.just", "upper:\n");
  const Catalogue cat = dir.load();
  EXPECT_EQ(describe(cat), "General[from-ten=, from-nine=, upper=] System[sys=]");
  expectWellFormed(cat);
}

TEST(FileSet, SelectsNamesEndingInJustAndSkipsTovrelAndDotFiles) {
  RecipeDir dir;
  const std::pair<const char*, const char*> read[] = {{"a.just", "plain"},
                                                      {"Tovrel.just", "capital-tovrel"}};
  // A leading dot hides a name from the shell's glob, as `ujust` scripts that
  // gather the folder's files use it.
  const char* const ignored[] = {"90-tovrel.just", "tovrel-extra.just", "a.JUST", "a.just.bak",
                                 "just",           "notes.txt",         ".just",  ".hidden.just",
                                 "..just"};
  for (const auto& [name, recipeName] : read) dir.write(name, std::string(recipeName) + ":\n");
  for (const char* name : ignored) dir.write(name, "ignored:\n");
  const Catalogue cat = dir.load();
  // Byte order of the file names: "Tovrel.just", "a.just".
  EXPECT_EQ(describe(cat), "General[capital-tovrel=, plain=]");
  expectWellFormed(cat);
}

// As `just` reads the files when one root file imports them in this order
// with `set allow-duplicate-recipes`: the first file that defines a name
// counts, and in it the last definition.
TEST(FileSet, SameNameInTwoFilesIsListedOnceFromTheFirst) {
  RecipeDir dir;
  dir.write("a.just",
            "# from a\nupdate:\n# a again\n[group('system')]\nclean:\n[private]\nhidden:\n");
  dir.write("b.just", "[group('system')]\n# from b\nupdate:\n# from b\nclean:\nhidden:\nonly-b:\n");
  const Catalogue cat = dir.load();
  EXPECT_EQ(describe(cat), "General[update=from a] System[clean=a again, only-b=]");
  ASSERT_EQ(cat.allRecipes.size(), 3u);
  expectWellFormed(cat);
}

TEST(FileSet, CategoriesAndAllRecipesSortByBytes) {
  RecipeDir dir;
  dir.write("a.just",
            "zeta:\n[group('system')]\nbeta:\n[group('2fa')]\nAlpha:\n[group('élan')]\n_x:\n"
            "alpha:\n");
  const Catalogue cat = dir.load();
  EXPECT_EQ(cat.categories, (std::vector<std::string>{"2Fa", "General", "System", "Élan"}));
  std::vector<std::string> names;
  for (const recipe& r : cat.allRecipes) names.emplace_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "alpha", "beta", "zeta"}));
  expectWellFormed(cat);
}

// Entries that are not regular files must neither block nor contribute: a
// FIFO would wait for a writer, /dev/zero would never end.
TEST(FileSet, NonRegularEntriesContributeNothing) {
  RecipeDir dir;
  dir.write("a.just", "real:\n");
  ASSERT_EQ(::mkfifo((dir.path() / "y.just").c_str(), 0644), 0);
  fs::create_directory(dir.path() / "x.just");
  dir.write("x.just/inner.just", "inner:\n");
  fs::create_symlink("/dev/zero", dir.path() / "w.just");
  // Root may read a file without permission bits, so make opening fail with a
  // dangling symlink instead.
  fs::create_symlink(dir.path() / "missing", dir.path() / "z.just");
  dir.write("zz.just", "last:\n");
  const Catalogue cat = dir.load();
  EXPECT_EQ(describe(cat), "General[real=, last=]");
  expectWellFormed(cat);
}

TEST(FileSet, SymlinkToRegularFileIsRead) {
  RecipeDir dir;
  dir.write("target.txt", "linked:\n");
  fs::create_symlink(dir.path() / "target.txt", dir.path() / "link.just");
  EXPECT_EQ(describe(dir.load()), "General[linked=]");
}

TEST(FileSet, MissingOrNonDirectoryGivesEmptyCatalogue) {
  RecipeDir dir;
  dir.write("plain.just", "foo:\n");
  for (const fs::path& path : {dir.path() / "absent", dir.path() / "plain.just"}) {
    const Catalogue cat = loadCatalogue(path.string());
    EXPECT_TRUE(cat.categories.empty()) << path;
    EXPECT_TRUE(cat.recipesByCat.empty()) << path;
    EXPECT_TRUE(cat.allRecipes.empty()) << path;
  }
}

// A line of 65,535 bytes is read; a longer one is skipped on its own, like a
// line that matches nothing, and reading goes on after it.
TEST(FileSet, LongLines) {
  const std::string longest = "# " + std::string(65533, 'x');
  const std::string overLong = "# " + std::string(65534, 'y');
  RecipeDir dir;
  dir.write("a.just",
            longest + "\nfirst:\n# keep\n" + overLong + "\nsecond:\n" + overLong + "\r\nthird:\n");
  dir.write("b.just", std::string(10'000'000, 'z') + "\nin-b:\n# tail\n" + overLong);
  const Catalogue cat = dir.load();
  // The over-long line stands between "# keep" and "second:".
  EXPECT_EQ(describe(cat), "General[first=" + longest.substr(2) + ", second=, third=, in-b=]");
  expectWellFormed(cat);
}

}  // namespace
}  // namespace catalogue::testing
