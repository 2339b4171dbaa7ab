#include "term/runtime/program.hpp"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "term/runtime/command_runner.hpp"
#include "term/runtime/event_queue.hpp"
#include "term/runtime/frame_scheduler.hpp"
#include "term/runtime/input_reader.hpp"
#include "term/runtime/signals.hpp"
#include "term/runtime/tty.hpp"
#include "term/sys/write_all.hpp"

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

// How a loop that got going ended: the failure's own text, without the
// "killed" prefix, if it failed.
struct Ending {
  Status status;
  bool hungUp = false;
};

Ending failure(std::string text, bool hungUp = false) {
  return {Error{std::move(text)}, hungUp};
}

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

// Writes to the terminal the program draws on. A failed write is not acted
// on: the loop goes on with the keys, and a terminal that went away is
// noticed by the input reader as a hang-up.
void writeOut(std::string_view bytes) {
  (void)writeAll(STDOUT_FILENO, bytes);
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
        frames_(writeOut),
        runner_([q = queue_](Msg m) { q->push(LoopEvent::message(std::move(m))); },
                [q = queue_](Error error) { q->push(LoopEvent::fail(std::move(error))); }) {}

  RunResult run() {
    Ending ending = loop();
    restore(ending);
    if (ending.status) return {};
    return {Error{std::string(kKilledPrefix) + ending.status.error().text}, ending.hungUp};
  }

 private:
  Ending loop() {
    writeOut(setupBytes(options_));
    frames_.start();

    try {
      if (runner_.run(model_.init())) return finish();
      draw();
    } catch (...) {
      return failure(describe(std::current_exception()));
    }

    const auto q = queue_;
    InputReader::Callbacks callbacks{
        [q](std::vector<Msg> msgs) {
          for (auto& m : msgs) q->push(LoopEvent::message(std::move(m)));
        },
        [q](Error error) { q->push(LoopEvent::fail(Error{"error reading input: " + error.text})); },
        [q] { q->push(LoopEvent::hangUp()); }};
    if (Status started = reader_.start(input_.fd(), std::move(callbacks)); !started)
      return failure("could not start reading input: " + started.error().text);

    if (::isatty(STDOUT_FILENO)) {
      if (Status watched = resize_.start({SIGWINCH}, [q](int) { q->push(sizeEvent()); }); !watched)
        return failure("could not watch the window size: " + watched.error().text);
      LoopEvent first = sizeEvent();
      if (first.kind == LoopEvent::Kind::Fail) return failure(std::move(first.error.text));
      queue_->push(std::move(first));
    }

    while (true) {
      LoopEvent event = queue_->pop();
      switch (event.kind) {
        case LoopEvent::Kind::Terminate:
          return finish();
        case LoopEvent::Kind::Interrupt:
          return failure("program was interrupted");
        case LoopEvent::Kind::Fail:
          return failure(std::move(event.error.text));
        case LoopEvent::Kind::HangUp:
          return failure("the terminal hung up", /*hungUp=*/true);
        case LoopEvent::Kind::Suspend:
          try {
            if (Status resumed = suspend(); !resumed) return {std::move(resumed)};
          } catch (...) {
            return failure(describe(std::current_exception()));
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
        // Keys that arrived together (a paste of arrows, a held key) are
        // handled one by one, but only the state after the last of them is
        // drawn: a frame superseded before it could be shown is not made.
        if (!queue_->messageWaiting()) draw();
      } catch (...) {
        return failure(describe(std::current_exception()));
      }
    }
  }

  // Gives the terminal back as at a normal end, stops, and once continued
  // takes it again and draws the whole frame afresh. Bytes typed meanwhile wait
  // in the terminal and are read after. Fails when the terminal cannot be
  // taken back.
  Status suspend() {
    reader_.pause(kInputStopWait);
    frames_.stop(false);
    writeOut(restoreBytes(options_));
    if (options_.altScreen) std::this_thread::sleep_for(kAltScreenPause);
    raw_.restore();

    stopAsByDefault();

    if (Status raw = raw_.reenter(); !raw)
      return Error{"error entering raw mode: " + raw.error().text};
    writeOut(setupBytes(options_));
    // The window may have changed while another program had the terminal;
    // its size goes ahead of any key read from now on.
    if (::isatty(STDOUT_FILENO)) queue_->push(sizeEvent());
    frames_.start();
    redrawAll();
    reader_.resume();
    return {};
  }

  // Draws the current frame whole, whatever the screen showed before: the
  // entry point for a screen whose contents are unknown.
  void redrawAll() {
    frames_.invalidate();
    draw();
  }

  // The model's frame, handed to the pacing with the screen's size.
  void draw() {
    frame_ = model_.view();
    frames_.submit(frame_, width_, height_);
  }

  static LoopEvent sizeEvent() {
    Result<TerminalSize> size = queryWindowSize(STDOUT_FILENO);
    if (!size) return LoopEvent::fail(std::move(size.error()));
    return LoopEvent::message(WindowSizeMsg{size.value().width, size.value().height});
  }

  // A normal end draws the final frame; drawing it may still fail.
  Ending finish() {
    runner_.requestStop();
    try {
      draw();
    } catch (...) {
      return failure(describe(std::current_exception()));
    }
    return {};
  }

  void restore(const Ending& ending) {
    runner_.requestStop();
    resize_.stop();
    signals_.stop();
    reader_.requestStop();
    if (ending.status) reader_.waitStopped(kInputStopWait);
    frames_.stop(ending.status.ok());
    writeOut(restoreBytes(options_));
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
  std::string frame_;
  int width_ = 0;  // 0 until the first window size: frames are as large as their text
  int height_ = 0;
  CommandRunner runner_;
  InputReader reader_;
  SignalWatcher resize_;
};

}  // namespace

RunResult runProgram(AnyModel& model, const ProgramOptions& options) {
  auto queue = std::make_shared<EventQueue>();

  InputTerminal input;
  if (Status opened = input.open(); !opened)
    return {Error{"could not open a new TTY: " + opened.error().text}};

  // A stop request is honoured only where job control is in use: a shell
  // without it starts programs with SIGTSTP ignored.
  std::vector<int> watched = {SIGINT, SIGTERM};
  struct sigaction tstp {};
  if (::sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler != SIG_IGN)
    watched.push_back(SIGTSTP);
  SignalWatcher signals;
  const Status watching = signals.start(watched, [queue](int sig) {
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
  // Without the watcher an interrupt or a stop request would not give the
  // terminal back, so the screen is not taken at all.
  if (!watching) return {Error{"could not watch signals: " + watching.error().text}};

  RawMode raw;
  if (Status entered = raw.enter(input.fd()); !entered) {
    signals.stop();
    return {Error{"error entering raw mode: " + entered.error().text}};
  }

  Session session(model, options, input, raw, signals, queue);
  return session.run();
}

}  // namespace term
