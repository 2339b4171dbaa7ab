#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// Breaks text at white space into lines of at most `limit` bytes, greedily,
// by wrapLines() below: runs of white space collapse to one space or one line
// break; a word longer than the limit is never cut. A text without words comes
// back as it is.
std::string wrap(std::string_view text, int limit);

// The words of a text: the runs between Unicode white space.
std::vector<std::string_view> words(std::string_view text);

// A word and the bytes it counts beyond its own: the attribute sequences a
// colour terminal is sent around it count as if they were in the text.
struct WrapWord {
  std::string_view text;
  int extraBytes = 0;
};

// The line (from 0) that wrap() puts each word on; words count their extra
// bytes. A first word of `limit` bytes or more leaves line 0 empty.
std::vector<int> wrapLines(std::span<const WrapWord> ws, int limit);

}  // namespace browser
