/*
 * Runs a thread that polls the terminal and a wake-up pipe, decodes what each read brings and
 * passes the messages to callbacks on that same thread. The object and the thread share one State,
 * whose mutex guards the stop request and the finished flag. Stopping goes in two steps:
 * requestStop wakes the thread, then finish joins it or lets it go.
 */
#include "term/input_reader.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "term/input_decoder.hpp"
#include "term/tty.hpp"

namespace term {

struct InputReader::State {
  int fd = -1;
  int wake[2] = {-1, -1};
  Callbacks callbacks;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool stopRequested = false;
  std::thread thread;

  // Runs when the last owner lets go, so a detached thread never finds its pipe closed under it.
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
    char buffer[4096];
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
    while (true) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        report(errnoText(errno));
        break;
      }
      // Checked before the input, so a stop wins even when typed bytes are waiting.
      if (fds[1].revents != 0) break;
      if (fds[0].revents & POLLNVAL) {
        report(errnoText(EBADF));
        break;
      }
      if (fds[0].revents == 0) continue;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        report(errnoText(errno));
        break;
      }
      if (n == 0) break;  // end of input: reading just stops
      auto msgs = decoder.decode(std::string_view(buffer, static_cast<std::size_t>(n)));
      // A stop may have come during the read; its messages are then dropped.
      if (!msgs.empty() && !stopping()) callbacks.messages(std::move(msgs));
    }
    // Set after the last callback, so a waiter that sees finished knows none will follow.
    std::lock_guard lock(mutex);
    finished = true;
    done.notify_all();
  }

  void report(std::string cause) {
    if (!stopping()) callbacks.failed(std::move(cause));
  }
};

InputReader::~InputReader() {
  requestStop();
  finish(std::chrono::milliseconds(500));
}

bool InputReader::start(int fd, Callbacks callbacks, std::string& cause) {
  auto state = std::make_shared<State>();
  state->fd = fd;
  state->callbacks = std::move(callbacks);
  if (::pipe2(state->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    cause = errnoText(errno);
    return false;
  }
  try {
    // The thread keeps its own reference so that it may outlive this object.
    state->thread = std::thread([state] { state->run(); });
  } catch (const std::system_error& e) {
    cause = e.what();
    return false;
  }
  state_ = std::move(state);
  return true;
}

void InputReader::requestStop() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopRequested) return;
    state_->stopRequested = true;
  }
  // One byte is enough: it is never read, so the pipe stays readable for every later poll.
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(state_->wake[1], &byte, 1);
}

bool InputReader::waitStopped(std::chrono::milliseconds limit) {
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  return state_->done.wait_for(lock, limit, [&] { return state_->finished; });
}

bool InputReader::finish(std::chrono::milliseconds limit) {
  if (!state_) return true;
  const bool stopped = waitStopped(limit);
  if (stopped) {
    // The thread has already set finished, so this join is brief.
    state_->thread.join();
  } else {
    state_->thread.detach();
  }
  state_.reset();
  return stopped;
}

}  // namespace term
