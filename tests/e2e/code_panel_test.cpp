// The code panel on the real binary: the dry run of the highlighted recipe,
// alone on a narrow terminal or beside the list on a wide one, its back
// button, wheel scrolling and failures, and a dry run that takes long, hangs
// or reaches for the terminal, which the browser never waits for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

constexpr int kPanelWidth = 80;
constexpr int kTitleRow = 1;
constexpr int kFirstTextRow = 3;

constexpr std::string_view kRecipes =
    "# First\n"
    "alpha:\n"
    "    @echo alpha\n"
    "\n"
    "# Second\n"
    "beta:\n"
    "    @echo beta\n"
    "\n"
    "# Third\n"
    "gamma:\n"
    "    @echo gamma\n";

// A stand-in ujust whose dry run names the recipe it was asked about.
constexpr const char* kNamingDryRun =
    "if [ \"$1\" = -n ]; then printf 'dry run of %s\\n' \"$2\"; fi";

// `count` screen cells of a row from column `first`, blanks included. Every
// character drawn here (ASCII, box drawing, arrows, the highlight marker)
// takes one cell.
std::string cells(const Session& s, int row, int first, int count) {
  const std::string text = s.row(row);
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    chars.push_back(text.substr(i, len));
    i += len;
  }
  chars.resize(static_cast<size_t>(s.cols()), " ");
  std::string out;
  for (int c = first; c < first + count && c < s.cols(); ++c) out += chars[static_cast<size_t>(c)];
  return out;
}

// The text on a code panel row between its side borders, trailing blanks
// removed; "" when the row is not framed like a text row of the panel.
std::string codeText(const Session& s, int row, int panelCol) {
  const std::string framed = cells(s, row, panelCol, kPanelWidth);
  const std::string border = "│";
  if (framed.rfind(border, 0) != 0 || framed.size() < 2 * border.size() ||
      framed.compare(framed.size() - border.size(), border.size(), border) != 0) {
    return "";
  }
  std::string inner = framed.substr(border.size(), framed.size() - 2 * border.size());
  inner.erase(inner.find_last_not_of(' ') + 1);
  return inner;
}

// Some list row of the browser panel carries the highlight marker and `name`.
bool highlighted(const Session& s, const std::string& name) {
  for (int r = kFirstListRow; r < s.rows() - 8; ++r) {
    if (cells(s, r, 0, kPanelWidth).rfind("│▶ " + name + " ", 0) == 0) return true;
  }
  return false;
}

bool titleNames(const Session& s, int panelCol, const std::string& title) {
  return cells(s, kTitleRow, panelCol, kPanelWidth).rfind("┌┤" + title + "├", 0) == 0;
}

std::string wheel(bool down, int col, int row) {
  return "\033[<" + std::string(down ? "65" : "64") + ";" + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + "M";
}

std::string bottomEdge() {
  std::string edge = "└";
  for (int i = 0; i < kPanelWidth - 2; ++i) edge += "─";
  return edge + "┘";
}

TEST(CodePanel, FillsANarrowTerminalAndTheBackButtonClosesIt) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust("", 0, kNamingDryRun);
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();
  EXPECT_FALSE(ujust.ran()) << "no dry run while the panel is closed";

  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return titleNames(s, 0, "← alpha") && cells(s, kTitleRow, 2, 1) == "←" &&
           codeText(s, kFirstTextRow, 0) == "dry run of alpha" &&
           s.row(s.rows() - 1) == bottomEdge();
  })) << s.screen();
  EXPECT_EQ(s.findRow("Available ujust recipes"), -1) << s.screen();
  EXPECT_EQ(ujust.args(), (std::vector<std::string>{"-n", "alpha"}));
  EXPECT_EQ(ujust.stdinText(), "") << "the dry run must read end-of-file, not the terminal";

  // The arrows move nothing while the list is hidden.
  s.send(keys::down);
  s.click(2, kTitleRow);
  ASSERT_TRUE(s.waitFor([&] {
    return s.findRow("Available ujust recipes") == kTitleRow && s.findRow("dry run of") == -1 &&
           highlighted(s, "alpha");
  })) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(CodePanel, StandsBesideTheListOnAWideTerminalAndFollowsTheHighlight) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust("", 0, kNamingDryRun);
  Session s({.cols = 2 * kPanelWidth, .recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();

  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return titleNames(s, kPanelWidth, "alpha") &&
           codeText(s, kFirstTextRow, kPanelWidth) == "dry run of alpha" &&
           cells(s, s.rows() - 1, kPanelWidth, kPanelWidth) == bottomEdge();
  })) << s.screen();
  // The list keeps the left half, and there is no back button.
  EXPECT_NE(cells(s, kTitleRow, 0, kPanelWidth).find("Available ujust recipes"), std::string::npos)
      << s.screen();
  EXPECT_TRUE(highlighted(s, "alpha")) << s.screen();
  EXPECT_EQ(s.row(kTitleRow).find("←"), std::string::npos) << s.screen();

  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] {
    return highlighted(s, "beta") && titleNames(s, kPanelWidth, "beta") &&
           codeText(s, kFirstTextRow, kPanelWidth) == "dry run of beta";
  })) << s.screen();

  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return s.findRow("dry run of") == -1 &&
           cells(s, kTitleRow, kPanelWidth, kPanelWidth) == std::string(kPanelWidth, ' ') &&
           cells(s, s.rows() - 1, kPanelWidth, kPanelWidth) == std::string(kPanelWidth, ' ');
  })) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(CodePanel, WheelScrollsTheDryRunByThreeLines) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust("", 0,
                  "if [ \"$1\" = -n ]; then i=1; while [ $i -le 60 ]; do echo \"line $i\"; "
                  "i=$((i + 1)); done; fi");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] { return codeText(s, kFirstTextRow, 0) == "line 1"; })) << s.screen();
  const auto firstLine = [&](const std::string& line) {
    return s.waitFor([&] { return codeText(s, kFirstTextRow, 0) == line; });
  };

  const int col = 10;
  const int row = 10;
  s.send(wheel(true, col, row));
  ASSERT_TRUE(firstLine("line 4")) << s.screen();

  // A click over the text does not scroll; the next wheel step starts from
  // where the last one left off.
  s.click(col, row);
  s.send(wheel(true, col, row));
  ASSERT_TRUE(firstLine("line 7")) << s.screen();
  s.send(wheel(false, col, row));
  ASSERT_TRUE(firstLine("line 4")) << s.screen();

  // Scrolling stops where the last line stands on the last row above the
  // bottom edge. The output ends in a line feed, so its last line is the
  // empty one after "line 60": 20 text rows show lines 42 to 60 and that one.
  std::string steps;
  for (int i = 0; i < 20; ++i) steps += wheel(true, col, row);
  s.send(steps);
  ASSERT_TRUE(s.waitFor([&] {
    return codeText(s, kFirstTextRow, 0) == "line 42" &&
           codeText(s, s.rows() - 3, 0) == "line 60" &&
           s.row(s.rows() - 2) == "│" + std::string(kPanelWidth - 2, ' ') + "│" &&
           s.row(s.rows() - 1) == bottomEdge();
  })) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

// The sample ujust over the real `just`: the panel shows what just would run,
// with variables filled in and dependencies first.
TEST(CodePanel, SampleUjustShowsTheRealDryRun) {
  if (!onPath("just")) GTEST_SKIP() << "the just command runner is not installed";
  Session s({.cols = 2 * kPanelWidth, .pathFirst = sourceDir() / "examples" / "bin"});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "install-flatpaks"); })) << s.screen();
  // The General tab is the fourth: Apps, Dev-Tools, Gaming, General.
  for (int i = 0; i < 3; ++i) s.send(keys::right);
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "info"); })) << s.screen();

  s.send("c");
  // The dry-run line is 79 columns: it wraps before its last word.
  ASSERT_TRUE(s.waitFor([&] {
    return codeText(s, kFirstTextRow, kPanelWidth) ==
               "echo \"Would print the image name, the stable channel and the booted" &&
           codeText(s, kFirstTextRow + 1, kPanelWidth) == "deployment\"";
  })) << s.screen();

  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] {
    return highlighted(s, "update") &&
           codeText(s, kFirstTextRow, kPanelWidth) ==
               "echo \"Would check that the network is up before updating\"" &&
           codeText(s, kFirstTextRow + 1, kPanelWidth) == "echo \"Would run: rpm-ostree upgrade\"";
  })) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

// A dry run that tries to drive the terminal: clipboard write, window title,
// reset, cursor move, DCS, raw and encoded C1 controls, BEL and a lone CR.
TEST(CodePanel, DryRunOutputReachesTheTerminalWithItsColoursOnly) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust(
      "\x1b[32mgreen\x1b[0m ok\n"
      "a\x1b]52;c;SU5KRUNURUQ=\x07"
      "b\x1b]0;EVIL-TITLE\x07"
      "c\x1b"
      "cd\x1b[99Ae\x1bPq#0;2;0;0;0\x1b\\f\x9b"
      "2Jg\xc2\x9d"
      "0;EVIL\x07h\x07i\rj\n",
      0);
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();

  s.send("c");
  const std::string r = "\uFFFD";
  const std::string hostileLine =
      "a" + r + "b" + r + "c" + r + "d" + r + "e" + r + "f" + r + "g" + r + "h" + r + "i" + r + "j";
  ASSERT_TRUE(s.waitFor([&] {
    return codeText(s, kFirstTextRow, 0) == "green ok" &&
           codeText(s, kFirstTextRow + 1, 0) == hostileLine;
  })) << s.screen();
  EXPECT_EQ(s.attrs(kFirstTextRow, 1).fgIndex, 2) << "the colour of the dry run stays";
  EXPECT_FALSE(s.attrs(kFirstTextRow, 7).fgIndex.has_value()) << "and ends where it ends";
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);

  const std::string& written = s.output();
  for (const std::string_view injected : {"\x1b]52", "\x1b]0;",
                                          "\x1b"
                                          "c",
                                          "\x1b[99A", "\x1bP", "SU5KRUNURUQ", "EVIL"}) {
    EXPECT_EQ(written.find(injected), std::string::npos) << ::testing::PrintToString(injected);
  }
  EXPECT_FALSE(holdsC1Control(written));
}

// A dry run that writes without end, and without a line feed: the panel
// comes, with the first 4 MiB as one line cut at the panel's edge and a last
// line, muted, that says the output was cut.
TEST(CodePanel, EndlessDryRunIsCutAtFourMebibytes) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust("", 0, "yes | tr -d '\\n'");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();

  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return codeText(s, kFirstTextRow, 0) == std::string(kPanelWidth - 2, 'y') &&
           codeText(s, kFirstTextRow + 1, 0).find("output cut") != std::string::npos;
  })) << s.screen();
  EXPECT_TRUE(s.attrs(kFirstTextRow + 1, 1).fgIndex.has_value()) << "the notice is muted";

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_NE(s.output().find("output cut"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The dry run runs beside the loop: the browser never waits for it.

// 25 recipes, r00 to r24, in one category.
std::string manyRecipes() {
  std::string text;
  for (int i = 0; i < 25; ++i) {
    const std::string name = (i < 10 ? "r0" : "r") + std::to_string(i);
    text += "# Recipe " + name + "\n" + name + ":\n    @echo " + name + "\n\n";
  }
  return text;
}

// The names the fake ujust was asked to dry-run, in order, from the log its
// `then` command keeps.
std::vector<std::string> logged(const TempDir& dir) {
  std::vector<std::string> names;
  std::istringstream in(readFile(dir.path() / "runs"));
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

// A shell command for the fake ujust that logs each dry run's recipe as it
// starts, then runs `body`.
std::string loggingDryRun(const TempDir& dir, const std::string& body) {
  return "if [ \"$1\" = -n ]; then echo \"$2\" >> '" + (dir.path() / "runs").string() + "'; " +
         body + "; fi";
}

// The process has ended and been reaped (or waits only to be).
bool processGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, comm, state;
  return !(stat >> id >> comm >> state) || state == "Z";
}

TEST(CodePanelBesideTheLoop, QuitDoesNotWaitForADryRunThatHangs) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  TempDir log;
  const std::string pidFile = (log.path() / "pid").string();
  // The pid file gets its name only once the pid is in it.
  FakeUjust ujust("", 0,
                  loggingDryRun(log, "sleep 100 & echo $! > '" + pidFile + ".new' && mv '" +
                                         pidFile + ".new' '" + pidFile + "'; wait"));
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();

  s.send("c");
  // The title names the recipe at once; the muted notice stands in the panel
  // while its dry run is late.
  ASSERT_TRUE(s.waitFor([&] {
    return titleNames(s, 0, "← alpha") &&
           codeText(s, kFirstTextRow, 0) == "Running ujust -n alpha..." &&
           std::filesystem::exists(pidFile);
  })) << s.screen();
  EXPECT_TRUE(s.attrs(kFirstTextRow, 1).fgIndex.has_value()) << "the notice is muted";
  pid_t sleeper = 0;
  std::ifstream(pidFile) >> sleeper;
  ASSERT_GT(sleeper, 0);

  const auto start = std::chrono::steady_clock::now();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  // Far below the 100 s the dry run would take, and the 10 s it may run
  // before it is killed; loose enough for a loaded machine.
  EXPECT_LT(took, 2s) << "took "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                      << " ms";
  EXPECT_TRUE(s.waitFor([&] { return processGone(sleeper); }, 2s))
      << "the dry run's process group outlived the browser";
}

TEST(CodePanelBesideTheLoop, ABurstOfKeysRunsTheDryRunOnceAfterIt) {
  TempDir recipes;
  recipes.write("00-many.just", manyRecipes());
  TempDir log;
  FakeUjust ujust("", 0, loggingDryRun(log, "sleep 0.05; printf 'dry run of %s\\n' \"$2\""));
  Session s({.cols = 2 * kPanelWidth,
             .rows = 40,
             .recipes = recipes.path(),
             .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "r00"); })) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return codeText(s, kFirstTextRow, kPanelWidth) == "dry run of r00";
  })) << s.screen();

  std::string burst;
  for (int i = 0; i < 20; ++i) burst += keys::down;
  s.send(burst);
  ASSERT_TRUE(s.waitFor([&] {
    return highlighted(s, "r20") && titleNames(s, kPanelWidth, "r20") &&
           codeText(s, kFirstTextRow, kPanelWidth) == "dry run of r20";
  })) << s.screen();
  const std::vector<std::string> runs = logged(log);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.front(), "r00");
  EXPECT_EQ(runs.back(), "r20");
  EXPECT_LE(runs.size() - 1, 3u) << ::testing::PrintToString(runs);

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(CodePanelBesideTheLoop, ScrollingThePanelRunsNothing) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  TempDir log;
  FakeUjust ujust("", 0,
                  loggingDryRun(log,
                                "i=1; while [ $i -le 60 ]; do echo \"line $i\"; "
                                "i=$((i + 1)); done"));
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] { return codeText(s, kFirstTextRow, 0) == "line 1"; })) << s.screen();

  std::string wheels;
  for (int i = 0; i < 5; ++i) wheels += wheel(true, 10, 10);
  s.send(wheels);
  ASSERT_TRUE(s.waitFor([&] { return codeText(s, kFirstTextRow, 0) == "line 16"; })) << s.screen();
  s.send(keys::up);
  s.send(keys::down);
  s.send(wheel(false, 10, 10));
  ASSERT_TRUE(s.waitFor([&] { return codeText(s, kFirstTextRow, 0) == "line 13"; })) << s.screen();
  // That no scroll sets a dry run going once the keys settle is checked on
  // the browser's schedule, where the test moves the timers
  // (DryRunSchedule.TheCodePanelAloneScrollsWithoutRunningAgain); here,
  // without waiting for a run that must not come, none has started so far.
  EXPECT_EQ(logged(log), (std::vector<std::string>{"alpha"}));
  EXPECT_EQ(codeText(s, kFirstTextRow, 0), "line 13") << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

struct TerminalGrab {
  const char* name;
  std::string then;
};

class DryRunWithoutATerminal : public ::testing::TestWithParam<TerminalGrab> {};

// The dry run has no terminal to read from or write to: it cannot stop on a
// terminal signal nor paint over the frame, and the panel shows what it said.
TEST_P(DryRunWithoutATerminal, CannotStopTheBrowserNorTouchTheScreen) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust("", 0, "if [ \"$1\" = -n ]; then " + std::string(GetParam().then) + "; fi");
  Session s({.cols = 2 * kPanelWidth, .recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();

  s.send("c");
  s.send(keys::down);
  ASSERT_TRUE(s.waitFor(
      [&] {
        return highlighted(s, "beta") && titleNames(s, kPanelWidth, "beta") &&
               codeText(s, kFirstTextRow, kPanelWidth).find("/dev/tty") != std::string::npos;
      },
      1s))
      << s.screen();
  EXPECT_EQ(s.findRow("PAINTED"), -1) << s.screen();
  EXPECT_EQ(s.output().find("PAINTED"), std::string::npos);
  EXPECT_NE(cells(s, kTitleRow, 0, kPanelWidth).find("Available ujust recipes"), std::string::npos)
      << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(CodePanel, DryRunWithoutATerminal,
                         ::testing::Values(TerminalGrab{"reads_the_terminal", "read x </dev/tty"},
                                           TerminalGrab{
                                               "writes_to_the_terminal",
                                               "printf '\\033[2J\\033[HPAINTED' >/dev/tty"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePanelBesideTheLoop, AnEmptyListLeavesThePanelEmpty) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  FakeUjust ujust("", 0, kNamingDryRun);
  Session s({.cols = 2 * kPanelWidth, .recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return codeText(s, kFirstTextRow, kPanelWidth) == "dry run of alpha";
  })) << s.screen();

  s.send("s");
  ASSERT_TRUE(s.waitForText("Esc: Unfocus Search")) << s.screen();
  s.send("zzz");
  const auto panelEmpty = [&] {
    if (!titleNames(s, kPanelWidth, "")) return false;
    for (int r = kFirstTextRow; r < s.rows() - 1; ++r) {
      if (cells(s, r, kPanelWidth, kPanelWidth) != "│" + std::string(kPanelWidth - 2, ' ') + "│")
        return false;
    }
    return true;
  };
  ASSERT_TRUE(s.waitFor(panelEmpty)) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

// ---------------------------------------------------------------------------
// Nothing a dry run starts outlives the browser, nor the dry run's turn.

struct DryRunEndCase {
  const char* name;
  std::function<void(Session&)> end;
  int status;  // the browser's exit status; -1: it goes on
};

class DryRunLeftBehind : public ::testing::TestWithParam<DryRunEndCase> {};

// The dry run hangs, with a child in its own group and one in a session of
// its own that holds the output pipe. However the browser ends, or when the
// highlight moves on and a newer dry run replaces it, both are gone.
TEST_P(DryRunLeftBehind, IsKilledWithItsHoldersHoweverItEnds) {
  TempDir recipes;
  recipes.write("00-code.just", kRecipes);
  TempDir log;
  const std::string pids = (log.path() / "pids-").string();
  // The pid file gets its name only once both ids are in it.
  FakeUjust ujust("", 0,
                  "if [ \"$1\" = -n ]; then sleep 100 & g=$!; setsid sleep 100 & h=$!; "
                  "echo \"$g $h\" > '" +
                      pids + "'$2.new && mv '" + pids + "'$2.new '" + pids + "'$2; wait; fi");
  // Wide: the list stands beside the panel, so Down moves the highlight.
  Session s(
      {.cols = 160, .recipes = recipes.path(), .pathFirst = ujust.binDir(), .noCoreDump = true});
  ASSERT_TRUE(s.waitFor([&] { return highlighted(s, "alpha"); })) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] { return std::filesystem::exists(pids + "alpha"); })) << s.screen();
  pid_t inGroup = 0, ownSession = 0;
  std::ifstream(pids + "alpha") >> inGroup >> ownSession;
  ASSERT_GT(inGroup, 0);
  ASSERT_GT(ownSession, 0);

  GetParam().end(s);
  if (GetParam().status >= 0) {
    EXPECT_EQ(s.waitExit(), GetParam().status);
  }
  // Once the browser is gone nothing more is read from it: the test looks on its own.
  const auto goneSoon = [](pid_t pid) {
    for (int i = 0; i < 300 && !processGone(pid); ++i) std::this_thread::sleep_for(10ms);
    return processGone(pid);
  };
  EXPECT_TRUE(goneSoon(inGroup)) << "the dry run's group is left";
  EXPECT_TRUE(goneSoon(ownSession)) << "the holder in its own session is left";
  if (GetParam().status < 0) {
    s.send("q");
    EXPECT_EQ(s.waitExit(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    CodePanel, DryRunLeftBehind,
    ::testing::Values(
        DryRunEndCase{"quit_key", [](Session& s) { s.send("q"); }, 0},
        DryRunEndCase{"hang_up", [](Session& s) { s.hangUp(); }, 128 + SIGHUP},
        DryRunEndCase{"hup_signal", [](Session& s) { s.signal(SIGHUP); }, 128 + SIGHUP},
        DryRunEndCase{"quit_signal", [](Session& s) { s.signal(SIGQUIT); }, 128 + SIGQUIT},
        DryRunEndCase{"usr1_signal", [](Session& s) { s.signal(SIGUSR1); }, 128 + SIGUSR1},
        DryRunEndCase{"killed", [](Session& s) { s.signal(SIGKILL); }, 128 + SIGKILL},
        DryRunEndCase{"newer_dry_run", [](Session& s) { s.send(keys::down); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
