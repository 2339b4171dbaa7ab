// Imports followed from the recipe directory's files, one definition per
// name, and the bounds on what imports can pull in.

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
  const Catalogue cat = loadCatalogue((root.path() / "just").string());
  EXPECT_EQ(describe(cat), set.expected);
  expectWellFormed(cat);
}

INSTANTIATE_TEST_SUITE_P(Imports, FixtureSets, ::testing::ValuesIn(fixtureSets()),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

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

// 16 MiB in all: an import that does not fit in what is left adds nothing;
// later ones still count when they fit, and the directory's own files are
// read whatever is left.
TEST(ImportBounds, TotalBytesAreBounded) {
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
  EXPECT_EQ(describe(loadCatalogue((root.path() / "just").string())),
            "General[first=, third=, in-directory=]");
}

// The bound on files leaves out imports, never the directory's own files.
TEST(ImportBounds, DirectoryFilesAreReadBeyondTheFileBound) {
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
  std::size_t own = 0;
  for (const recipe& r : cat.allRecipes) own += r.name.starts_with("own-") ? 1 : 0;
  EXPECT_EQ(own, 20u);
  EXPECT_EQ(cat.allRecipes.size(), 255u + 20u);
  expectWellFormed(cat);
}

}  // namespace
}  // namespace catalogue::testing
