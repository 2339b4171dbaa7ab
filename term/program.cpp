#include "term/program.hpp"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <thread>

#include "term/command_runner.hpp"
#include "term/event_queue.hpp"
#include "term/frame_scheduler.hpp"
#include "term/input_reader.hpp"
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
};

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
    return {true, std::string(kKilledPrefix) + ending.error};
  }

 private:
  Ending loop() {
    std::string start(kHideCursor);
    if (options_.altScreen) start += kEnterAltScreen;
    start += kPasteOn;
    if (options_.mouseCellMotion) start += kMouseOn;
    writeAll(STDOUT_FILENO, start);
    frames_.start();

    try {
      if (runner_.run(model_.init())) return finish();
      frames_.submit(model_.view());
    } catch (...) {
      return {true, describe(std::current_exception())};
    }

    std::string cause;
    const auto q = queue_;
    InputReader::Callbacks callbacks{
        [q](std::vector<Msg> msgs) {
          for (auto& m : msgs) q->push(LoopEvent::message(std::move(m)));
        },
        [q](std::string why) { q->push(LoopEvent::fail("error reading input: " + why)); }};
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
        case LoopEvent::Kind::Message:
          break;
      }
      try {
        if (const auto* size = std::get_if<WindowSizeMsg>(&event.msg))
          frames_.setSize(size->width, size->height);
        if (runner_.run(model_.update(event.msg))) return finish();
        frames_.submit(model_.view());
      } catch (...) {
        return {true, describe(std::current_exception())};
      }
    }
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
      frames_.submit(model_.view());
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
    std::string end(kEraseLine);
    end += kPasteOff;
    end += kShowCursor;
    end += kMouseOff;
    if (options_.altScreen) end += kLeaveAltScreen;
    writeAll(STDOUT_FILENO, end);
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

  SignalWatcher signals;
  signals.start({SIGINT, SIGTERM}, [queue](int sig) {
    queue->push(sig == SIGINT ? LoopEvent::interrupt() : LoopEvent::terminate());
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
