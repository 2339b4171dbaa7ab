/*
 * Cuts chunked bytes into lines for a sink: feed() passes on a line lying whole in one chunk
 * without copying it and joins a split one in partial_, and finish() must follow the last chunk to
 * report an unended line.
 */
#include "catalogue/line_splitter.hpp"

#include <utility>

namespace catalogue {

LineSplitter::LineSplitter(std::size_t maxLineBytes, Sink sink)
    : maxLineBytes_(maxLineBytes), sink_(std::move(sink)) {}

void LineSplitter::emit(std::string_view raw) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  sink_(raw, false);
}

void LineSplitter::feed(std::string_view bytes) {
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
    // With a limit of 5, "abc" held and "def\n" arriving make 6 bytes: over-long.
    if (skipping_ || partial_.size() + head.size() > maxLineBytes_) {
      skipping_ = false;
      partial_.clear();
      sink_({}, true);
    } else if (partial_.empty()) {
      emit(head);
    } else {
      partial_.append(head);
      emit(partial_);
      // The sink's view points into partial_, so this waits until emit() returns.
      partial_.clear();
    }
  }
}

void LineSplitter::finish() {
  if (skipping_) {
    skipping_ = false;
    sink_({}, true);
  } else if (!partial_.empty()) {
    // No line feed follows, so a trailing carriage return stays with the line.
    sink_(partial_, false);
  }
  // Leaves no state behind, so another stream can follow.
  partial_.clear();
}

}  // namespace catalogue
