#include "term/program.hpp"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "term/command_runner.hpp"
#include "term/event_queue.hpp"
#include "term/frame_scheduler.hpp"
#include "term/input_reader.hpp"
#include "term/screen/styled_text.hpp"
#include "term/signals.hpp"
#include "term/tty.hpp"

namespace term {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kEnterAltScreen = "\x1b[?1049h\x1b[2J\x1b[H";
constexpr std::string_view kLeaveAltScreen = "\x1b[?1049l";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1002l\x1b[?1003l\x1b[?1006l";
constexpr std::string_view kEraseLine = "\x1b[2K\r";
constexpr std::string_view kKilledPrefix = "program was killed: ";

constexpr auto kInputStopWait = std::chrono::milliseconds(500);
constexpr auto kAltScreenPause = std::chrono::milliseconds(10);

// How a loop that got going ended.
struct Ending {
  bool failed = false;
  std::string error;  // the failure's own text, without the "killed" prefix
  bool hungUp = false;
};

// What puts the terminal into the program's modes, at the start and after a stop.
std::string setupBytes(const ProgramOptions& options) {
  std::string bytes(kHideCursor);
  if (options.altScreen) bytes += kEnterAltScreen;
  bytes += kPasteOn;
  if (options.mouseCellMotion) bytes += kMouseOn;
  return bytes;
}

// What gives the terminal back, at the end and before a stop.
std::string restoreBytes(const ProgramOptions& options) {
  std::string bytes(kEraseLine);
  bytes += kPasteOff;
  bytes += kShowCursor;
  bytes += kMouseOff;
  if (options.altScreen) bytes += kLeaveAltScreen;
  return bytes;
}

// Stops the process as SIGTSTP does by default, then returns once continued.
// Where the kernel refuses to stop it (a process group that no shell
// controls), this returns at once.
void stopAsByDefault() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction former {};
  ::sigaction(SIGTSTP, &byDefault, &former);
  sigset_t tstp, mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &tstp, &mask);
  ::raise(SIGTSTP);
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGTSTP, &former, nullptr);
}

std::string describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}

// Everything that lives from raw mode to the restored terminal.
class Session {
 public:
  Session(AnyModel& model, const ProgramOptions& options, InputTerminal& input, RawMode& raw,
          SignalWatcher& signals, std::shared_ptr<EventQueue> queue)
      : model_(model),
        options_(options),
        input_(input),
        raw_(raw),
        signals_(signals),
        queue_(std::move(queue)),
        frames_([](std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }),
        runner_([q = queue_](Msg m) { q->push(LoopEvent::message(std::move(m))); },
                [q = queue_](std::string text) { q->push(LoopEvent::fail(std::move(text))); }) {}

  RunResult run() {
    Ending ending = loop();
    restore(ending);
    if (!ending.failed) return {};
    return {true, std::string(kKilledPrefix) + ending.error, ending.hungUp};
  }

 private:
  Ending loop() {
    writeAll(STDOUT_FILENO, setupBytes(options_));
    frames_.start();

    try {
      if (runner_.run(model_.init())) return finish();
      draw();
    } catch (...) {
      return {true, describe(std::current_exception())};
    }

    std::string cause;
    const auto q = queue_;
    InputReader::Callbacks callbacks{
        [q](std::vector<Msg> msgs) {
          for (auto& m : msgs) q->push(LoopEvent::message(std::move(m)));
        },
        [q](std::string why) { q->push(LoopEvent::fail("error reading input: " + why)); },
        [q] { q->push(LoopEvent::hangUp()); }};
    if (!reader_.start(input_.fd(), std::move(callbacks), cause))
      return {true, "could not start reading input: " + cause};

    if (::isatty(STDOUT_FILENO)) {
      resize_.start({SIGWINCH}, [q](int) { q->push(sizeEvent()); });
      LoopEvent first = sizeEvent();
      if (first.kind == LoopEvent::Kind::Fail) return {true, first.error};
      queue_->push(std::move(first));
    }

    while (true) {
      LoopEvent event = queue_->pop();
      switch (event.kind) {
        case LoopEvent::Kind::Terminate:
          return finish();
        case LoopEvent::Kind::Interrupt:
          return {true, "program was interrupted"};
        case LoopEvent::Kind::Fail:
          return {true, std::move(event.error)};
        case LoopEvent::Kind::HangUp:
          return {true, "the terminal hung up", true};
        case LoopEvent::Kind::Suspend:
          try {
            if (auto failure = suspend()) return {true, std::move(*failure)};
          } catch (...) {
            return {true, describe(std::current_exception())};
          }
          continue;
        case LoopEvent::Kind::Message:
          break;
      }
      try {
        if (const auto* size = std::get_if<WindowSizeMsg>(&event.msg)) {
          width_ = size->width;
          height_ = size->height;
        }
        if (runner_.run(model_.update(event.msg))) return finish();
        draw();
      } catch (...) {
        return {true, describe(std::current_exception())};
      }
    }
  }

  // Gives the terminal back as at a normal end, stops, and once continued
  // takes it again and draws the whole frame afresh. Bytes typed meanwhile wait
  // in the terminal and are read after. Returns a failure's text when the
  // terminal cannot be taken back.
  std::optional<std::string> suspend() {
    reader_.pause(kInputStopWait);
    frames_.stop(false);
    writeAll(STDOUT_FILENO, restoreBytes(options_));
    if (options_.altScreen) std::this_thread::sleep_for(kAltScreenPause);
    raw_.restore();

    stopAsByDefault();

    if (auto cause = raw_.reenter()) return "error entering raw mode: " + *cause;
    writeAll(STDOUT_FILENO, setupBytes(options_));
    // The window may have changed while another program had the terminal;
    // its size goes ahead of any key read from now on.
    if (::isatty(STDOUT_FILENO)) queue_->push(sizeEvent());
    frames_.start();
    redrawAll();
    reader_.resume();
    return std::nullopt;
  }

  // Draws the current frame whole, whatever the screen showed before: the
  // entry point for a screen whose contents are unknown.
  void redrawAll() {
    frames_.invalidate();
    draw();
  }

  // The model's frame as the screen shows it, handed to the pacing.
  void draw() {
    paintFrame(model_.view(), width_, height_, canvas_);
    frames_.submit(canvas_);
  }

  static LoopEvent sizeEvent() {
    TerminalSize size;
    std::string cause;
    if (!queryWindowSize(STDOUT_FILENO, size, cause)) return LoopEvent::fail(cause);
    return LoopEvent::message(WindowSizeMsg{size.width, size.height});
  }

  // A normal end draws the final frame; drawing it may still fail.
  Ending finish() {
    runner_.requestStop();
    try {
      draw();
    } catch (...) {
      return {true, describe(std::current_exception())};
    }
    return {};
  }

  void restore(const Ending& ending) {
    runner_.requestStop();
    resize_.stop();
    signals_.stop();
    reader_.requestStop();
    if (!ending.failed) reader_.waitStopped(kInputStopWait);
    frames_.stop(!ending.failed);
    writeAll(STDOUT_FILENO, restoreBytes(options_));
    if (options_.altScreen) std::this_thread::sleep_for(kAltScreenPause);
    raw_.restore();
    // The terminal is back; now wait for the threads that may still run.
    runner_.join();
    if (!reader_.finish(kInputStopWait)) input_.release();
  }

  AnyModel& model_;
  const ProgramOptions& options_;
  InputTerminal& input_;
  RawMode& raw_;
  SignalWatcher& signals_;
  std::shared_ptr<EventQueue> queue_;
  FrameScheduler frames_;
  Canvas canvas_;
  int width_ = 0;  // 0 until the first window size: frames are as large as their text
  int height_ = 0;
  CommandRunner runner_;
  InputReader reader_;
  SignalWatcher resize_;
};

}  // namespace

RunResult runProgram(std::unique_ptr<AnyModel> model, const ProgramOptions& options) {
  if (!model) return {true, "no model to run"};
  auto queue = std::make_shared<EventQueue>();

  InputTerminal input;
  if (auto cause = input.open()) return {true, "could not open a new TTY: " + *cause};

  // A stop request is honoured only where job control is in use: a shell
  // without it starts programs with SIGTSTP ignored.
  std::vector<int> watched = {SIGINT, SIGTERM};
  struct sigaction tstp {};
  if (::sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler != SIG_IGN)
    watched.push_back(SIGTSTP);
  SignalWatcher signals;
  signals.start(watched, [queue](int sig) {
    switch (sig) {
      case SIGINT:
        queue->push(LoopEvent::interrupt());
        break;
      case SIGTSTP:
        queue->push(LoopEvent::suspend());
        break;
      default:
        queue->push(LoopEvent::terminate());
    }
  });

  RawMode raw;
  if (auto cause = raw.enter(input.fd())) {
    signals.stop();
    return {true, "error entering raw mode: " + *cause};
  }

  Session session(*model, options, input, raw, signals, queue);
  return session.run();
}

}  // namespace term
