// A dry run whose child writes 200 MB: the capture must stop at its 4 MiB cap
// instead of reading (and holding) it all. Wall time per run, and the peak
// resident size of this process once the runs are done.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/code_panel_model.hpp"
#include "browser/dry_run.hpp"
#include "browser/model.hpp"
#include "term/sys/process.hpp"

namespace {

namespace fs = std::filesystem;

// A scratch PATH whose `ujust` prints 200 MB of "y" lines.
struct FloodingUjust {
  fs::path root;
  std::string oldPath;
  FloodingUjust() {
    char tmpl[] = "/tmp/tovrel-bench-capture-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    root = tmpl;
    const fs::path script = root / "ujust";
    std::ofstream(script) << "#!/bin/sh\nyes | head -c 200000000\n";
    ::chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    ::setenv("PATH", (root.string() + ":" + oldPath).c_str(), 1);
  }
  ~FloodingUjust() {
    ::setenv("PATH", oldPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

double peakRssMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// The capture alone: spawn, read to the cap, kill the group.
void BM_CaptureOf200MB(benchmark::State& state) {
  const FloodingUjust ujust;
  std::size_t captured = 0;
  bool truncated = false;
  for (auto _ : state) {
    const term::ProcessResult r = term::runCaptured(
        {"ujust", "-n", "flood"}, {.mergeStderr = true, .timeout = std::chrono::seconds(10)});
    captured = r.output.size();
    truncated = r.truncated;
  }
  if (!truncated) state.SkipWithError("the capture was not cut");
  state.counters["captured_MiB"] = static_cast<double>(captured) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_CaptureOf200MB)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole refresh of the code panel: capture, the output read into lines of
// runs and wrapped, the cut notice.
void BM_FetchRecipeCodeOf200MB(benchmark::State& state) {
  const FloodingUjust ujust;
  browser::model m = benchfix::codePanelModel("flood", "prints without end");
  for (auto _ : state) {
    m.codeViewport.setContent(
        browser::runDryRun(*m.processRunner, m.dryRun.recipe, m.cutNoticePen));
    benchmark::DoNotOptimize(m.codeViewport.lines);
  }
  state.counters["lines"] = static_cast<double>(m.codeViewport.lineCount());
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_FetchRecipeCodeOf200MB)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
