// The program on terminals and in surroundings other than the usual one:
// output redirected or closed, fatal signals, terminals without an alternate
// screen or without scrolling by CSI S/T, keys typed before the terminal
// answered, a recipe that stops itself.

#include <gtest/gtest.h>
#include <termios.h>
#include <vterm.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/loading_hold.hpp"
#include "tests/e2e/screen_queries.hpp"
#include "tests/e2e/three_recipes.hpp"
#include "tests/fixtures/vterm_row.hpp"
#include "tests/fixtures/without_scroll_up_down.hpp"

namespace e2e {
namespace {

// What gives the terminal back at the end, as an xterm-class terminal gets it.
constexpr std::string_view kEndSequence =
    "\033[2K\r\033[?2004l\033[?25h\033[?1002l\033[?1003l\033[?1006l\033[?1049l";

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

struct FatalCase {
  const char* name;
  int signal;
};

class FatalSignal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalSignal, GivesTheTerminalBackAndEndsWithTheSignal) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir(), .noCoreDump = true});
  const termios before = s.terminalSettingsAtStart();
  ASSERT_TRUE(s.waitForScreen()) << s.output();

  s.signal(GetParam().signal);
  EXPECT_EQ(s.waitExit(), 128 + GetParam().signal);
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(endsWith(s.terminalOutput(), kEndSequence)) << s.outputAfterAltScreen();
  EXPECT_TRUE(sameModes(s.terminalSettings(), before)) << "raw mode left on";
  EXPECT_FALSE(ujust.ran());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, FatalSignal,
    ::testing::Values(
        FatalCase{"hup", SIGHUP}, FatalCase{"quit", SIGQUIT}, FatalCase{"usr1", SIGUSR1},
        FatalCase{"usr2", SIGUSR2}, FatalCase{"alrm", SIGALRM}, FatalCase{"abrt", SIGABRT},
        FatalCase{"segv", SIGSEGV}, FatalCase{"bus", SIGBUS}, FatalCase{"fpe", SIGFPE},
        FatalCase{"ill", SIGILL}, FatalCase{"pipe", SIGPIPE}, FatalCase{"xcpu", SIGXCPU},
        FatalCase{"xfsz", SIGXFSZ}, FatalCase{"vtalrm", SIGVTALRM}, FatalCase{"prof", SIGPROF},
        FatalCase{"sys", SIGSYS}, FatalCase{"trap", SIGTRAP}, FatalCase{"stkflt", SIGSTKFLT},
        FatalCase{"pwr", SIGPWR}, FatalCase{"io", SIGIO}, FatalCase{"rtmin_3", SIGRTMIN + 3},
        FatalCase{"rtmax", SIGRTMAX}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
  const char* name;
  int signal;
  bool typed;  // Ctrl+C typed on the terminal rather than sent from outside
};

class WhileLoading : public ::testing::TestWithParam<StartCase> {};

// The colour query turns echo and line mode off before the recipes are read,
// and the browser is not up yet to turn a signal into a clean end. The
// reading is held where it opens the recipe directory until the signal waits
// for it, so the signal comes while the recipes are read.
TEST_P(WhileLoading, ASignalGivesTheTerminalBackAndEndsWithTheSignal) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  Session s({.recipes = recipes.path(), .noCoreDump = true, .tracedFromExec = true});
  const termios before = s.terminalSettingsAtStart();
  LoadingHold hold(s.programPid());
  std::string why;
  ASSERT_TRUE(hold.holdAtOpen(kRecipeDir, &why)) << why;
  ASSERT_TRUE(s.waitFor([&] {
    return s.terminalOutput().find("\033]11;?") != std::string::npos &&
           !(s.terminalSettings().c_lflag & ECHO);
  })) << "the colour query never turned echo off";

  const int signal = GetParam().signal;
  if (GetParam().typed) {
    s.send(keys::ctrlC);
  } else {
    s.signal(signal);
  }
  ASSERT_TRUE(s.waitFor([&] { return hold.pending(signal); })) << "the signal never came";
  ASSERT_TRUE(hold.releaseWith(signal, &why)) << why;
  EXPECT_EQ(s.waitExit(), 128 + signal);
  EXPECT_TRUE(sameModes(s.terminalSettings(), before)) << "echo left off";
  EXPECT_EQ(s.terminalOutput().find("\033[?1049h"), std::string::npos) << "the browser started";
}

INSTANTIATE_TEST_SUITE_P(
    Start, WhileLoading,
    ::testing::Values(StartCase{"ctrl_c", SIGINT, true}, StartCase{"int", SIGINT, false},
                      StartCase{"term", SIGTERM, false}, StartCase{"hup", SIGHUP, false},
                      StartCase{"quit", SIGQUIT, false}, StartCase{"segv", SIGSEGV, false},
                      StartCase{"sys", SIGSYS, false}, StartCase{"trap", SIGTRAP, false},
                      StartCase{"pwr", SIGPWR, false}, StartCase{"rtmin_3", SIGRTMIN + 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct AltScreenCase {
  const char* name;
  const char* term;
  std::string_view afterEnd;  // what follows the end sequence
};

class WithoutAltScreen : public ::testing::TestWithParam<AltScreenCase> {};

TEST_P(WithoutAltScreen, TheEndClearsTheScreenWhereNothingRestoresIt) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  Session s({.recipes = recipes.path(), .env = {{"TERM", GetParam().term}}});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  const std::string start = s.terminalOutput();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_TRUE(
      endsWith(s.terminalOutput(), std::string(kEndSequence) + std::string(GetParam().afterEnd)))
      << s.terminalOutput().substr(start.size());
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, WithoutAltScreen,
    ::testing::Values(AltScreenCase{"linux_console", "linux", "\033[2J\033[H"},
                      AltScreenCase{"vt220_without_smcup", "vt220", "\033[2J\033[H"},
                      AltScreenCase{"xterm_unchanged", "xterm-256color", ""},
                      AltScreenCase{"unknown_terminal_unchanged", "no-such-terminal", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every CSI sequence in `bytes` whose final byte is not in `allowed`.
std::vector<std::string> csiOutside(std::string_view bytes, std::string_view allowed) {
  std::vector<std::string> outside;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\033' || bytes[i + 1] != '[') continue;
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
    if (end == bytes.size()) break;
    if (allowed.find(bytes[end]) == std::string_view::npos)
      outside.emplace_back(bytes.substr(i, end + 1 - i));
    i = end;
  }
  return outside;
}

// The screen a terminal shows after `bytes`, when it ignores CSI S and CSI T.
std::string screenWithoutScrollUpDown(std::string_view bytes, int cols, int rows) {
  const std::string kept = fixtures::withoutScrollUpDown(bytes);
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, kept.data(), kept.size());
  std::string text;
  for (int r = 0; r < rows; ++r) text += fixtures::vtermRowText(screen, r, cols) + "\n";
  vterm_free(vt);
  return text;
}

TEST(ControlSequences, OnlyThoseOfTheConsoleAndScrollingWorksWithoutCsiST) {
  TempDir recipes;
  std::string many;
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "r%04d", i);
    many += "# Recipe " + std::string(name) + "\n" + name + ":\n    @echo hi\n\n";
  }
  recipes.write("00-many.just", many);
  FakeUjust ujust("dry run line\n");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "r0000"; })) << s.screen();

  for (int i = 0; i < 14; ++i) s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "r0014"; })) << s.screen();
  // The rows of the list are consecutive recipes, also on a terminal that
  // would ignore CSI S and CSI T.
  const std::string shown = s.screen();
  EXPECT_EQ(screenWithoutScrollUpDown(s.terminalOutput(), s.cols(), s.rows()), shown);
  const int first = s.findRow("r00");
  ASSERT_GE(first, 0) << shown;
  for (int r = first; r < first + 5; ++r) {
    const std::string row = s.row(r);
    const std::string next = s.row(r + 1);
    const auto at = row.find("r00"), nextAt = next.find("r00");
    ASSERT_NE(at, std::string::npos) << shown;
    ASSERT_NE(nextAt, std::string::npos) << shown;
    EXPECT_EQ(std::stoi(row.substr(at + 1, 4)) + 1, std::stoi(next.substr(nextAt + 1, 4))) << shown;
  }

  for (int i = 0; i < 9; ++i) s.send(keys::up);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "r0005"; })) << s.screen();
  EXPECT_EQ(screenWithoutScrollUpDown(s.terminalOutput(), s.cols(), s.rows()), s.screen());
  s.send("c");
  ASSERT_TRUE(s.waitForText("dry run line")) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "r0005"; })) << s.screen();
  s.resize(100, 30);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "r0005"; })) << s.screen();
  // A search, one key at a time (letters that arrive together are one key).
  s.send("s");
  ASSERT_TRUE(s.waitForText("│> ")) << s.screen();
  for (const std::string typed : {"r", "r0", "r01"}) {
    s.send(typed.substr(typed.size() - 1));
    ASSERT_TRUE(s.waitForText("│> " + typed)) << s.screen();
  }
  ASSERT_TRUE(s.waitForText("r0041")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);

  // console_codes(4): the CSI finals the Linux console acts on, which VT100
  // and VT220 terminals share where it matters here.
  EXPECT_EQ(csiOutside(s.terminalOutput(), "@ABCDEFGHJKLMPXacdefghlmnqrsu`"),
            std::vector<std::string>{});
}

TEST(Terminal, OutputRedirectedDrawsOnTheTerminalAndSendsTheRunThere) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  FakeUjust ujust("recipe output\n", 0, "[ -t 0 ] && echo 'input is the terminal'");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir(), .output = Output::Pipe});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  EXPECT_TRUE(s.altScreenActive());
  EXPECT_EQ(s.output(), "") << "frames go to the terminal, not to standard output";

  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "bravo"; })) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(s.output(), "Running recipe: bravo...\n\nrecipe output\ninput is the terminal\n");
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"bravo"});
}

TEST(Terminal, ClosedStandardOutputIsTheNullDeviceForTheRecipeToo) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  TempDir seen;
  FakeUjust ujust(
      "", 0,
      "link=$(readlink /proc/$$/fd/1)\necho \"$link\" > " + (seen.path() / "stdout").string());
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir(), .output = Output::Closed});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(readFile(seen.path() / "stdout"), "/dev/null\n");
}

TEST(Terminal, KeysTypedBeforeTheColourAnswerAreHandledInOrder) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  // The harness answers the colour query only once it reads the program's
  // output, so these keys are in the terminal before the answer.
  Session s({.recipes = recipes.path()});
  s.send(std::string(keys::down) + std::string(keys::down) + std::string(keys::up));
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "bravo"; })) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_NE(s.terminalOutput().find("\033]11;?"), std::string::npos) << "no colour query made";
}

TEST(Launch, ARecipeThatStopsItselfStopsTheLauncherUntilContinued) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  FakeUjust ujust("", 0, "kill -STOP $$\necho 'going on after the stop'");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir(), .jobControl = true});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); })) << "the shell must see the job stopped";

  s.signal(SIGCONT);  // as `fg` does; the launcher passes it on to the recipe
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_NE(s.output().find("going on after the stop"), std::string::npos) << s.output();
}

}  // namespace
}  // namespace e2e
