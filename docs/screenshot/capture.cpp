/*
 * Runs a program on a pseudo-terminal in a forked child and turns what it draws into a Grid of
 * cells. In capture() the child enters the recipe namespace and execs, while the parent passes
 * each chunk read from the pty through Terminal into libvterm, whose answers go back over the same
 * pty. After each chunk the screen is copied out until the caller's test accepts it; then the
 * output has to pause before the final copy is taken. Both waits share one deadline, and the child
 * is killed and reaped before their outcome is reported.
 */
#include "docs/screenshot/capture.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "term/text/utf8.hpp"
#include "tests/fixtures/pseudo_terminal.hpp"
#include "tests/fixtures/recipe_namespace.hpp"

namespace screenshot {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The terminal in memory; what the program asks of it (cursor position,
// device attributes) is answered into the pty as a terminal answers.
class Terminal {
 public:
  Terminal(const Run& run, const fixtures::PseudoTerminal& pty) : run_(run), pty_(pty) {
    vt_ = vterm_new(run.rows, run.cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    VTermColor fg, bg;
    vterm_color_rgb(&fg, run.defaultFg.r, run.defaultFg.g, run.defaultFg.b);
    vterm_color_rgb(&bg, run.defaultBg.r, run.defaultBg.g, run.defaultBg.b);
    vterm_state_set_default_colors(vterm_obtain_state(vt_), &fg, &bg);
    // The reset loads the pen from the default colours, so they have to be set before it.
    vterm_screen_reset(screen_, 1);
    // libvterm calls reply() from inside vterm_input_write and keeps this pointer, so the object
    // has to stay at its address.
    vterm_output_set_callback(vt_, &Terminal::reply, this);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Reads what the program writes within `wait`; false when nothing came.
  bool pump(std::chrono::milliseconds wait) {
    std::string bytes;
    if (!pty_.read(bytes, wait)) return false;
    vterm_input_write(vt_, bytes.data(), bytes.size());
    return true;
  }

  Grid grid() const {
    Grid g;
    g.cols = run_.cols;
    g.rows = run_.rows;
    g.defaultBg = run_.defaultBg;
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.cols; ++x) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
        Cell cell;
        if (c.chars[0] == static_cast<std::uint32_t>(-1)) {
          cell.width = 0;  // the right half of a wide character
        } else if (c.chars[0] == 0) {
          cell.text = " ";
        } else {
          // A base character may be followed by combining marks; the list ends at a zero or when
          // the array is full.
          for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            term::appendUtf8(cell.text, c.chars[i]);
          }
          cell.width = c.width == 2 ? 2 : 1;
        }
        cell.fg = rgb(c.fg);
        cell.bg = rgb(c.bg);
        // Grid has no reverse flag, so the swap is settled here, once both colours are RGB.
        if (c.attrs.reverse) std::swap(cell.fg, cell.bg);
        cell.bold = c.attrs.bold != 0;
        cell.italic = c.attrs.italic != 0;
        cell.underline = c.attrs.underline != 0;
        g.cells.push_back(std::move(cell));
      }
    }
    return g;
  }

 private:
  Rgb rgb(VTermColor color) const {
    vterm_screen_convert_color_to_rgb(screen_, &color);
    return Rgb{color.rgb.red, color.rgb.green, color.rgb.blue};
  }

  static void reply(const char* bytes, std::size_t len, void* self) {
    static_cast<Terminal*>(self)->pty_.type(std::string_view(bytes, len));
  }

  const Run& run_;
  const fixtures::PseudoTerminal& pty_;
  VTerm* vt_;
  VTermScreen* screen_;
};

// Whether the program has ended (it stays a zombie until it is reaped).
bool ended(pid_t pid) {
  siginfo_t info{};
  // With WNOHANG, waitid also returns 0 while the child still runs; si_pid, zeroed above, tells
  // the two apart. WNOWAIT leaves the child for the waitpid in capture().
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

std::string Grid::rowText(int row) const {
  std::string text;
  for (int x = 0; x < cols; ++x) text += at(x, row).text;
  return text;
}

Grid capture(const Run& run, const std::function<bool(const Grid&)>& ready,
             std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  // argv and envp point into these strings, so the stores must stay unchanged until execve.
  std::vector<std::string> argvStore{run.binary.string()};
  std::vector<std::string> envStore = run.env;
  std::vector<char*> argv, envp;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string scratch =
      (std::filesystem::temp_directory_path() / "tovrel-screenshot-XXXXXX").string();
  if (::mkdtemp(scratch.data()) == nullptr) fail("mkdtemp");
  // Runs on exceptions too, but in the parent alone: the child leaves by execve or _exit, which
  // skip destructors. rmdir removes the folder only when it is empty.
  struct RemoveScratch {
    const std::string& path;
    ~RemoveScratch() { ::rmdir(path.c_str()); }
  } removeScratch{scratch};

  fixtures::PseudoTerminal pty(run.cols, run.rows);
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    if (!pty.login()) ::_exit(126);
    // This process is the only thread, so the namespace may be made here,
    // for the program alone.
    try {
      fixtures::enterRecipeNamespace(run.recipes, scratch);
    } catch (const std::exception& e) {
      const std::string text = std::string(e.what()) + "\r\n";
      (void)!::write(2, text.data(), text.size());
      ::_exit(125);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  pty.closeSlave();

  Terminal terminal(run, pty);
  const auto end = Clock::now() + limit;
  bool shown = false;
  while (!shown && Clock::now() < end) {
    // The test is asked only after new output. Whether the child ended is asked only when a read
    // brings nothing, so output still waiting is taken first.
    if (terminal.pump(std::chrono::milliseconds(50))) {
      shown = ready(terminal.grid());
    } else if (ended(pid)) {
      break;  // nothing more can come
    }
  }
  // Then until the program has had nothing more to say for `quiet`.
  auto lastOutput = Clock::now();
  // Each chunk restarts the pause: with quiet at 500 ms, output at 300 ms moves the earliest end
  // to 800 ms.
  while (shown && Clock::now() < end && Clock::now() - lastOutput < quiet) {
    if (terminal.pump(std::chrono::milliseconds(20))) {
      lastOutput = Clock::now();
    } else if (ended(pid)) {
      break;
    }
  }
  Grid grid = terminal.grid();
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!shown)
    throw std::runtime_error("the screen was not ready in time; it shows:\n" + [&] {
      std::string text;
      for (int y = 0; y < grid.rows; ++y) text += grid.rowText(y) + "\n";
      return text;
    }());
  // A program that ends by itself once its screen was ready leaves the loop early and still gives
  // its grid.
  if (Clock::now() >= end) throw std::runtime_error("the program did not fall quiet in time");
  return grid;
}

}  // namespace screenshot
