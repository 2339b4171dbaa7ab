#pragma once
// Drives the real ujust-tovrel binary in a pseudo-terminal and reads its screen
// through libvterm, so that scenarios check what a user would actually see.
//
// Every run happens in a private mount namespace in which a chosen directory is
// bound at the fixed recipe directory, and a chosen root justfile (or none)
// beside it; the host's own recipes (if any) are never seen and never touched,
// and nothing is made on the host for the mounts
// (tests/fixtures/recipe_namespace.hpp).

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/sys/owned_fd.hpp"
#include "tests/fixtures/pseudo_terminal.hpp"
#include "tests/fixtures/recipe_namespace.hpp"

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;

// Deadlines are generous because the sanitizer build is slow; every wait
// returns as soon as its condition holds.
inline constexpr std::chrono::milliseconds kDeadline = 20s;

// Key bytes as a terminal in normal cursor mode sends them.
namespace keys {
inline constexpr std::string_view up = "\033[A";
inline constexpr std::string_view down = "\033[B";
inline constexpr std::string_view right = "\033[C";
inline constexpr std::string_view left = "\033[D";
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view esc = "\033";
inline constexpr std::string_view ctrlC = "\x03";
}  // namespace keys

using fixtures::kRecipeDir;

std::filesystem::path sourceDir();
std::filesystem::path binaryPath();
// The sample recipes shipped with the project.
std::filesystem::path sampleRecipes();

// A fresh directory under the system temp dir, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes (or replaces) a file below this directory, creating parents.
  std::filesystem::path write(const std::string& relative, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// A stand-in for the host's `ujust`: records its arguments one per line in
// args, everything it read on standard input in stdin (unless that is a
// terminal: then it reads nothing, and `then` may), prints `say`, runs the
// shell command `then` (if any) and exits with `status`.
class FakeUjust {
 public:
  explicit FakeUjust(std::string say = "fake ujust ran\n", int status = 0, std::string then = "");

  std::filesystem::path binDir() const { return dir_.path() / "bin"; }
  bool ran() const;
  std::vector<std::string> args() const;
  std::string stdinText() const;

 private:
  TempDir dir_;
};

enum class Input {
  Pty,      // standard input is the pseudo-terminal
  DevNull,  // standard input is /dev/null; the pty stays the controlling terminal
};

enum class Output {
  Pty,     // standard output is the pseudo-terminal
  Pipe,    // standard output is a pipe read by the harness; input stays on the pty
  Closed,  // standard output is closed; the pty stays the controlling terminal
};

struct Options {
  std::vector<std::string> args{};
  int cols = 80;
  int rows = 24;
  // Bound at the recipe directory; defaults to the sample recipes.
  std::optional<std::filesystem::path> recipes{};
  // Bound at the system's root justfile beside the recipe directory; without
  // it there is none (the host's is hidden).
  std::optional<std::filesystem::path> systemJustfile{};
  // Variables to set (a value) or remove (nullopt) in the inherited environment.
  // TERM is xterm-256color unless set here.
  std::map<std::string, std::optional<std::string>> env{};
  // Put first on PATH.
  std::optional<std::filesystem::path> pathFirst{};
  Input input = Input::Pty;
  Output output = Output::Pty;
  // No pseudo-terminal and no controlling terminal at all: a new session whose
  // standard input and output are pipes.
  bool noTerminal = false;
  // Started the way a job-control shell starts a job: in a process group of
  // its own in the foreground of the terminal, below a parent in the same
  // session (which only waits for it). Only then does a stop really stop it;
  // the kernel does not stop a process group that no shell could continue.
  bool jobControl = false;
  // SIGHUP ignored, as under nohup.
  bool ignoreHangUp = false;
  // No core files from the signals that would write them.
  bool noCoreDump = false;
  // Traced by the test from its exec on, where it stops: the test then drives
  // it with ptrace (LoadingHold) before it reads anything through the harness.
  bool tracedFromExec = false;
  // The terminal leaves the program's queries unanswered, as one that does not
  // know them or whose answer was lost, until Session::answerQueries(): a
  // test can look at the program while it waits for an answer.
  bool unansweredQueries = false;
};

struct CellAttrs {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool reverse = false;
  // Palette index of the foreground colour; nullopt for the default colour or
  // a direct (24-bit) colour.
  std::optional<int> fgIndex;
};

// How a session starts its child (harness.cpp).
struct ChildPlan;
struct ChildPipes;

class Session {
 public:
  explicit Session(Options options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void send(std::string_view bytes);
  // SGR mouse report of the left button at a 0-based cell.
  void press(int col, int row);
  void release(int col, int row);
  void click(int col, int row);
  void resize(int cols, int rows);
  // Sends sig to the program.
  void signal(int sig);
  // Closes the terminal's master side, as when the terminal window is closed.
  // Nothing more is read from the program afterwards.
  void hangUp();
  // From now on the queries the program writes are answered (see
  // Options::unansweredQueries); those it wrote before stay unanswered.
  void answerQueries() { options_.unansweredQueries = false; }
  // Whether the program is stopped (by a job-control signal).
  bool stopped() const;
  // The process running the binary, for looks into /proc.
  pid_t programPid() const { return programPid_; }

  // Reads the child's output until `ready` holds or the deadline passes; also
  // gives up once the child has exited and all its output has been read.
  bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds deadline = kDeadline);
  bool waitForText(std::string_view text, std::chrono::milliseconds deadline = kDeadline);
  // The alternate screen is active and a frame has been drawn into it.
  bool waitForScreen(std::chrono::milliseconds deadline = kDeadline);

  // Waits for the child to end and reads all its output. Returns the exit
  // status, 128 + the signal number when it was killed by a signal, or -1 when
  // it did not end in time (it is then killed).
  int waitExit(std::chrono::milliseconds deadline = kDeadline);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // One screen row as UTF-8, trailing blanks removed.
  std::string row(int r) const;
  // The whole screen, rows separated by line breaks (for failure messages).
  std::string screen() const;
  // Index of the first row containing text, or -1.
  int findRow(std::string_view text) const;
  bool screenContains(std::string_view text) const { return findRow(text) >= 0; }
  CellAttrs attrs(int row, int col) const;

  // Everything the child wrote to its standard output: the pty, or the pipe
  // with Output::Pipe or noTerminal. Piped output is drawn on the screen too.
  const std::string& output() const { return output_; }
  // Everything that reached the pseudo-terminal, whatever descriptor it came by.
  const std::string& terminalOutput() const { return terminalOutput_; }
  // Bytes written after the alternate screen was last left; empty when it
  // was never left.
  std::string outputAfterAltScreen() const;
  // Whether the pseudo-terminal shows the alternate screen.
  bool altScreenActive() const;

  // Terminal settings of the pty as they stand now.
  termios terminalSettings() const;
  // The settings the pty had before the program was started: read then,
  // because a program that starts quickly has changed them before a test
  // could look.
  const termios& terminalSettingsAtStart() const { return settingsAtStart_; }

 private:
  // Starts the program, in these steps.
  void spawn();
  void openTerminal();
  [[noreturn]] void runChild(const ChildPlan& plan, const ChildPipes& pipes) const;
  void redirectStandardDescriptors(const ChildPipes& pipes) const;
  void becomeForegroundJob(int report) const;
  void awaitStart(ChildPipes& pipes);
  // Reads whatever is available within `wait`; returns true if anything came.
  bool pump(std::chrono::milliseconds wait);
  void feed(const char* data, size_t len);
  void reap(bool block);
  static void onTerminalReply(const char* bytes, size_t len, void* self);

  Options options_;
  int rows_;
  int cols_;
  // Its slave side stays open here so that output is never lost when the child ends.
  fixtures::PseudoTerminal terminal_;
  termios settingsAtStart_{};
  // The folder the recipe namespace's writable layer is mounted over.
  TempDir scratch_;
  term::OwnedFd stdinPipe_;  // our end of the child's standard input (noTerminal)
  term::OwnedFd outPipe_;    // our end of the child's standard output (Pipe or noTerminal)
  bool stdoutPiped_ = false;
  pid_t pid_ = -1;         // the child the harness waits for
  pid_t programPid_ = -1;  // the process running the binary: pid_, or its child with jobControl
  std::optional<int> status_;
  std::string output_;
  std::string terminalOutput_;
  VTerm* vt_ = nullptr;
  VTermScreen* vtScreen_ = nullptr;
};

}  // namespace e2e
