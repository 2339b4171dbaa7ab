// Imports followed from the recipe directory's files, one definition per
// name, and the bounds on all that is read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/catalogue/fixture_sets.hpp"
#include "tests/catalogue/recipe_dir.hpp"
#include "tests/fixtures/case_name.hpp"

namespace catalogue::testing {
namespace {

namespace fs = std::filesystem;

class FixtureSets : public ::testing::TestWithParam<FixtureSet> {};

TEST_P(FixtureSets, Catalogue) {
  const FixtureSet& set = GetParam();
  RecipeDir root;
  writeFixture(root.path(), set);
  const Catalogue cat = loadCatalogue((root.path() / "just").string(), homeOf(root.path(), set));
  EXPECT_EQ(describe(cat), set.expected);
  expectWellFormed(cat);
}

INSTANTIATE_TEST_SUITE_P(Imports, FixtureSets, ::testing::ValuesIn(fixtureSets()),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

// "~/" stands for the home folder as `just` takes HOME: a relative one from
// the importing file's folder, like any relative path; none at all names
// nothing, and the lines around the import still count.
TEST(ImportFromHome, HomeFolderAsGiven) {
  RecipeDir root;
  fs::create_directories(root.path() / "just" / "rel-home");
  fs::create_directories(root.path() / "abs-home");
  root.write("just/a.just", "import? '~/x.just'\n# kept\nkept:\n");
  root.write("just/rel-home/x.just", "from-relative:\n");
  root.write("abs-home/x.just", "from-absolute:\n");
  const std::pair<std::string, std::string> cases[] = {
      {(root.path() / "abs-home").string(), "General[kept=kept, from-absolute=]"},
      {(root.path() / "abs-home/").string(), "General[kept=kept, from-absolute=]"},
      {"rel-home", "General[kept=kept, from-relative=]"},
      {"", "General[kept=kept]"},
  };
  for (const auto& [home, expected] : cases)
    EXPECT_EQ(describe(loadCatalogue((root.path() / "just").string(), home)), expected) << home;
}

// What an import may name that must not block or be read without end: the
// load ends, and the recipes around such imports are all there.
TEST(ImportBounds, OddTargetsNeitherBlockNorCount) {
  RecipeDir root;
  ASSERT_EQ(::mkfifo((root.path() / "fifo.just").c_str(), 0644), 0);
  fs::create_directory(root.path() / "just");
  root.write("just/a.just",
             "import \"/dev/zero\"\nimport? \"/dev/zero\"\nimport \"../fifo.just\"\n"
             "import \"/dev/tty\"\nimport \"a.just\"\nimport \"..\"\n"
             "# still here\nkept:\n");
  EXPECT_EQ(describe(loadCatalogue((root.path() / "just").string())), "General[kept=still here]");
}

// A chain of 1,000 imports is read up to the bound on files (256), each file
// once; the chain's later files add nothing.
TEST(ImportBounds, LongChainStopsAtTheFileBound) {
  RecipeDir root;
  fs::create_directory(root.path() / "just");
  fs::create_directory(root.path() / "chain");
  root.write("just/a.just", "import \"../chain/0.just\"\n");
  for (int i = 0; i < 1000; ++i) {
    root.write("chain/" + std::to_string(i) + ".just",
               "import \"" + std::to_string(i + 1) + ".just\"\nr" + std::to_string(i) + ":\n");
  }
  const Catalogue cat = loadCatalogue((root.path() / "just").string());
  // a.just is the first of the 256 files: r0 to r254.
  EXPECT_EQ(cat.allRecipes.size(), 255u);
  for (const recipe& r : cat.allRecipes) EXPECT_LT(std::stoi(std::string(r.name.substr(1))), 255);
  expectWellFormed(cat);
}

// Files imported over and over (each of 30 files importing all the others)
// are still read once each.
TEST(ImportBounds, DenseImportsReadEachFileOnce) {
  RecipeDir root;
  fs::create_directory(root.path() / "just");
  std::string imports;
  for (int i = 0; i < 30; ++i) imports += "import \"" + std::to_string(i) + ".just\"\n";
  for (int i = 0; i < 30; ++i) {
    root.write(
        "just/" + std::to_string(i) + ".just",
        imports + "# file " + std::to_string(i) + "\nshared:\nr" + std::to_string(i) + ":\n");
  }
  const Catalogue cat = loadCatalogue((root.path() / "just").string());
  EXPECT_EQ(cat.allRecipes.size(), 31u);
  expectWellFormed(cat);
}

// 16 MiB in all, the directory's own files and imports alike: a file that
// does not fit in what is left adds nothing, wherever it comes from; later
// ones still count when they fit.
TEST(ReadBounds, TotalBytesAreBoundedForEveryFile) {
  RecipeDir root;
  fs::create_directory(root.path() / "just");
  fs::create_directory(root.path() / "big");
  const std::string filler = "    " + std::string(1000, 'x') + "\n";
  std::string nineMiB;
  while (nineMiB.size() < 9u * 1024 * 1024) nineMiB += filler;
  root.write("big/1.just", "first:\n" + nineMiB);
  root.write("big/2.just", "second:\n" + nineMiB);
  root.write("big/3.just", "third:\n");
  root.write("just/a.just",
             "import \"../big/1.just\"\nimport \"../big/2.just\"\nimport \"../big/3.just\"\n");
  root.write("just/b.just", "in-directory:\n" + nineMiB);
  root.write("just/c.just", "small-in-directory:\n");
  EXPECT_EQ(describe(loadCatalogue((root.path() / "just").string())),
            "General[first=, third=, small-in-directory=]");
}

// A file that takes up the last byte of the bound is read whole, its last
// line too when no line feed ends it.
TEST(ReadBounds, AFileEndingRightAtTheBoundIsReadWhole) {
  RecipeDir dir;
  const std::string last = "# the last line\nlast:";
  std::string content = "first:\n";
  content.append(16u * 1024 * 1024 - content.size() - last.size() - 1, 'x').append("\n" + last);
  ASSERT_EQ(content.size(), 16u * 1024 * 1024);
  dir.write("a.just", content);
  EXPECT_EQ(describe(dir.load()), "General[first=, last=the last line]");
}

// A sparse terabyte, in the directory or imported, costs neither disk nor
// reading: it is over the bound before a byte of it is read, and the files
// around it are all there.
TEST(ReadBounds, AHugeFileIsLeftUnread) {
  RecipeDir root;
  fs::create_directory(root.path() / "just");
  root.write("just/a.just", "import \"../huge-import.just\"\n# before\nbefore:\n");
  root.write("just/b.just", "");
  root.write("huge-import.just", "");
  fs::resize_file(root.path() / "just/b.just", std::uintmax_t{1} << 40);
  fs::resize_file(root.path() / "huge-import.just", std::uintmax_t{1} << 40);
  root.write("just/c.just", "# after\nafter:\n");
  EXPECT_EQ(describe(loadCatalogue((root.path() / "just").string())),
            "General[before=before, after=after]");
}

// 256 files in all: a long chain of imports takes up the bound as the
// directory's own files would, and a directory of more than 256 recipe files
// is read up to its 256th name in byte order.
TEST(ReadBounds, FilesAreBoundedForEveryFile) {
  {
    RecipeDir root;
    fs::create_directory(root.path() / "just");
    fs::create_directory(root.path() / "chain");
    root.write("just/000.just", "import \"../chain/0.just\"\n");
    for (int i = 0; i < 300; ++i) {
      root.write(
          "chain/" + std::to_string(i) + ".just",
          "import \"" + std::to_string(i + 1) + ".just\"\nchained-" + std::to_string(i) + ":\n");
    }
    for (int i = 1; i <= 20; ++i)
      root.write("just/" + std::to_string(100 + i) + ".just", "own-" + std::to_string(i) + ":\n");
    const Catalogue cat = loadCatalogue((root.path() / "just").string());
    // 000.just and chain/0 to chain/254.
    EXPECT_EQ(cat.allRecipes.size(), 255u);
    for (const recipe& r : cat.allRecipes) EXPECT_TRUE(r.name.starts_with("chained-")) << r.name;
    expectWellFormed(cat);
  }
  {
    RecipeDir dir;
    for (int i = 1000; i < 1300; ++i)
      dir.write(std::to_string(i) + ".just", "r" + std::to_string(i) + ":\n");
    const Catalogue cat = dir.load();
    ASSERT_EQ(cat.allRecipes.size(), 256u);
    EXPECT_EQ(cat.allRecipes.front().name, "r1000");
    EXPECT_EQ(cat.allRecipes.back().name, "r1255");
  }
}

}  // namespace
}  // namespace catalogue::testing
