// Loading a recipe directory of realistic size: 40 files, 2,000 recipes with
// groups, comments, attributes and shell bodies.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/loader.hpp"

namespace {

constexpr int kFiles = 40;
constexpr int kRecipesPerFile = 50;

class RecipeTree {
 public:
  RecipeTree() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-recipes-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    for (int file = 0; file < kFiles; ++file) {
      std::ofstream out(path_ / ("6" + std::to_string(file) + "-recipes.just"));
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
  RecipeTree(const RecipeTree&) = delete;
  RecipeTree& operator=(const RecipeTree&) = delete;
  ~RecipeTree() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void BM_LoadCatalogue(benchmark::State& state) {
  static const RecipeTree tree;
  std::size_t recipes = 0;
  for (auto _ : state) {
    const catalogue::Catalogue cat = catalogue::loadCatalogue(tree.path());
    recipes = cat.allRecipes.size();
    benchmark::DoNotOptimize(recipes);
  }
  state.counters["recipes"] = static_cast<double>(recipes);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
