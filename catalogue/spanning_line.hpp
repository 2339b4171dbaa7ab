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

  // Takes one line of the file (`opens`: it may start a line that goes on:
  // it stands in the first column). Returns the whole line once it ends, the
  // line itself when nothing spans (the text stays valid until the next
  // call), and nothing while it goes on.
  std::optional<Line> add(std::string_view line, bool opens);

  // An over-long line: inside a line that goes on, it ends nothing (its
  // bytes are not known); it makes the joined line over-long.
  bool swallowsOverLongLine() {
    if (quote_.empty() && !continued_) return false;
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
