#pragma once
// One line of a recipe file may go on over the lines below it: a string
// ('...', "...", `...` or any of them tripled) that is not closed where the
// line ends, or a line that ends in a backslash outside a string. What the
// lines below hold is then part of that line, however much it looks like a
// header, an attribute or a comment of its own. Joins such lines into one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

class SpanningLine {
 public:
  struct Line {
    std::string_view text;  // empty when overLong
    bool overLong = false;
  };

  // `maxBytes` bounds the joined text; a line that grows past it is dropped
  // whole, as an over-long line is.
  explicit SpanningLine(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // Whether a line goes on: the next lines go to add().
  bool active() const { return !quote_.empty() || continued_; }

  // Looks at a line that stands in the first column while none goes on:
  // true when it goes on over the lines below it (it is kept to be joined).
  bool begins(std::string_view line);

  // The next line of the one that goes on. Returns the whole line, joined,
  // once it ends (valid until the next call), and nothing while it goes on.
  std::optional<Line> add(std::string_view line);

  // An over-long line while one goes on: it ends nothing (its bytes are not
  // known), and makes the joined line over-long. False when none goes on.
  bool swallowsOverLongLine() {
    if (!active()) return false;
    dropped_ = true;
    joined_.clear();
    return true;
  }

 private:
  // Scans `line` from the open quote (if any) on: the quote open at its end,
  // and whether it ends in a backslash outside any string.
  void scan(std::string_view line);
  void append(std::string_view text);

  std::size_t maxBytes_;
  std::string joined_;
  std::string_view quote_;  // the delimiter that closes the open string; empty when none
  bool continued_ = false;
  bool dropped_ = false;  // over the bound: the rest is skipped up to its end
};

}  // namespace catalogue
