#pragma once
// The terminal as the program loop uses it: where keys come from, raw mode
// and the window size.

#include <termios.h>

#include "term/sys/result.hpp"

namespace term {

// A standard descriptor when it is a terminal, otherwise a newly opened
// "/dev/tty", which close() closes again.
class TerminalDescriptor {
 public:
  TerminalDescriptor() = default;
  TerminalDescriptor(const TerminalDescriptor&) = delete;
  TerminalDescriptor& operator=(const TerminalDescriptor&) = delete;
  ~TerminalDescriptor() { close(); }

  void close();
  int fd() const { return fd_; }
  // Whether the standard descriptor is somewhere else than the terminal.
  bool redirected() const { return owned_; }

 protected:
  // On failure leaves nothing open.
  Status openOn(int standardFd, int ttyFlags);

 private:
  int fd_ = -1;
  bool owned_ = false;
};

// The descriptor keys are read from: standard input, or "/dev/tty".
class InputTerminal : public TerminalDescriptor {
 public:
  Status open();
};

// The descriptor frames are drawn on: standard output, or "/dev/tty" opened
// for reading and writing, so that the terminal's answers to queries can be
// read from it too. So a browser whose output was redirected still shows
// itself, on the terminal its keys come from.
class OutputTerminal : public TerminalDescriptor {
 public:
  Status open();
};

// Raw mode as cfmakeraw sets it; the former settings come back on restore().
class RawMode {
 public:
  // On failure changes nothing.
  Status enter(int fd);
  // Only reads the settings to come back to, changing nothing yet, so that
  // whatever restores them on an unforeseen end is in place before reenter()
  // changes them.
  Status save(int fd);
  void restore();
  // Raw mode after save(), or again after restore(), keeping the settings
  // saved as the ones to come back to.
  Status reenter();
  // The settings restore() comes back to.
  const termios& saved() const { return saved_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool active_ = false;
  struct termios saved_ {};
};

struct TerminalSize {
  int width = 0;
  int height = 0;
};

// The window size of the terminal behind fd.
Result<TerminalSize> queryWindowSize(int fd);

}  // namespace term
