/*
 * Tests the path from choosing a clipboard program to the pasted text standing in a text field.
 * Shell scripts in a temporary directory play the programs, and the host handed to the chooser
 * looks names up only there. A choice goes into a field, ctrl+v yields a task, running the task
 * yields a message, and the field changes its text or its error once it gets that message back.
 * Scripts must exist before choose() is called, except where the choice is put off until the
 * paste.
 */
#include "term/sys/clipboard.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "term/sys/process.hpp"
#include "term/widgets/text_input.hpp"
#include "tests/fixtures/ready_fifo.hpp"

namespace {

namespace fs = std::filesystem;

// Puts fake clipboard programs into a directory of their own, which stands
// for the whole search path of the clipboard's host.
class FakeClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's in place, so it needs a string of its own to
    // modify.
    std::string tmpl = (fs::temp_directory_path() / "tovrel-clipXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }

  void TearDown() override { fs::remove_all(dir_); }

  // A program that prints `text` and exits with `status`.
  void program(const std::string& name, const std::string& text = "", int status = 0) {
    const fs::path path = fs::path(dir_) / name;
    // The text sits between single quotes in the script, so it must not contain one itself.
    // Through '%s' the shell prints it unchanged and adds no newline, which lets a test decide the
    // exact bytes. The temporary stream closes at the end of this statement, so the script is
    // complete before anything runs it.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s' '" << text << "'\nexit " << status << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }

  // A host whose search path is the directory.
  term::ClipboardHost host(std::string waylandDisplay = "") const {
    // The lookup keeps its own copy of the directory name and so does not depend on the fixture
    // object.
    const std::string path = dir_;
    return {[path](const std::string& name) { return term::lookPathIn(name, path); },
            std::move(waylandDisplay)};
  }

  // The clipboard chosen on that host.
  term::ClipboardChoice choose(std::string waylandDisplay = "") const {
    return term::chooseClipboard(host(std::move(waylandDisplay)));
  }

  std::string dir_;
};

using Argv = std::vector<std::string>;

// Each case fills the directory and expects the argv of the reading program, or a null choice for
// nullopt. The Wayland pair counts only with a display name and both programs present, although
// just the reader shows up in the argv.
TEST_F(FakeClipboard, ChoosesTheFirstProgramThatApplies) {
  struct Case {
    const char* name;
    std::vector<std::string> programs;
    const char* wayland;
    std::optional<Argv> want;
  } cases[] = {
      {"wayland with both programs",
       {"wl-copy", "wl-paste", "xclip"},
       "wayland-0",
       Argv{"wl-paste", "--no-newline"}},
      {"wayland programs without a wayland display",
       {"wl-copy", "wl-paste", "xclip"},
       "",
       Argv{"xclip", "-out", "-selection", "clipboard"}},
      {"empty wayland display",
       {"wl-copy", "wl-paste", "xsel"},
       "",
       Argv{"xsel", "--output", "--clipboard"}},
      {"wayland display without wl-copy",
       {"wl-paste", "xsel"},
       "wayland-0",
       Argv{"xsel", "--output", "--clipboard"}},
      {"xclip before xsel",
       {"xsel", "xclip"},
       "",
       Argv{"xclip", "-out", "-selection", "clipboard"}},
      {"termux needs both programs", {"termux-clipboard-get"}, "", std::nullopt},
      {"termux",
       {"termux-clipboard-set", "termux-clipboard-get"},
       "",
       Argv{"termux-clipboard-get"}},
      {"windows", {"clip.exe", "powershell.exe"}, "", Argv{"powershell.exe", "Get-Clipboard"}},
      {"nothing", {}, "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A program left from the case before could win the choice, so the directory is emptied first.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    for (const auto& p : c.programs) program(p);
    const auto chosen = choose(c.wayland);
    ASSERT_EQ(chosen != nullptr, c.want.has_value());
    if (chosen) {
      EXPECT_EQ(chosen->argv, *c.want);
    }
  }
}

// Runs the field's paste command and hands its message back to the field.
std::optional<term::Msg> pasteInto(term::TextInput& field) {
  const term::Cmd cmd = field.update(term::KeyMsg{"ctrl+v", "", false, false});
  EXPECT_EQ(cmd.kind(), term::Cmd::Kind::Task);
  // EXPECT_EQ does not leave the function, and there is no task to run for another kind of
  // command.
  if (cmd.kind() != term::Cmd::Kind::Task) return std::nullopt;
  // The task runs right here on the test's thread, with a token that can never ask it to stop.
  auto msg = cmd.taskFn()(std::stop_token{});
  if (msg) (void)field.update(*msg);
  return msg;
}

term::TextInput focusedField(term::ClipboardChoice clipboard) {
  term::TextInput f;
  f.clipboard = std::move(clipboard);
  f.visibleWidth = 75;
  (void)f.focus();
  return f;
}

TEST_F(FakeClipboard, PasteInsertsTheProgramsOutputCleaned) {
  program("wl-copy");
  // The tab, the CR and the LF each become one space, which is why two spaces stand before the c
  // below.
  program("wl-paste", "wl:a\tb\r\nc");
  program("xclip", "xclip text");
  term::TextInput f = focusedField(choose("wayland-0"));
  const auto msg = pasteInto(f);
  ASSERT_TRUE(msg);
  ASSERT_NE(term::customAs<term::PasteMsg>(*msg), nullptr);
  EXPECT_EQ(f.text(), "wl:a b  c");

  // No Wayland display this time, so xclip is chosen although both wl programs are still there.
  term::TextInput g = focusedField(choose());
  pasteInto(g);
  EXPECT_EQ(g.text(), "xclip text");
}

TEST_F(FakeClipboard, AChoicePutOffUntilThePasteFindsTheProgramsThere) {
  // No program exists yet, and still this is no error: the failure appears only when the paste
  // task runs.
  const term::ClipboardChoice later = term::chooseClipboardWhenPasting(host());
  term::TextInput none = focusedField(later);
  const auto msg = pasteInto(none);
  ASSERT_TRUE(msg);
  const auto* err = term::customAs<term::PasteErrorMsg>(*msg);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->error, "no clipboard program found");

  program("xsel", "installed since");
  term::TextInput f = focusedField(later);
  pasteInto(f);
  EXPECT_EQ(f.text(), "installed since");

  // xclip ranks before xsel, so a remembered first answer would paste "installed since" again.
  program("xclip", "xclip now");  // each paste chooses again
  term::TextInput g = focusedField(later);
  pasteInto(g);
  EXPECT_EQ(g.text(), "xclip now");
}

TEST_F(FakeClipboard, WindowsReaderLosesItsLineEnding) {
  program("clip.exe");
  // The closing CR LF is removed, not turned into two spaces as line ends inside a text are.
  program("powershell.exe", "copied\r\n");
  term::TextInput f = focusedField(choose());
  pasteInto(f);
  EXPECT_EQ(f.text(), "copied");

  // This output is shorter than the two-byte line ending, so nothing may be cut from it.
  program("powershell.exe", "x");  // a single byte is kept
  term::TextInput g = focusedField(choose());
  pasteInto(g);
  EXPECT_EQ(g.text(), "x");
}

TEST_F(FakeClipboard, FailuresBecomePasteErrors) {
  struct Case {
    const char* name;
    bool withProgram;
    int status;
    const char* body;  // the program's script instead of printing and exiting
    const char* error;
  } cases[] = {{"no clipboard program", false, 0, nullptr, "no clipboard program found"},
               {"program exits with status 1", true, 1, nullptr, "xclip: exit status 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    if (c.withProgram) program("xclip", "partial output", c.status);
    if (c.body) {
      std::ofstream(fs::path(dir_) / "xclip") << "#!/bin/sh\n" << c.body << "\n";
    }
    // Without a program the choice is null, yet ctrl+v still yields a task, and that task reports
    // the error.
    term::TextInput f = focusedField(choose());
    const auto msg = pasteInto(f);
    ASSERT_TRUE(msg);
    const auto* err = term::customAs<term::PasteErrorMsg>(*msg);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->error, c.error);
    EXPECT_EQ(f.lastError, err->error);
    // What a failing program printed before it ended is thrown away.
    EXPECT_EQ(f.text(), "");
  }
}

TEST_F(FakeClipboard, AProgramGoneSinceTheChoiceIsNotFound) {
  program("xclip", "text");
  term::TextInput f = focusedField(choose());
  // The choice was made while the program existed, so the error names xclip instead of saying that
  // no clipboard program was found.
  fs::remove(fs::path(dir_) / "xclip");
  const auto msg = pasteInto(f);
  ASSERT_TRUE(msg);
  const auto* err = term::customAs<term::PasteErrorMsg>(*msg);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->error, "exec: \"xclip\": executable file not found in $PATH");
}

// A clipboard that holds more than the field takes: its first 64 KiB are
// pasted, the rest is not even read, and the field says it was cut.
TEST_F(FakeClipboard, ALongTextIsCutToWhatTheFieldHolds) {
  // The script writes 5,000,000 bytes, far above the limit of 65,536. It names its tools by
  // absolute path and so needs no search path.
  std::ofstream(fs::path(dir_) / "xclip")
      << "#!/bin/sh\n/usr/bin/head -c 5000000 /dev/zero | /usr/bin/tr '\\0' a\n";
  fs::permissions(fs::path(dir_) / "xclip", fs::perms::owner_all);
  term::TextInput f = focusedField(choose());
  const auto msg = pasteInto(f);
  ASSERT_TRUE(msg);
  const auto* paste = term::customAs<term::PasteMsg>(*msg);
  ASSERT_NE(paste, nullptr);
  // A cut paste still arrives as a PasteMsg: the text goes in, and lastError carries only the
  // notice.
  EXPECT_TRUE(paste->cut);
  EXPECT_EQ(f.text(), std::string(term::kMaxTextBytes, 'a'));
  EXPECT_NE(f.lastError.find("64 KiB"), std::string::npos) << f.lastError;
}

TEST_F(FakeClipboard, QuittingDuringAPasteDoesNotWaitForAHangingProgram) {
  const fs::path path = fs::path(dir_) / "xclip";
  const fixtures::ReadyFifo started(fs::path(dir_) / "started");
  // The write to the fifo tells the test that the script runs; exec then puts sleep in the shell's
  // place, in the same process.
  std::ofstream(path) << "#!/bin/sh\necho > '" << started.path().string()
                      << "'\nexec /bin/sleep 30\n";
  fs::permissions(path, fs::perms::owner_all);
  term::TextInput f = focusedField(choose());
  const term::Cmd paste = f.update(term::KeyMsg{"ctrl+v", "", false, false});
  ASSERT_EQ(paste.kind(), term::Cmd::Kind::Task);
  std::stop_source source;
  // The quit comes once the program runs (or, should it never tell, after
  // the wait's limit, so that the test still ends).
  bool programRan = false;
  // The stop needs a thread of its own because the task below blocks this one until it ends.
  std::thread quitting([&] {
    programRan = started.wait();
    source.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  const auto msg = paste.taskFn()(source.get_token());
  // programRan is a plain bool written by the other thread, so it may be read only after this
  // join.
  quitting.join();
  EXPECT_TRUE(programRan);
  // A stopped paste gives no message at all, not even an error.
  EXPECT_FALSE(msg.has_value());
  // The limit lies below the 30 seconds of the sleep, so waiting for the program to finish would
  // fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
