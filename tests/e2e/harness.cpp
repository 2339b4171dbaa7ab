#include "tests/e2e/harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "term/sys/owned_fd.hpp"
#include "tests/fixtures/recipe_namespace.hpp"
#include "tests/fixtures/vterm_row.hpp"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path sourceDir() {
  return TOVREL_SOURCE_DIR;
}
fs::path binaryPath() {
  return TOVREL_BINARY;
}
fs::path sampleRecipes() {
  return sourceDir() / "examples" / "just";
}

// ---------------------------------------------------------------------------
// Temporary files

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tovrel-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const std::string& relative, std::string_view content) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------------------
// Fake ujust

namespace {

// Single-quoted for the shell, so that any text can be printed verbatim.
std::string shellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

FakeUjust::FakeUjust(std::string say, int status, std::string then) {
  const std::string dir = shellQuote(dir_.path().string());
  const fs::path script =
      dir_.write("bin/ujust",
                 "#!/bin/sh\n"
                 "printf '%s\\n' \"$@\" > " +
                     dir + "/args\n" + "[ -t 0 ] || cat > " + dir + "/stdin\n" + "printf '%s' " +
                     shellQuote(say) + "\n" + then + "\nexit " + std::to_string(status) + "\n");
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

bool FakeUjust::ran() const {
  return fs::exists(dir_.path() / "args");
}

std::vector<std::string> FakeUjust::args() const {
  std::vector<std::string> lines;
  std::istringstream in(readFile(dir_.path() / "args"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FakeUjust::stdinText() const {
  return readFile(dir_.path() / "stdin");
}

namespace {

void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

// Everything the forked child needs, prepared before the fork: between fork and
// exec only async-signal-safe calls are made. Made in place (the pointers
// point into the strings it holds).
struct ChildPlan {
  ChildPlan(const Options& options, const fs::path& scratch);
  ChildPlan(const ChildPlan&) = delete;
  ChildPlan& operator=(const ChildPlan&) = delete;

  std::vector<std::string> argvStore;
  std::vector<std::string> envStore;
  std::vector<char*> argv;
  std::vector<char*> envp;
  fixtures::RecipeNamespace recipes;
};

// The program's environment: the test's own, with the terminal and colour
// variables set as every test expects and the options' changes on top. The
// run history goes to the session's scratch folder unless a test names a
// place for it, so no test writes into the home folder of whoever runs them.
static std::map<std::string, std::string> programEnvironment(const Options& options,
                                                             const fs::path& scratch) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["TERM"] = "xterm-256color";
  // The colour decision must not follow the environment the tests happen to run
  // in (CI sets CI=true, which turns colour off); tests that want these set them.
  for (const char* name : {"CI", "NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE"}) env.erase(name);
  env["XDG_STATE_HOME"] = (scratch / "state").string();
  for (const auto& [name, value] : options.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  if (options.pathFirst) {
    const auto path = env.find("PATH");
    env["PATH"] = options.pathFirst->string() +
                  (path != env.end() && !path->second.empty() ? ":" + path->second : "");
  }
  return env;
}

ChildPlan::ChildPlan(const Options& options, const fs::path& scratch)
    : recipes(options.recipes.value_or(sampleRecipes()), scratch,
              options.systemJustfile.value_or(fs::path())) {
  argvStore.push_back(binaryPath().string());
  for (const auto& a : options.args) argvStore.push_back(a);
  for (const auto& [name, value] : programEnvironment(options, scratch))
    envStore.push_back(name + "=" + value);
  for (auto& s : argvStore) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : envStore) envp.push_back(s.data());
  envp.push_back(nullptr);
}

// The pipes between the harness and the child, both ends of each; the ones a
// side does not use stay closed (not opened, or closed after the fork).
struct ChildPipes {
  term::OwnedFd inRead, inWrite;    // the child's standard input (noTerminal)
  term::OwnedFd outRead, outWrite;  // its standard output (Pipe or noTerminal)
  term::OwnedFd reportRead, reportWrite;
};

static void openPipe(term::OwnedFd& read, term::OwnedFd& write) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  read.reset(fds[0]);
  write.reset(fds[1]);
}

namespace {

// The child reports a failed step through a close-on-exec pipe: the step's
// number and errno. An empty read in the parent means exec succeeded.
struct ChildFailure {
  int step;
  int error;
};

// Steps of the recipe namespace count from here; 3 to 5, once its steps, are
// left unnamed.
constexpr int kNamespaceStep = 100;

std::string stepName(int step) {
  if (step >= kNamespaceStep) return fixtures::RecipeNamespace::stepName(step - kNamespaceStep);
  static const char* const names[] = {
      "setsid", "controlling terminal", "redirect",          "",           "",     "",
      "execve", "fork the job",         "own process group", "foreground", "trace"};
  return step >= 0 && step < 11 ? names[step] : "?";
}

// The parent of a job: waits for it and ends with its status (128 + N for a
// signal N), as a shell reports it. Only async-signal-safe calls.
[[noreturn]] void waitForJob(pid_t job) {
  int status = 0;
  while (::waitpid(job, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(127);
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

[[noreturn]] void childFail(int reportFd, int step) {
  const ChildFailure failure{step, errno};
  (void)!::write(reportFd, &failure, sizeof failure);
  ::_exit(127);
}

}  // namespace

// ---------------------------------------------------------------------------
// Session

Session::Session(Options options)
    : options_(std::move(options)),
      rows_(options_.rows),
      cols_(options_.cols),
      terminal_(cols_, rows_) {
  // A child that has ended must not take the test process with it when we
  // write to its standard input pipe.
  ::signal(SIGPIPE, SIG_IGN);
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vtScreen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(vtScreen_, 1);
  vterm_screen_reset(vtScreen_, 1);
  // Queries such as the cursor-position report are answered into the pty.
  vterm_output_set_callback(vt_, &Session::onTerminalReply, this);
  spawn();
}

Session::~Session() {
  if (programPid_ != pid_ && programPid_ > 0 && !status_) ::kill(programPid_, SIGKILL);
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  stdinPipe_.reset();
  outPipe_.reset();
  if (vt_ != nullptr) vterm_free(vt_);
}

void Session::spawn() {
  const ChildPlan plan(options_, scratch_.path());
  openTerminal();
  ChildPipes pipes;
  if (options_.noTerminal) openPipe(pipes.inRead, pipes.inWrite);
  stdoutPiped_ = options_.noTerminal || options_.output == Output::Pipe;
  if (stdoutPiped_) openPipe(pipes.outRead, pipes.outWrite);
  openPipe(pipes.reportRead, pipes.reportWrite);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) runChild(plan, pipes);
  awaitStart(pipes);
}

void Session::openTerminal() {
  settingsAtStart_ = terminal_.settings();
}

// In the forked child. Descriptors 0-2 are set up first; everything else is
// close-on-exec.
void Session::runChild(const ChildPlan& plan, const ChildPipes& pipes) const {
  const int report = pipes.reportWrite.get();
  if (::setsid() < 0) childFail(report, 0);
  redirectStandardDescriptors(pipes);
  if (const int failed = plan.recipes.enter(); failed >= 0) {
    childFail(report, kNamespaceStep + failed);
  }
  if (options_.jobControl) becomeForegroundJob(report);
  if (options_.ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
  if (options_.noCoreDump) {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
  }
  ::signal(SIGPIPE, SIG_DFL);
  if (options_.tracedFromExec && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
    childFail(report, 10);
  ::execve(plan.argv[0], plan.argv.data(), plan.envp.data());
  childFail(report, 6);
}

void Session::redirectStandardDescriptors(const ChildPipes& pipes) const {
  const int report = pipes.reportWrite.get();
  if (options_.noTerminal) {
    const int out = pipes.outWrite.get();
    if (::dup2(pipes.inRead.get(), 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) {
      childFail(report, 2);
    }
    return;
  }
  const int slave = terminal_.slave();
  if (::ioctl(slave, TIOCSCTTY, 0) != 0) childFail(report, 1);
  int in = slave;
  if (options_.input == Input::DevNull) {
    in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in < 0) childFail(report, 2);
  }
  const int out = options_.output == Output::Pipe ? pipes.outWrite.get() : slave;
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(slave, 2) < 0) childFail(report, 2);
  if (options_.output == Output::Closed) ::close(1);
}

// The child forks the job that runs the program and stays as its parent, as
// a shell would; the job takes a process group of its own and the terminal.
void Session::becomeForegroundJob(int report) const {
  const pid_t job = ::fork();
  if (job < 0) childFail(report, 7);
  if (job > 0) {
    ::close(report);              // the job's exec alone ends the report
    ::close(terminal_.master());  // so that closing it in the harness hangs the terminal up
    waitForJob(job);
  }
  if (::setpgid(0, 0) != 0) childFail(report, 8);
  // A process group that is not yet in the foreground may only take the
  // terminal with SIGTTOU out of the way.
  ::signal(SIGTTOU, SIG_IGN);
  if (::tcsetpgrp(STDERR_FILENO, ::getpgrp()) != 0) childFail(report, 9);
  ::signal(SIGTTOU, SIG_DFL);
}

// In the harness: keeps its own ends of the pipes and waits for the child's
// exec, which closes the report pipe, or for the step that failed.
void Session::awaitStart(ChildPipes& pipes) {
  pipes.reportWrite.reset();
  pipes.inRead.reset();
  pipes.outWrite.reset();
  stdinPipe_ = std::move(pipes.inWrite);
  outPipe_ = std::move(pipes.outRead);

  ChildFailure failure{};
  ssize_t got;
  do {
    got = ::read(pipes.reportRead.get(), &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  pipes.reportRead.reset();
  if (got == static_cast<ssize_t>(sizeof failure)) {
    reap(true);
    throw std::runtime_error(std::string("starting the binary failed at ") +
                             stepName(failure.step) + ": " + std::strerror(failure.error));
  }
  setNonBlocking(terminal_.master());
  if (outPipe_.valid()) setNonBlocking(outPipe_.get());
  // The job made itself the terminal's foreground group before its exec.
  programPid_ = options_.jobControl ? ::tcgetpgrp(terminal_.master()) : pid_;
}

void Session::onTerminalReply(const char* bytes, size_t len, void* self) {
  auto* session = static_cast<Session*>(self);
  if (session->options_.unansweredQueries) return;
  session->terminal_.type(std::string_view(bytes, len));
}

void Session::feed(const char* data, size_t len) {
  vterm_input_write(vt_, data, len);
}

void Session::reap(bool block) {
  if (pid_ <= 0 || status_) return;
  int raw = 0;
  pid_t got;
  do {
    got = ::waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return;
  if (WIFEXITED(raw)) {
    status_ = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status_ = 128 + WTERMSIG(raw);
  } else {
    status_ = -1;
  }
}

bool Session::pump(std::chrono::milliseconds wait) {
  pollfd fds[2] = {{terminal_.master(), POLLIN, 0}, {outPipe_.get(), POLLIN, 0}};
  const nfds_t count = outPipe_.valid() ? 2 : 1;
  const int ready = ::poll(fds, count, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  bool any = false;
  char buffer[8192];
  for (nfds_t i = 0; i < count; ++i) {
    if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      any = true;
      // Piped standard output is shown on the screen too, as if a terminal
      // displayed it; the pty then only carries standard error.
      if (fds[i].fd == outPipe_.get() || !stdoutPiped_)
        output_.append(buffer, static_cast<size_t>(n));
      if (fds[i].fd == terminal_.master()) terminalOutput_.append(buffer, static_cast<size_t>(n));
      feed(buffer, static_cast<size_t>(n));
    } else if (n == 0 && fds[i].fd == outPipe_.get()) {
      outPipe_.reset();  // every writer is gone
    }
  }
  return any;
}

bool Session::waitFor(const std::function<bool()>& ready, std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (true) {
    if (ready()) return true;
    if (Clock::now() >= end) return false;
    if (!pump(50ms)) {
      reap(false);
      // Once the child has ended and nothing more is pending, nothing can change.
      if (status_ && !pump(0ms)) return ready();
    }
  }
}

bool Session::waitForText(std::string_view text, std::chrono::milliseconds deadline) {
  return waitFor([&] { return screenContains(text); }, deadline);
}

bool Session::waitForScreen(std::chrono::milliseconds deadline) {
  return waitFor(
      [&] {
        if (!altScreenActive()) return false;
        for (int r = 0; r < rows_; ++r) {
          if (!row(r).empty()) return true;
        }
        return false;
      },
      deadline);
}

int Session::waitExit(std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!status_ && Clock::now() < end) {
    pump(20ms);
    reap(false);
  }
  if (!status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
    return -1;
  }
  // The slave is still open on our side, so no end-of-file arrives: read until quiet.
  while (pump(50ms)) {
  }
  return *status_;
}

void Session::send(std::string_view bytes) {
  const int fd = options_.noTerminal ? stdinPipe_.get() : terminal_.master();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pump(10ms);  // the child may be blocked writing to us
        continue;
      }
      throw std::runtime_error(std::string("write to child: ") + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Session::press(int col, int row) {
  send("\033[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M");
}

void Session::release(int col, int row) {
  send("\033[<0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "m");
}

void Session::click(int col, int row) {
  press(col, row);
  release(col, row);
}

void Session::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
  terminal_.resize(cols, rows);  // the kernel signals SIGWINCH to the child
}

void Session::signal(int sig) {
  if (programPid_ > 0 && !status_) ::kill(programPid_, sig);
}

void Session::hangUp() {
  terminal_.closeMaster();
}

bool Session::stopped() const {
  // The state is the field after the command name, which ends at the last ')'.
  const std::string stat = readFile("/proc/" + std::to_string(programPid_) + "/stat");
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

std::string Session::row(int r) const {
  if (r < 0 || r >= rows_) return {};
  return fixtures::vtermRowText(vtScreen_, r, cols_);
}

std::string Session::screen() const {
  std::string text;
  for (int r = 0; r < rows_; ++r) {
    text += row(r);
    text += '\n';
  }
  return text;
}

int Session::findRow(std::string_view text) const {
  for (int r = 0; r < rows_; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return -1;
}

CellAttrs Session::attrs(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vtScreen_, VTermPos{row, col}, &cell);
  CellAttrs a;
  a.bold = cell.attrs.bold != 0;
  a.italic = cell.attrs.italic != 0;
  a.underline = cell.attrs.underline != 0;
  a.reverse = cell.attrs.reverse != 0;
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
    a.fgIndex = cell.fg.indexed.idx;
  }
  return a;
}

namespace {
constexpr std::string_view kLeaveAlt = "\033[?1049l";
constexpr std::string_view kEnterAlt = "\033[?1049h";
}  // namespace

std::string Session::outputAfterAltScreen() const {
  const auto at = output_.rfind(kLeaveAlt);
  if (at == std::string::npos) return {};
  return output_.substr(at + kLeaveAlt.size());
}

bool Session::altScreenActive() const {
  const auto entered = terminalOutput_.rfind(kEnterAlt);
  if (entered == std::string::npos) return false;
  const auto left = terminalOutput_.rfind(kLeaveAlt);
  return left == std::string::npos || left < entered;
}

termios Session::terminalSettings() const {
  return terminal_.settings();
}

}  // namespace e2e
