/*
 * Runs a thread that polls the input descriptor together with a wake-up pipe, decodes what it
 * reads and passes the messages to the callbacks. Requests from other threads are flags under one
 * mutex: the caller sets a flag, then writes to the pipe so that poll() returns and the thread
 * looks at it. The thread answers through `parked` and `finished`, announced on the condition
 * variable. A stop has to be requested before finish(), which otherwise only waits out its limit.
 */
#include "term/runtime/input_reader.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "term/runtime/input_decoder.hpp"
#include "term/runtime/tty.hpp"
#include "term/sys/errno_text.hpp"

namespace term {

// Owned jointly by the reader and its thread, so the pipe stays open until both have let go. The
// mutex guards the four flags; the descriptors and callbacks are set before the thread starts.
struct InputReader::State {
  using Clock = std::chrono::steady_clock;

  int fd = -1;
  int wake[2] = {-1, -1};
  Callbacks callbacks;
  std::mutex mutex;
  std::condition_variable changed;  // finished, parked, or a new request
  bool finished = false;
  bool stopRequested = false;
  bool pauseRequested = false;
  bool parked = false;
  std::thread thread;

  ~State() {
    for (int w : wake)
      if (w >= 0) ::close(w);
  }

  bool stopping() {
    std::lock_guard lock(mutex);
    return stopRequested;
  }

  void run() {
    InputDecoder decoder;
    // Only a terminal's end means it is gone; a pipe or file simply ends. A
    // terminal that hung up already answers the question with EIO.
    const bool terminal = ::isatty(fd) == 1 || errno == EIO;
    char buffer[4096];
    Clock::time_point lastRead;
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
    while (true) {
      int timeout = -1;
      if (decoder.hasPending()) {
        // Rounded up so that poll() doesn't end before the spell does: 10.4 ms after the read,
        // 39.6 ms are left and the timeout is 40. A negative timeout would wait forever, hence the
        // 0 below.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(lastRead + kQuietSpell - Clock::now());
        timeout = left.count() < 0 ? 0 : static_cast<int>(left.count());
      }
      const int ready = ::poll(fds, 2, timeout);
      if (ready < 0) {
        if (errno == EINTR) continue;
        report(Error{errnoText(errno)});
        break;
      }
      if (ready == 0) {
        deliver(decoder.flush());
        continue;
      }
      // Looked at before the terminal, so that bytes arriving along with a pause or stop request
      // stay unread.
      if (fds[1].revents != 0) {
        drainWake();
        if (decoder.hasPending()) deliver(decoder.flush());
        if (!parkWhilePaused()) break;
        continue;
      }
      if (fds[0].revents & POLLNVAL) {
        report(Error{errnoText(EBADF)});
        break;
      }
      // POLLHUP or POLLERR without POLLIN still goes on to read(), which tells an end from an
      // error.
      if (fds[0].revents == 0) continue;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        if (terminal && errno == EIO) {
          hangUp();
        } else {
          report(Error{errnoText(errno)});
        }
        break;
      }
      if (n == 0) {
        // In raw mode a terminal read returns at least one byte; none means
        // the terminal hung up. Anything else has simply ended.
        if (terminal) hangUp();
        break;
      }
      lastRead = Clock::now();
      deliver(decoder.decode(std::string_view(buffer, static_cast<std::size_t>(n))));
    }
    std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
  }

  void deliver(std::vector<Msg> msgs) {
    // The mutex is free again during the callback, so the callback may itself call requestStop().
    if (!msgs.empty() && !stopping()) callbacks.messages(std::move(msgs));
  }

  void drainWake() {
    char bytes[64];
    // The pipe is non-blocking, so the loop ends once it is empty; several pokes become one
    // wake-up.
    while (::read(wake[0], bytes, sizeof bytes) > 0) {
    }
  }

  // Waits while a pause is asked for; false when the thread is to stop.
  bool parkWhilePaused() {
    std::unique_lock lock(mutex);
    if (pauseRequested && !stopRequested) {
      parked = true;
      changed.notify_all();
      changed.wait(lock, [&] { return !pauseRequested || stopRequested; });
      parked = false;
    }
    return !stopRequested;
  }

  void report(Error error) {
    if (!stopping()) callbacks.failed(std::move(error));
  }

  void hangUp() {
    if (stopping()) return;
    if (callbacks.hungUp) {
      callbacks.hungUp();
    } else {
      callbacks.failed(Error{errnoText(EIO)});
    }
  }

  void poke() {
    const char byte = 0;
    // A full pipe fails the write harmlessly: it is already readable, so poll() returns anyway.
    [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
  }
};

InputReader::~InputReader() {
  requestStop();
  finish(std::chrono::milliseconds(500));
}

Status InputReader::start(int fd, Callbacks callbacks) {
  auto state = std::make_shared<State>();
  state->fd = fd;
  state->callbacks = std::move(callbacks);
  if (::pipe2(state->wake, O_CLOEXEC | O_NONBLOCK) != 0) return Error{errnoText(errno)};
  try {
    // The thread keeps its own reference so that it may outlive this object.
    state->thread = std::thread([state] { state->run(); });
  } catch (const std::system_error& e) {
    return Error{e.what()};
  }
  state_ = std::move(state);
  return {};
}

void InputReader::requestStop() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopRequested) return;
    state_->stopRequested = true;
    // Reaches a parked thread, which waits on the condition and not in poll(); the poke below
    // reaches a polling one.
    state_->changed.notify_all();
  }
  state_->poke();
}

bool InputReader::pause(std::chrono::milliseconds limit) {
  if (!state_) return true;
  {
    std::lock_guard lock(state_->mutex);
    state_->pauseRequested = true;
  }
  state_->poke();
  std::unique_lock lock(state_->mutex);
  // A finished thread counts as paused. After a timeout the request stands, and the thread still
  // parks later unless resume() comes first.
  return state_->changed.wait_for(lock, limit, [&] { return state_->parked || state_->finished; });
}

void InputReader::resume() {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->pauseRequested = false;
  state_->changed.notify_all();
}

bool InputReader::waitStopped(std::chrono::milliseconds limit) {
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] { return state_->finished; });
}

bool InputReader::finish(std::chrono::milliseconds limit) {
  if (!state_) return true;
  const bool stopped = waitStopped(limit);
  if (stopped) {
    state_->thread.join();
  } else {
    state_->thread.detach();
  }
  state_.reset();
  return stopped;
}

}  // namespace term
