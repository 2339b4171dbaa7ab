/*
 * Checks how the result of a dry run's process becomes the lines shown for it. A table first
 * compares process results with their failure texts. The fixture then passes runDryRun a fake
 * runner that gives a chosen answer, so wrapping, escape sequences, cut output and failures can be
 * tried without a child process. A test sets the answer before it fetches, and the fetched content
 * is kept so that pens can be checked after the text.
 */
#include "browser/dry_run.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "fake_process_runner.hpp"
#include "tests/fixtures/filler_text.hpp"

namespace {

// The UTF-8 bytes of U+FFFD, the replacement character.
const std::string kFffd = "\xef\xbf\xbd";

using fixtures::rep;
using fixtures::words;

TEST(DryRunFailureText, NamesWhatWentWrong) {
  using Outcome = term::ProcessResult::Outcome;
  // One number fills the start error, the exit code and the signal alike, so a case gives just the
  // number that its outcome reads.
  const auto result = [](Outcome o, int code = 0, bool core = false) {
    term::ProcessResult r;
    r.outcome = o;
    r.path = "/opt/bin/ujust";
    r.startErrno = code;
    r.exitCode = code;
    r.signal = code;
    r.coreDumped = core;
    // None of the expected texts contains this word, so a failure text that let the output through
    // would not match.
    r.output = "dropped";
    return r;
  };
  // A program that was not found is named as it was called, one that failed to start by its path.
  // A signal without a name falls back to its number, so 40 gives "signal: signal 40". The core
  // dump note needs coreDumped to be set.
  const std::vector<std::pair<term::ProcessResult, std::string>> cases = {
      {result(Outcome::NotFound), "exec: \"ujust\": executable file not found in $PATH"},
      {result(Outcome::StartFailed, EACCES), "fork/exec /opt/bin/ujust: permission denied"},
      {result(Outcome::StartFailed, ENOENT), "fork/exec /opt/bin/ujust: no such file or directory"},
      {result(Outcome::StartFailed, ENOEXEC), "fork/exec /opt/bin/ujust: exec format error"},
      {result(Outcome::Exited, 1), "exit status 1"},
      {result(Outcome::Exited, 255), "exit status 255"},
      {result(Outcome::Signaled, SIGKILL), "signal: killed"},
      {result(Outcome::Signaled, SIGTERM), "signal: terminated"},
      {result(Outcome::Signaled, SIGHUP), "signal: hangup"},
      {result(Outcome::Signaled, SIGABRT, true), "signal: aborted (core dumped)"},
      {result(Outcome::Signaled, SIGSEGV, true), "signal: segmentation fault (core dumped)"},
      {result(Outcome::Signaled, SIGUSR2), "signal: user defined signal 2"},
      {result(Outcome::Signaled, SIGSYS), "signal: bad system call"},
      {result(Outcome::Signaled, 40), "signal: signal 40"},
      {result(Outcome::Stopped, SIGSTOP), "stop signal: stopped (signal)"},
      {result(Outcome::Stopped, SIGTTIN), "stop signal: stopped (tty input)"},
  };
  for (const auto& [r, text] : cases) EXPECT_EQ(browser::dryRunFailureText(r), text);
}

// Dry runs against a stand-in runner: each test chooses what the "child"
// answers, and nothing is started.
class RunDryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recipe is the last argument, so {"ujust", "-n", "beta"} answers "dry run of beta".
    answer([](const auto& argv) { return Fake::exited("dry run of " + argv.back() + "\n"); });
  }

  using Fake = browser::testing::FakeProcessRunner;
  // Makes a new runner, so the runs and options recorded by the one before are gone. Call it
  // before the fetch it is meant for.
  void answer(Fake::Answer a) { runner_ = std::make_shared<Fake>(std::move(a)); }
  void answerWith(term::ProcessResult r) {
    // The result is captured by value because the runner keeps the function after this call has
    // returned.
    answer([r](const auto&) { return r; });
  }
  std::vector<std::string> fetch(const std::string& name = "alpha") {
    // The content is stored in the fixture, not just read, so that a test can look at the pens of
    // the same lines afterwards.
    content_ = browser::runDryRun(*runner_, name, noticePen_);
    const term::Viewport::Content& content = content_;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < content.lines->size(); ++i)
      lines.emplace_back(content.lines->text(i));
    return lines;
  }

  std::shared_ptr<Fake> runner_;
  // A pen no output here is drawn with, as the drawing side would choose one.
  term::Pen noticePen_{term::kItalic, term::Color::index(8), {}};
  term::Viewport::Content content_;  // of the last fetch
};

TEST_F(RunDryRun, AsksUjustForTheRecipeWithinBounds) {
  std::stop_source stop;
  const term::Viewport::Content content =
      browser::runDryRun(*runner_, "beta", noticePen_, stop.get_token());
  // The newline at the end of the output opens a second, empty line.
  EXPECT_EQ(content.lines->size(), 2u);
  EXPECT_EQ(content.lines->text(0), "dry run of beta");
  // "dry run of beta" has 15 columns.
  EXPECT_EQ(content.longestLineWidth, 15);
  using Argv = std::vector<std::string>;
  EXPECT_EQ(runner_->runs(), (std::vector<Argv>{{"ujust", "-n", "beta"}}));

  // Output and errors in one capture, bounded in time and size, and stopped
  // when the task is.
  const term::CaptureOptions asked = runner_->options().front();
  EXPECT_TRUE(asked.mergeStderr);
  EXPECT_EQ(asked.timeout, std::optional(std::chrono::milliseconds(10'000)));
  EXPECT_EQ(asked.maxOutputBytes, 4u * 1024 * 1024);
  stop.request_stop();
  // The options were copied before the stop was requested, yet they see it, because a stop token
  // shares its state with its source. This shows that the test's own token reached the runner.
  EXPECT_TRUE(asked.stop.stop_requested());
}

TEST_F(RunDryRun, ShowsTheOutputWrapped) {
  answerWith(Fake::exited("out\nerr\n" + words(20) + "\r\n"));
  // The wrap falls between words, so 20 words become a line of 15 and one of 5. The closing \r\n
  // counts as a single line end and leaves one empty line.
  EXPECT_EQ(fetch(), (std::vector<std::string>{"out", "err", words(15), words(5), ""}));
}

TEST_F(RunDryRun, KeepsColoursAndNothingElseThatDrivesTheTerminal) {
  // Clipboard write, window title, terminal reset, cursor moves, a lone CR, a
  // raw C1 byte and an OSC that never ends: each shows as one U+FFFD.
  answerWith(
      Fake::exited("\033[32mok\033[0m\n\033]52;c;aGk=\007a\033]0;t\033\\b\033c\033[2J"
                   "\033[Hc\rd\205e\n\033]0;title\nnext\r\n"));
  // Clearing the screen and moving the cursor home are two sequences and give two marks in a row.
  // The OSC without an end swallows the rest of its own line only, so next still shows. The \r
  // before \n leaves no mark, unlike the lone one before d.
  EXPECT_EQ(fetch(), (std::vector<std::string>{"ok",
                                               kFffd + "a" + kFffd + "b" + kFffd + kFffd + kFffd +
                                                   "c" + kFffd + "d" + kFffd + "e",
                                               kFffd, "next", ""}));
  // SGR 32 is colour 2 of the palette, and the reset after ok keeps it from reaching the next
  // line.
  EXPECT_EQ(content_.lines->line(0).front().pen.fg, term::Color::index(2));
  EXPECT_EQ(content_.lines->line(1).front().pen, term::Pen{});
}

TEST_F(RunDryRun, OutputCutAtTheLimitShowsWithANoticeInItsOwnPen) {
  // The runner stopped the child at 4 MiB of "y\n": 2 Mi lines of "y", then
  // the notice, whatever the kill made of the outcome.
  term::ProcessResult cut;
  // Taken alone, this outcome would show as "signal: killed". The truncated flag has to win over
  // it, or the output already captured would be lost to a failure text.
  cut.outcome = term::ProcessResult::Outcome::Signaled;
  cut.signal = SIGKILL;
  cut.truncated = true;
  // Two bytes a line times 2 Mi lines is 4 MiB, the same as the maxOutputBytes that the runner is
  // asked to keep to.
  cut.output = rep("y\n", 2 * 1024 * 1024);
  answerWith(cut);
  const std::vector<std::string> lines = fetch();
  // The one line beyond the output is the notice. It takes the place of the empty line that a
  // final newline otherwise leaves.
  ASSERT_EQ(lines.size(), 2u * 1024 * 1024 + 1);
  EXPECT_EQ(lines[0], "y");
  EXPECT_EQ(lines[lines.size() - 2], "y");
  const std::string& notice = lines.back();
  // Only part of the wording is compared, so the rest of the notice can change freely.
  EXPECT_NE(notice.find("output cut"), std::string::npos);
  EXPECT_EQ(content_.lines->line(lines.size() - 1).front().pen, noticePen_);
}

TEST_F(RunDryRun, ShowsOnlyTheFailure) {
  using Outcome = term::ProcessResult::Outcome;
  // Starts from a result with output, so the crash case also shows that text printed before the
  // signal is left out.
  term::ProcessResult crash = Fake::exited("before\n");
  crash.outcome = Outcome::Signaled;
  crash.signal = SIGSEGV;
  term::ProcessResult notFound;
  notFound.outcome = Outcome::NotFound;
  // A successful run without output still gives one empty line, not an empty list.
  const std::vector<std::pair<term::ProcessResult, std::string>> cases = {
      {Fake::exited("", 0), ""},
      {Fake::exited("lots of output\n", 2), "exit status 2"},
      {crash, "signal: segmentation fault"},
      {notFound, "exec: \"ujust\": executable file not found in $PATH"},
  };
  for (const auto& [result, shown] : cases) {
    answerWith(result);
    // Comparing the whole list also proves that a failure is a single line, with no output before
    // it and no empty line after it.
    EXPECT_EQ(fetch(), (std::vector<std::string>{shown})) << shown;
  }
}

}  // namespace
