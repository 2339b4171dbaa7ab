#include "term/runtime/program.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "term/runtime/command_runner.hpp"
#include "term/runtime/event_queue.hpp"
#include "term/runtime/fatal_signals.hpp"
#include "term/runtime/frame_scheduler.hpp"
#include "term/runtime/input_source.hpp"
#include "term/runtime/signals.hpp"
#include "term/runtime/terminfo.hpp"
#include "term/runtime/tty.hpp"
#include "term/sys/result.hpp"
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
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";
constexpr std::string_view kKilledPrefix = "program was killed: ";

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

// What gives the terminal back, at the end and before a stop. A terminal
// without an alternate screen (the Linux console ignores the request) still
// shows the last frame: it is cleared, so that the shell goes on from a clean
// screen rather than inside the frame.
std::string restoreBytes(const ProgramOptions& options, bool altScreenMissing) {
  std::string bytes(kEraseLine);
  bytes += kPasteOff;
  bytes += kShowCursor;
  bytes += kMouseOff;
  if (options.altScreen) bytes += kLeaveAltScreen;
  if (options.altScreen && altScreenMissing) bytes += kClearScreen;
  return bytes;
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
  Session(AnyModel& model, const ProgramOptions& options, InputTerminal& input, int outFd,
          RawMode& raw, SignalWatcher& signals, std::shared_ptr<EventQueue> queue)
      : model_(model),
        options_(options),
        input_(input),
        outFd_(outFd),
        raw_(raw),
        signals_(signals),
        queue_(std::move(queue)),
        restoreBytes_(restoreBytes(options, !terminalHasAltScreen())),
        frames_([this](std::string_view bytes) { out(bytes); }),
        runner_([q = queue_](Msg m) { q->push(LoopEvent::message(std::move(m))); },
                [q = queue_](Error error) { q->push(LoopEvent::fail(std::move(error))); }) {}

  RunResult run() {
    // The restore is armed before the modes change: a fatal signal or
    // std::terminate at any moment from here on gives the terminal back.
    if (Status saved = raw_.save(input_.fd()); !saved)
      return {Error{"error entering raw mode: " + saved.error().text}};
    fatal_.arm(raw_.fd(), raw_.saved(), outFd_, restoreBytes_);
    if (Status entered = raw_.reenter(); !entered) {
      fatal_.disarm();
      return {Error{"error entering raw mode: " + entered.error().text}};
    }
    Ending ending = loop();
    restore(ending);
    if (ending.status) return {};
    return {Error{std::string(kKilledPrefix) + ending.status.error().text}, ending.hungUp};
  }

 private:
  Ending loop() {
    out(setupBytes(options_));
    frames_.start();

    try {
      if (runner_.run(model_.init())) return finish();
      draw();
    } catch (...) {
      return failure(describe(std::current_exception()));
    }

    keys_.emplace(input_.fd());
    if (Status watched = resize_.start({SIGWINCH}); !watched)
      return failure("could not watch the window size: " + watched.error().text);
    LoopEvent first = sizeEvent();
    if (first.kind == LoopEvent::Kind::Fail) return failure(std::move(first.error.text));
    queue_->pushFromLoop(std::move(first));
    // Keys typed before the loop took the terminal, handled after the size
    // (before it the browser is not ready for them) and before any key read
    // from now on.
    if (!options_.typeAhead.empty()) {
      std::vector<Msg> early;
      keys_->feed(options_.typeAhead, early);
      for (auto& m : early) queue_->pushFromLoop(LoopEvent::message(std::move(m)));
    }

    // Whether the terminal was read just now, by the wait that queued the
    // next event: looking again before handling it would find nothing new,
    // and that poll would stand between the key and its frame.
    bool justRead = false;
    while (true) {
      std::optional<LoopEvent> next = queue_->tryPop();
      if (!next) {
        waitForEvents();
        justRead = true;
        continue;
      }
      // Keys are read between messages too, not only once the queue is
      // empty: a burst of messages then does not hold back a lone Esc until
      // a later key has come, which would read the two as one Alt key.
      if (next->kind == LoopEvent::Kind::Message && !justRead) waitForEvents(/*block=*/false);
      justRead = false;
      LoopEvent event = std::move(*next);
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

  // Waits in poll() until the terminal has bytes, a watched signal came,
  // another thread pushed an event, or a cut-off escape sequence has waited its
  // quiet spell, and queues what came. Keys and signals are taken on this
  // thread, so a key press wakes the loop itself. Without `block` it only
  // takes what has come already.
  void waitForEvents(bool block = true) {
    struct pollfd fds[4] = {{queue_->wakeFd(), POLLIN, 0},
                            {keys_ ? keys_->fd() : -1, POLLIN, 0},
                            {signals_.fd(), POLLIN, 0},
                            {resize_.fd(), POLLIN, 0}};
    // The poll ends at the earlier of the decoder's quiet spell and the time
    // a frame held back by the pacing may go out.
    frames_.writeDue(InputSource::Clock::now());
    std::optional<InputSource::Clock::time_point> wakeAt = frames_.due();
    if (keys_) {
      if (const auto quiet = keys_->deadline(); quiet && (!wakeAt || *quiet < *wakeAt))
        wakeAt = quiet;
    }
    int timeout = -1;
    if (!block) {
      timeout = 0;
    } else if (wakeAt) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - InputSource::Clock::now());
      timeout = left.count() < 0 ? 0 : static_cast<int>(left.count());
    }
    if (block) release();
    if (::poll(fds, 4, timeout) < 0) {
      if (errno != EINTR && errno != EAGAIN)
        queue_->pushFromLoop(
            LoopEvent::fail(Error{"error waiting for input: " + errnoText(errno)}));
      return;
    }
    if (fds[0].revents != 0) queue_->clearWake();
    if (fds[2].revents != 0) {
      for (int sig : signals_.take()) {
        switch (sig) {
          case SIGINT:
            queue_->pushFromLoop(LoopEvent::interrupt());
            break;
          case SIGTSTP:
            queue_->pushFromLoop(LoopEvent::suspend());
            break;
          default:
            queue_->pushFromLoop(LoopEvent::terminate());
        }
      }
    }
    // However many resizes came, the size now is the one that counts.
    if (fds[3].revents != 0 && !resize_.take().empty()) queue_->pushFromLoop(sizeEvent());
    std::vector<Msg> msgs;
    std::optional<LoopEvent> end;
    if (keys_ && (fds[1].revents & POLLNVAL)) {
      end = LoopEvent::fail(Error{"error reading input: " + errnoText(EBADF)});
    } else if (keys_ && fds[1].revents != 0) {
      switch (keys_->read(msgs)) {
        case InputSource::Outcome::Read:
        case InputSource::Outcome::Again:
          break;
        case InputSource::Outcome::Ended:
          keys_.reset();  // a pipe or file that ended: the loop goes on without keys
          break;
        case InputSource::Outcome::HungUp:
          end = LoopEvent::hangUp();
          break;
        case InputSource::Outcome::Failed:
          end = LoopEvent::fail(Error{"error reading input: " + keys_->error().text});
          break;
      }
    }
    if (keys_ && !end) keys_->flushDue(msgs, InputSource::Clock::now());
    frames_.writeDue(InputSource::Clock::now());
    for (auto& m : msgs) queue_->pushFromLoop(LoopEvent::message(std::move(m)));
    if (end) {
      keys_.reset();
      queue_->pushFromLoop(std::move(*end));
    }
  }

  // Gives the terminal back as at a normal end, stops, and once continued
  // takes it again and draws the whole frame afresh. Bytes typed meanwhile wait
  // in the terminal and are read after. Fails when the terminal cannot be
  // taken back.
  Status suspend() {
    release();
    // A cut-off sequence is not waited for across the stop.
    if (keys_) {
      std::vector<Msg> held;
      keys_->flushDue(held, std::nullopt);
      for (auto& m : held) queue_->pushFromLoop(LoopEvent::message(std::move(m)));
    }
    frames_.stop(false);
    fatal_.pause();
    writeOut(restoreBytes_);
    if (options_.altScreen) std::this_thread::sleep_for(kAltScreenPause);
    raw_.restore();

    stopAsByDefault();

    if (Status raw = raw_.reenter(); !raw)
      return Error{"error entering raw mode: " + raw.error().text};
    fatal_.resume();
    writeOut(setupBytes(options_));
    // The window may have changed while another program had the terminal;
    // its size goes ahead of any key read from now on.
    queue_->pushFromLoop(sizeEvent());
    frames_.start();
    redrawAll();
    return {};
  }

  // Draws the current frame whole, whatever the screen showed before: the
  // entry point for a screen whose contents are unknown.
  void redrawAll() {
    frames_.invalidate();
    draw();
  }

  // The model's frame, drawn into a canvas the size of the screen (reused
  // from frame to frame) and handed to the pacing.
  void draw() {
    if (frame_.width() != width_ || frame_.height() != height_)
      frame_.resize(width_, height_);
    else
      frame_.clear();
    model_.view(frame_);
    frames_.submit(frame_);
  }

  LoopEvent sizeEvent() const {
    Result<TerminalSize> size = queryWindowSize(outFd_);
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
    frames_.stop(ending.status.ok());
    release();
    fatal_.disarm();
    writeOut(restoreBytes_);
    if (options_.altScreen) std::this_thread::sleep_for(kAltScreenPause);
    raw_.restore();
    // The terminal is back; now wait for the threads that may still run.
    runner_.join();
  }

  // Until the loop first waits, output is held and then written at once: the
  // start sequence, the initializing frame and the first full frame reach the
  // terminal in one write. Each write wakes the terminal's reader, which on a
  // busy machine takes the processor from the program before the first full
  // frame is even made.
  void out(std::string_view bytes) {
    if (holding_) {
      held_ += bytes;
    } else {
      writeOut(bytes);
    }
  }

  // Writes to the terminal the program draws on. A failed write is not acted
  // on: the loop goes on with the keys, and a terminal that went away is
  // noticed by the input reader as a hang-up.
  void writeOut(std::string_view bytes) const { (void)writeAll(outFd_, bytes); }

  void release() {
    if (!holding_) return;
    holding_ = false;
    if (!held_.empty()) writeOut(held_);
    std::string().swap(held_);
  }

  AnyModel& model_;
  const ProgramOptions& options_;
  InputTerminal& input_;
  int outFd_;
  RawMode& raw_;
  SignalWatcher& signals_;
  std::shared_ptr<EventQueue> queue_;
  const std::string restoreBytes_;
  FatalSignalGuard fatal_;
  FrameScheduler frames_;
  Canvas frame_;
  int width_ = 0;  // 0 until the first window size: the model sizes the canvas
  int height_ = 0;
  CommandRunner runner_;
  std::optional<InputSource> keys_;  // unset before the first frame and once input ended
  SignalWatcher resize_;
  bool holding_ = true;
  std::string held_;
};

}  // namespace

RunResult runProgram(AnyModel& model, const ProgramOptions& options) {
  auto queue = std::make_shared<EventQueue>();
  if (Status made = queue->ready(); !made) return {std::move(made)};

  InputTerminal input;
  if (Status opened = input.open(); !opened)
    return {Error{"could not open a new TTY: " + opened.error().text}};
  OutputTerminal output;
  if (Status opened = output.open(); !opened)
    return {Error{"could not open a new TTY: " + opened.error().text}};

  // A stop request is honoured only where job control is in use: a shell
  // without it starts programs with SIGTSTP ignored.
  std::vector<int> watched = {SIGINT, SIGTERM};
  struct sigaction tstp {};
  if (::sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler != SIG_IGN)
    watched.push_back(SIGTSTP);
  SignalWatcher signals;
  const Status watching = signals.start(watched);
  // Without the watcher an interrupt or a stop request would not give the
  // terminal back, so the screen is not taken at all.
  if (!watching) return {Error{"could not watch signals: " + watching.error().text}};

  RawMode raw;
  Session session(model, options, input, output.fd(), raw, signals, queue);
  return session.run();
}

}  // namespace term
