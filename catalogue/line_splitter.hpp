#pragma once
// Splits a byte stream into lines without ever holding more than one line.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace catalogue {

// `Sink` is called as sink(std::string_view line, bool overLong) for each line:
// the text without its line feed and without one carriage return directly
// before it. A line whose bytes before the line feed (a carriage return
// included) exceed the limit is reported once with `overLong` set and an empty
// text; its bytes are dropped as they arrive. The sink is a template parameter
// rather than a std::function: it runs once per line of every recipe file, and
// a direct call lets the compiler fold the line handling into the split loop.
template <class Sink>
class LineSplitter {
 public:
  LineSplitter(std::size_t maxLineBytes, Sink sink)
      : maxLineBytes_(maxLineBytes), sink_(std::move(sink)) {}

  // Chunks may cut lines, and carriage return / line feed pairs, anywhere.
  void feed(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t lf = bytes.find('\n');
      if (lf == std::string_view::npos) {
        if (!skipping_) {
          if (partial_.size() + bytes.size() > maxLineBytes_) {
            // Too long already: forget it rather than buffer an unbounded line.
            partial_.clear();
            skipping_ = true;
          } else {
            partial_.append(bytes);
          }
        }
        return;
      }
      const std::string_view head = bytes.substr(0, lf);
      bytes.remove_prefix(lf + 1);
      if (skipping_ || partial_.size() + head.size() > maxLineBytes_) {
        skipping_ = false;
        partial_.clear();
        sink_(std::string_view(), true);
      } else if (partial_.empty()) {
        emit(head);
      } else {
        partial_.append(head);
        emit(partial_);
        partial_.clear();
      }
    }
  }

  // The input stops short of its end: a line begun and not ended was not
  // read whole, and is reported as over-long (when it has any bytes).
  void cut() {
    if (!partial_.empty()) {
      partial_.clear();
      skipping_ = true;
    }
  }

  // End of input: a last line without a line feed counts unless it is empty.
  void finish() {
    if (skipping_) {
      skipping_ = false;
      sink_(std::string_view(), true);
    } else if (!partial_.empty()) {
      // No line feed follows, so a trailing carriage return stays with the line.
      sink_(std::string_view(partial_), false);
    }
    partial_.clear();
  }

 private:
  void emit(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    sink_(raw, false);
  }

  std::size_t maxLineBytes_;
  Sink sink_;
  std::string partial_;  // start of a line whose line feed has not come yet
  bool skipping_ = false;
};

}  // namespace catalogue
