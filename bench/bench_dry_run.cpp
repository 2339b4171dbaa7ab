// What one refresh of the code panel costs beyond the dry-run command itself:
// the full fetch (spawn, read, wrap, set the content) against a bare spawn and
// wait of the same child, plus the wrapping on its own.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/code_panel_model.hpp"
#include "browser/dry_run.hpp"
#include "browser/model.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch PATH holding one fake `ujust` per kind of child.
struct FakeUjust {
  fs::path root;
  FakeUjust() {
    char tmpl[] = "/tmp/tovrel-bench-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    root = tmpl;
    // The cheapest possible child: a program that does nothing.
    fs::create_directories(root / "true");
    fs::create_symlink("/bin/true", root / "true" / "ujust");
    // A typical recipe's dry run: some forty lines of shell.
    fs::create_directories(root / "lines");
    const fs::path script = root / "lines" / "ujust";
    std::ofstream(script) << "#!/bin/sh\n"
                             "i=0\n"
                             "while [ $i -lt 40 ]; do\n"
                             "  echo \"    rpm-ostree kargs --append-if-missing=option$i "
                             "--delete-if-present=other$i && echo step $i of the recipe\"\n"
                             "  i=$((i+1))\n"
                             "done\n";
    ::chmod(script.c_str(), 0755);
  }
  ~FakeUjust() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string dir(int kind) const { return (root / (kind == 0 ? "true" : "lines")).string(); }
};

const FakeUjust& fake() {
  static const FakeUjust f;
  return f;
}

void labelKind(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "/bin/true" : "sh printing 40 lines");
}

void BM_BareSpawnAndWait(benchmark::State& state) {
  const std::string path = fake().dir(static_cast<int>(state.range(0))) + "/ujust";
  char arg0[] = "ujust";
  char arg1[] = "-n";
  char arg2[] = "recipe";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("spawn failed");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  labelKind(state);
}
BENCHMARK(BM_BareSpawnAndWait)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FetchRecipeCode(benchmark::State& state) {
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", fake().dir(static_cast<int>(state.range(0))).c_str(), 1);

  browser::model m = benchfix::codePanelModel("recipe", "a recipe");
  for (auto _ : state) {
    m.codeViewport.setContent(
        browser::runDryRun(*m.processRunner, m.dryRun.recipe, m.cutNoticePen));
    benchmark::DoNotOptimize(m.codeViewport.lines);
  }
  if (m.codeViewport.lineCount() < 1) state.SkipWithError("no content");

  ::setenv("PATH", saved.c_str(), 1);
  labelKind(state);
}
BENCHMARK(BM_FetchRecipeCode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WrapCode(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) {
    text += "    \x1b[1mrpm-ostree\x1b[0m kargs --append-if-missing=option" + std::to_string(i) +
            " --delete-if-present=other && echo step of the recipe with more words\n";
  }
  // Read into runs and wrapped, as a dry run's output is once on the worker.
  for (auto _ : state) benchmark::DoNotOptimize(browser::codePanelLines(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WrapCode)->Arg(40)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
