// Runs the browser and the fuzzy finders fzf, fzy and peco side by side in
// 80x24 pseudo-terminals on the same generated recipe names, and prints what
// each costs: time to the first full frame, key-to-output latency, bytes and
// CPU per highlight move, and memory. Needs root for the private mount
// namespace in which the generated recipes are seen at the recipe directory.
//
//   pty_bench --browser build/app/ujust-tovrel [--repeats N] [--recipes N]
//             [--programs ujust-tovrel,fzf,fzy,peco] [--also NAME=PATH] [--json FILE] [--dump]
//             [--start-only] [--code-panel]
//
// --also adds another build of the browser under NAME, so that two versions are
// measured in the same run, under the same load. --start-only stops each run at
// the first full frame, so that many runs of start-up alone take little time.
// --code-panel measures the browser alone at 160x40, twice in each round: as it
// starts, and with its code panel open beside the list over a stand-in ujust
// whose dry run takes about 10 ms; the closing note sets the two key figures
// side by side.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pty/measure.hpp"
#include "bench/pty/programs.hpp"
#include "bench/pty/recipe_namespace.hpp"
#include "bench/pty/recipe_set.hpp"
#include "bench/pty/report.hpp"
#include "bench/pty/stats.hpp"
#include "term/sys/process.hpp"

namespace fs = std::filesystem;
using namespace ptybench;

namespace {

struct Options {
  fs::path browser;
  int repeats = 5;
  std::size_t recipes = 2000;
  std::vector<std::string> only;
  std::vector<std::pair<std::string, fs::path>> also;
  std::optional<fs::path> json;
  bool codePanel = false;
  Settings settings;
};

[[noreturn]] void usage(const std::string& problem) {
  std::cerr << "pty_bench: " << problem << "\n"
            << "usage: pty_bench --browser PATH [--repeats N] [--recipes N]\n"
            << "                 [--programs NAME,NAME...] [--also NAME=PATH] [--cpu-moves N]\n"
            << "                 [--json FILE] [--dump] [--start-only] [--code-panel]\n";
  std::exit(2);
}

int positive(const char* text, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 1'000'000) {
    usage(std::string(what) + " takes a positive number");
  }
  return static_cast<int>(value);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--browser") {
      o.browser = value();
    } else if (arg == "--repeats") {
      o.repeats = positive(value(), "--repeats");
    } else if (arg == "--recipes") {
      o.recipes = static_cast<std::size_t>(positive(value(), "--recipes"));
    } else if (arg == "--cpu-moves") {
      o.settings.cpuMoves = positive(value(), "--cpu-moves");
    } else if (arg == "--programs") {
      std::stringstream list(value());
      for (std::string name; std::getline(list, name, ',');) o.only.push_back(name);
    } else if (arg == "--also") {
      const std::string nameAndPath = value();
      const auto eq = nameAndPath.find('=');
      if (eq == 0 || eq == std::string::npos || eq + 1 == nameAndPath.size()) {
        usage("--also takes NAME=PATH");
      }
      o.also.emplace_back(nameAndPath.substr(0, eq), nameAndPath.substr(eq + 1));
    } else if (arg == "--json") {
      o.json = value();
    } else if (arg == "--start-only") {
      o.settings.startOnly = true;
    } else if (arg == "--dump") {
      o.settings.dump = true;
    } else if (arg == "--code-panel") {
      o.codePanel = true;
      o.settings.cols = 160;
      o.settings.rows = 40;
    } else {
      usage("unknown argument " + arg);
    }
  }
  if (o.browser.empty()) usage("--browser is required");
  // Enough names for every move the run makes, so none of them hits the end.
  const auto needed = static_cast<std::size_t>(o.settings.leadMoves + 2 * o.settings.measuredMoves +
                                               o.settings.cpuMoves + o.settings.rows);
  if (o.recipes < needed) usage("--recipes must be at least " + std::to_string(needed));
  return o;
}

// The executable a name stands for, found before any clock starts.
std::optional<fs::path> findExecutable(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return ::access(name.c_str(), X_OK) == 0 ? std::optional(fs::absolute(name)) : std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A small, fixed environment, so that the user's settings (NO_COLOR, CI,
// FZF_DEFAULT_OPTS, ...) change nothing.
std::vector<std::string> programEnvironment() {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                  "PATH=/usr/local/bin:/usr/bin:/bin"};
  if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
  return env;
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tovrel-pty-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A copy of `binary` without debug sections at `dir`/its name, made with
// objcopy; the binary itself where that fails. A build's debug information is
// several times its code: never loaded, but a cold start's read-ahead around
// the code reads it from disk too, which an installed program does not.
fs::path strippedCopy(const fs::path& binary, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path copy = dir / binary.filename();
  const term::ProcessResult strip =
      term::runCaptured({"objcopy", "--strip-debug", binary.string(), copy.string()}, {});
  if (strip.outcome == term::ProcessResult::Outcome::Exited && strip.exitCode == 0) return copy;
  std::cerr << "pty_bench: objcopy could not strip " << binary << "; it runs as it is\n";
  return binary;
}

void writeBack(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The name under which the code panel variant of a browser build is listed.
std::string withCodePanel(const std::string& name) {
  return name + " +code";
}

// A stand-in for ujust whose dry run takes about as long as one over a real
// image's recipe files: it prints "dry run of NAME". Returns its directory.
fs::path slowDryRunUjust(const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path script = dir / "ujust";
  std::ofstream(script) << "#!/bin/sh\nsleep 0.01\nprintf 'dry run of %s\\n' \"$2\"\n";
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  return dir;
}

// The key figures of the code panel variants against their builds with the
// panel closed, measured in the same rounds.
void codePanelNote(std::ostream& out, const std::vector<ProgramRuns>& results) {
  const auto medianOf = [](const ProgramRuns& r, std::optional<double> RunFigures::*figure) {
    std::vector<std::optional<double>> values;
    for (const RunFigures& f : r.runs) values.push_back(f.*figure);
    const auto s = spread(values);
    return s ? std::optional(s->median) : std::nullopt;
  };
  const auto ms = [](std::optional<double> v) {
    if (!v) return std::string("-");
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", *v);
    return std::string(text);
  };
  for (const ProgramRuns& open : results) {
    for (const ProgramRuns& closed : results) {
      if (open.name != withCodePanel(closed.name)) continue;
      for (const auto& [label, figure] : {std::pair{"keys 30 ms apart", &RunFigures::spacedKeyMs},
                                          std::pair{"keys in a burst", &RunFigures::burstKeyMs}}) {
        const auto withPanel = medianOf(open, figure);
        const auto without = medianOf(closed, figure);
        out << "- " << closed.name << ", key to first output byte, " << label
            << ": code panel open " << ms(withPanel) << ", closed " << ms(without);
        if (withPanel && without && *without > 0) {
          char ratio[32];
          std::snprintf(ratio, sizeof ratio, "%.2f", *withPanel / *without);
          out << " (" << ratio << "x)";
        }
        out << "\n";
      }
    }
  }
}

int run(const Options& o) {
  const std::vector<std::string> names = recipeNames(o.recipes);
  const std::string lines = namesAsLines(names);

  struct Entry {
    Program program;
    Launch launch;
  };
  ScratchDir scratch;
  std::vector<Entry> entries;
  std::vector<Program> programs;
  if (o.codePanel) {
    programs.push_back(browserProgram("ujust-tovrel", o.browser));
    programs.push_back(codePanelProgram(withCodePanel("ujust-tovrel"), o.browser));
    for (const auto& [name, binary] : o.also) {
      programs.push_back(browserProgram(name, binary));
      programs.push_back(codePanelProgram(withCodePanel(name), binary));
    }
  } else {
    programs = benchPrograms(o.browser);
    for (const auto& [name, binary] : o.also) {
      programs.insert(programs.begin() + 1, browserProgram(name, binary));
    }
  }
  // With the code panel, every browser (open or closed) finds the same
  // stand-in ujust first on PATH.
  std::optional<fs::path> ujustDir;
  if (o.codePanel) ujustDir = slowDryRunUjust(scratch.path() / "ujust-bin");
  for (Program& program : programs) {
    if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), program.name) == o.only.end()) {
      continue;
    }
    auto path = findExecutable(program.executable);
    if (!path) {
      std::cerr << "pty_bench: " << program.executable << " not found, left out\n";
      continue;
    }
    if (program.ourBuild) path = strippedCopy(*path, scratch.path() / "bin" / program.name);
    Launch launch{.path = path->string(), .args = program.args, .env = programEnvironment()};
    if (ujustDir) {
      for (std::string& var : launch.env)
        if (var.starts_with("PATH=")) var.insert(5, ujustDir->string() + ":");
    }
    if (program.namesOnStdin) launch.stdinBytes = lines;
    entries.push_back({std::move(program), std::move(launch)});
  }
  if (entries.empty()) usage("no program to run");

  // A binary linked a moment ago still has dirty pages in the page cache, and
  // smaps counts those of its mapping as the process's Private_Dirty: written
  // back first, they no longer inflate the private memory figure.
  for (const Entry& e : entries) writeBack(e.launch.path);

  const fs::path recipes = scratch.path() / "recipes";
  fs::create_directories(recipes);
  writeRecipeFile(recipes, names);
  std::vector<ProgramRuns> results;
  {
    RecipeNamespace ns(recipes, scratch.path() / "layer");
    for (const Entry& e : entries) results.push_back({e.program.name, {}});
    // Round after round of all programs, so that a busy moment of the machine
    // falls on all of them rather than on one; each round starts with the
    // next program, so that none always runs first (after the others' runs,
    // or the benchmark's own set-up).
    for (int round = 0; round < o.repeats; ++round) {
      for (std::size_t turn = 0; turn < entries.size(); ++turn) {
        const std::size_t i = (turn + static_cast<std::size_t>(round)) % entries.size();
        std::cerr << "round " << round + 1 << "/" << o.repeats << ": " << entries[i].program.name
                  << "\n";
        results[i].runs.push_back(
            measureOnce(entries[i].program, entries[i].launch, names, o.settings));
      }
    }
  }

  std::cout << o.settings.cols << "x" << o.settings.rows << " pseudo-terminal, " << names.size()
            << " recipe names; median (min–max) of " << o.repeats
            << " runs; every figure of a run is itself one value or the median "
            << "of that run's moves.\n\n";
  writeTable(std::cout, results, o.settings);
  std::cout << "\nFirst full frame:\n";
  for (const Entry& e : entries)
    std::cout << "- " << e.program.name << ": " << e.program.fullFrameRule << "\n";
  if (o.codePanel) {
    std::cout << "\nWith the code panel (" << withCodePanel("NAME")
              << "): after the first full frame, c; the moves start once the panel shows the "
                 "first recipe's dry run. The stand-in ujust sleeps 10 ms, then prints "
                 "\"dry run of NAME\".\n";
    codePanelNote(std::cout, results);
  }
  if (o.json) {
    std::ofstream out(*o.json);
    writeJson(out, results, o.settings);
  }
  for (const auto& r : results) {
    for (const auto& runFigures : r.runs) {
      if (!runFigures.problems.empty()) return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  // Ctrl+C (or a closed output pipe) ends the runs through the destructors, so
  // no program under test outlives the benchmark and the scratch files go.
  struct sigaction stop {};
  stop.sa_handler = [](int) { requestStop(); };
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &stop, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  try {
    return run(options);
  } catch (const std::exception& e) {
    std::cerr << "pty_bench: " << e.what() << "\n";
    return 1;
  }
}
