#pragma once
// Splits a byte stream into lines without ever holding more than one line.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace catalogue {

class LineSplitter {
 public:
  // `line` is the text without its line feed and without one carriage return
  // directly before it. A line whose bytes before the line feed (a carriage
  // return included) exceed the limit is reported once with `overLong` set and
  // an empty text; its bytes are dropped as they arrive.
  using Sink = std::function<void(std::string_view line, bool overLong)>;

  LineSplitter(std::size_t maxLineBytes, Sink sink);

  // Chunks may cut lines, and carriage return / line feed pairs, anywhere.
  void feed(std::string_view bytes);
  // End of input: a last line without a line feed counts unless it is empty.
  void finish();

 private:
  void emit(std::string_view raw);

  std::size_t maxLineBytes_;
  Sink sink_;
  std::string partial_;  // start of a line whose line feed has not come yet
  bool skipping_ = false;
};

}  // namespace catalogue
