// Starting and ending the program: command line, terminal set-up and restore,
// signals, and the ways it runs without an ordinary terminal.

#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"
#include "tests/e2e/three_recipes.hpp"
#include "tests/fixtures/case_name.hpp"

namespace e2e {
namespace {

// Checks `text` against a shape in which '9' stands for a decimal digit and
// 'x' for a lower-case hexadecimal digit; every other character is literal.
bool hasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (shape[i]) {
      case '9':
        if (c < '0' || c > '9') return false;
        break;
      case 'x':
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        break;
      default:
        if (c != shape[i]) return false;
    }
  }
  return true;
}

// What may follow "ujust-tovrel version " (without the line end): the stamps
// the build was configured with where it was given any; otherwise a git
// checkout's own stamps, or dev/none/unknown for a build outside git.
::testing::AssertionResult isVersionStamp(std::string_view line) {
  const std::string_view configuredVersion = TOVREL_CONFIGURED_VERSION;
  const std::string_view configuredCommit = TOVREL_CONFIGURED_COMMIT;
  const auto commitAt = line.find(", commit ");
  const auto dateAt = line.find(", built at ");
  if (commitAt == std::string_view::npos || dateAt == std::string_view::npos || dateAt < commitAt)
    return ::testing::AssertionFailure() << "not a version line: " << line;
  const std::string_view version = line.substr(0, commitAt);
  const std::string_view commit = line.substr(commitAt + 9, dateAt - commitAt - 9);
  const std::string_view date = line.substr(dateAt + 11);

  const bool released = !configuredVersion.empty() || !configuredCommit.empty();
  const bool unknown = !released && version == "dev" && commit == "none";
  if (configuredVersion.empty() ? !(unknown || hasShape(version, "9999-99-99-999999"))
                                : version != configuredVersion)
    return ::testing::AssertionFailure() << "version " << version;
  if (configuredCommit.empty()
          ? !(unknown || hasShape(commit, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"))
          : commit != configuredCommit)
    return ::testing::AssertionFailure() << "commit " << commit;
  if (unknown ? date != "unknown" : !hasShape(date, "9999-99-99T99:99:99Z"))
    return ::testing::AssertionFailure() << "date " << date;
  return ::testing::AssertionSuccess();
}

struct VersionCase {
  std::vector<std::string> args;
  bool printsVersion;
};

class VersionFlag : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionFlag, OnlyTheFirstArgumentCounts) {
  Session s({.args = GetParam().args});
  if (GetParam().printsVersion) {
    EXPECT_EQ(s.waitExit(), 0);
    const std::string& out = s.output();
    const std::string prefix = "ujust-tovrel version ";
    const std::string end = "\r\n";  // the pty turns the line feed into CR LF
    ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
    ASSERT_TRUE(out.size() >= prefix.size() + end.size() &&
                out.compare(out.size() - end.size(), end.size(), end) == 0)
        << out;
    EXPECT_TRUE(isVersionStamp(
        std::string_view(out).substr(prefix.size(), out.size() - prefix.size() - end.size())));
    EXPECT_FALSE(s.altScreenActive());
    EXPECT_EQ(out.find("\033["), std::string::npos) << "the terminal must not be touched";
  } else {
    ASSERT_TRUE(s.waitForScreen()) << s.output();
    EXPECT_EQ(s.output().find("ujust-tovrel version"), std::string::npos);
    s.send("q");
    EXPECT_EQ(s.waitExit(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, VersionFlag,
    ::testing::Values(VersionCase{{"-v"}, true}, VersionCase{{"--version"}, true},
                      VersionCase{{"-v", "extra", "args"}, true},
                      VersionCase{{"--version", "-h"}, true}, VersionCase{{"-h"}, false},
                      VersionCase{{"info", "-v"}, false}, VersionCase{{"-V"}, false},
                      VersionCase{{"--version=1"}, false}),
    // What the program does, then the arguments: version_v_extra_args, browser_info_v, ...
    [](const auto& info) {
      std::string name = info.param.printsVersion ? "version" : "browser";
      for (const std::string& arg : info.param.args) name += "_" + fixtures::caseName(arg);
      return name;
    });

struct QuitCase {
  const char* name;
  std::string_view keys;
};

class QuitKey : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitKey, EndsCleanlyWithoutLaunching) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  const termios before = s.terminalSettingsAtStart();
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  EXPECT_TRUE(s.altScreenActive());

  s.send(GetParam().keys);
  EXPECT_EQ(s.waitExit(), 0) << s.screen();
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_EQ(s.outputAfterAltScreen(), "") << "nothing may follow the browser";
  EXPECT_FALSE(ujust.ran());
  // The ordinary screen shows what it showed before: here, nothing.
  EXPECT_EQ(s.screen(), std::string(static_cast<size_t>(s.rows()), '\n')) << s.screen();

  // The pty is back in the mode it was in before the program started.
  const termios after = s.terminalSettings();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKey,
                         ::testing::Values(QuitCase{"q", "q"}, QuitCase{"esc", keys::esc},
                                           QuitCase{"ctrl_c", keys::ctrlC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Signals, TerminateEndsLikeQuit) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.signal(SIGTERM);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(s.outputAfterAltScreen(), "");
  EXPECT_FALSE(ujust.ran());
}

TEST(Signals, InterruptFromOutsideIsAnError) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  const termios before = s.terminalSettingsAtStart();
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.signal(SIGINT);
  EXPECT_EQ(s.waitExit(), 1);
  // The loop was running, so the interrupt is reported as having killed it.
  EXPECT_EQ(s.outputAfterAltScreen(),
            "Error running program: program was killed: program was interrupted\r\n");
  EXPECT_FALSE(ujust.ran());
  const termios after = s.terminalSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

TEST(Signals, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  FakeUjust ujust;
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir(), .jobControl = true});
  const termios cooked = s.terminalSettingsAtStart();
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();

  s.signal(SIGTSTP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); })) << s.screen();
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(sameModes(s.terminalSettings(), cooked)) << "the shell gets its own modes back";
  const std::string stopped = s.output();
  // Mouse reporting and bracketed paste are off and the cursor shows again,
  // all before the alternate screen is left.
  const auto left = stopped.rfind("\033[?1049l");
  const auto given = stopped.rfind("\033[?2004l\033[?25h\033[?1002l\033[?1003l\033[?1006l");
  EXPECT_LT(given, left);
  EXPECT_EQ(left + 8, stopped.size()) << "nothing is drawn after the terminal is given back";

  // Typed while the program is stopped: waits in the terminal.
  s.send(keys::down);
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitFor([&] { return s.altScreenActive() && highlightedName(s) == "bravo"; }))
      << s.screen();
  const termios raw = s.terminalSettings();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // The whole frame is drawn again, also the rows that did not change.
  const std::string redrawn = s.output().substr(stopped.size());
  EXPECT_NE(redrawn.find("Available ujust recipes"), std::string::npos) << redrawn;
  EXPECT_NE(redrawn.find("\033[?1002h\033[?1006h"), std::string::npos) << redrawn;
  EXPECT_NE(redrawn.find("\033[?2004h"), std::string::npos) << redrawn;

  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "charlie"; })) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_TRUE(sameModes(s.terminalSettings(), cooked));
  EXPECT_EQ(s.outputAfterAltScreen(), "");
}

struct HangUpCase {
  const char* name;
  bool ignoreHangUp;
  int status;
};

class HangUp : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUp, ClosingTheTerminalEndsTheProgramAtOnce) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir(), .ignoreHangUp = GetParam().ignoreHangUp});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.hangUp();
  // With SIGHUP ignored the program finds the terminal gone when it reads.
  EXPECT_EQ(s.waitExit(1s), GetParam().status) << "not ended within a second";
  EXPECT_FALSE(ujust.ran());
}

INSTANTIATE_TEST_SUITE_P(Signals, HangUp,
                         ::testing::Values(HangUpCase{"hang_up_signal_by_default", false,
                                                      128 + SIGHUP},
                                           HangUpCase{"hang_up_signal_ignored", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, KeysComeFromTheControllingTerminalWhenStdinIsRedirected) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir(), .input = Input::DevNull});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0) << s.screen();
  EXPECT_EQ(s.outputAfterAltScreen(), "");
}

TEST(Terminal, WithoutAnyTerminalItFailsBeforeTouchingTheScreen) {
  Session s({.noTerminal = true});
  EXPECT_EQ(s.waitExit(), 1);
  const std::string prefix = "Error running program: could not open a new TTY: ";
  const std::string& out = s.output();
  ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
  // One line: the cause follows, then the line break ends the output.
  EXPECT_GT(out.size(), prefix.size() + 1);
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_EQ(out.find("\033["), std::string::npos) << out;
}

}  // namespace
}  // namespace e2e
