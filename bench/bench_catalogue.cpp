// Loading a recipe directory of realistic size: 40 files, 2,000 recipes with
// groups, comments, attributes and shell bodies; the one generated file of
// 2,000 recipes that the pty benchmark starts the browser on, also once in a
// process of its own, as the program loads it; and a chain of imports longer
// than the loader follows.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/pty/recipe_set.hpp"
#include "catalogue/loader.hpp"
#include "term/sys/process.hpp"

namespace {

constexpr int kFiles = 40;
constexpr int kRecipesPerFile = 50;

// A temporary directory, removed with everything in it.
class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-recipes-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class RecipeTree {
 public:
  RecipeTree() {
    for (int file = 0; file < kFiles; ++file) {
      std::ofstream out(dir_.path() / ("6" + std::to_string(file) + "-recipes.just"));
      out << "# vim: set ft=make :\nset shell := [\"bash\", \"-c\"]\n\n";
      for (int i = 0; i < kRecipesPerFile; ++i) {
        if (i % 10 == 0) out << "[group('group " << (file * 7 + i) % 12 << "')]\n";
        out << "# Does thing " << i << " of file " << file << " for the user\n";
        if (i % 7 == 0) out << "[private]\n";
        out << "do-thing-" << file << '-' << i << " ACTION=\"\":\n"
            << "do-thing-" << file << '-' << i << ":\n"
            << "    #!/usr/bin/env bash\n"
            << "    set -euo pipefail\n"
            << "    source /usr/lib/ujust/ujust.sh\n"
            << "    if [[ -z \"${ACTION:-}\" ]]; then\n"
            << "        echo \"Choose: $(Choose enable disable)\"\n"
            << "    fi\n\n";
      }
    }
  }
  std::string path() const { return dir_.path().string(); }

 private:
  TempDirectory dir_;
};

// The pty benchmark's recipe directory: one file, 2,000 recipes of a comment,
// a header, one body line and a blank line each.
class GeneratedRecipeFile {
 public:
  GeneratedRecipeFile() { ptybench::writeRecipeFile(dir_.path(), ptybench::recipeNames(2000)); }
  std::string path() const { return dir_.path().string(); }

 private:
  TempDirectory dir_;
};

// A recipe directory whose one file starts a chain of 1,000 imports, each
// file with one recipe: the load stops at the bound on files (256).
class ImportChain {
 public:
  ImportChain() {
    std::filesystem::create_directory(dir_.path() / "just");
    std::filesystem::create_directory(dir_.path() / "chain");
    std::ofstream(dir_.path() / "just" / "60-custom.just") << "import \"../chain/0.just\"\n";
    for (int i = 0; i < 1000; ++i) {
      std::ofstream(dir_.path() / "chain" / (std::to_string(i) + ".just"))
          << "import \"" << i + 1 << ".just\"\n# Recipe " << i << "\nchained-" << i
          << ":\n    echo " << i << "\n";
    }
  }
  std::string path() const { return (dir_.path() / "just").string(); }

 private:
  TempDirectory dir_;
};

template <class Tree>
void loadTree(benchmark::State& state, const Tree& tree) {
  std::size_t recipes = 0;
  for (auto _ : state) {
    const catalogue::Catalogue cat = catalogue::loadCatalogue(tree.path());
    recipes = cat.allRecipes.size();
    benchmark::DoNotOptimize(recipes);
  }
  state.counters["recipes"] = static_cast<double>(recipes);
}

void BM_LoadCatalogue(benchmark::State& state) {
  static const RecipeTree tree;
  loadTree(state, tree);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedRecipeFile(benchmark::State& state) {
  static const GeneratedRecipeFile file;
  loadTree(state, file);
}
BENCHMARK(BM_LoadGeneratedRecipeFile)->Unit(benchmark::kMillisecond);

void BM_LoadImportChain(benchmark::State& state) {
  static const ImportChain chain;
  loadTree(state, chain);
}
BENCHMARK(BM_LoadImportChain)->Unit(benchmark::kMillisecond);

// The program loads its catalogue once, into a heap not used before, so every
// page the load writes is a fresh page whose first touch (a minor fault) costs
// more than parsing a page of recipes; the loop above reuses what the loads
// before it freed and sees few of those. Here each load runs in a process of
// its own, started for it (the time includes the start); "faults" counts the
// minor faults of the load alone.
void BM_LoadGeneratedRecipeFileFirstTime(benchmark::State& state) {
  static const GeneratedRecipeFile file;
  double faults = 0;
  for (auto _ : state) {
    const term::ProcessResult run =
        term::runCaptured({TOVREL_CATALOGUE_FIRST_LOAD, file.path()}, {});
    if (run.outcome != term::ProcessResult::Outcome::Exited || run.exitCode != 0) {
      state.SkipWithError("the first-load helper failed");
      return;
    }
    faults += std::stod(run.output);
  }
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadGeneratedRecipeFileFirstTime)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
