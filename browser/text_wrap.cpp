// The browser's own word wrapper for the help lines and the footer: it counts
// bytes, not cells, so attribute sequences inside a word count with their bytes.

#include "browser/text_wrap.hpp"

#include <unicode/uchar.h>

#include <string>
#include <string_view>
#include <vector>

#include "term/text/utf8.hpp"

namespace browser {

namespace {

struct TextChar {
  std::size_t len;  // bytes
  bool space;       // Unicode white space
};

// The character at byte i. Invalid bytes decode as U+FFFD, which is not white
// space, so they stay inside their word untouched.
TextChar charAt(std::string_view text, std::size_t i) {
  if (const auto b = static_cast<unsigned char>(text[i]); b < 0x80) {
    // The ASCII white space: tab, line feed, vertical tab, form feed,
    // carriage return and space.
    return {1, b == ' ' || (b >= '\t' && b <= '\r')};
  }
  const term::DecodedChar d = term::decodeUtf8(text, i);
  return {d.len == 0 ? 1 : d.len, d.valid && u_isUWhiteSpace(static_cast<UChar32>(d.cp))};
}

}  // namespace

// Splits at runs of Unicode white space; white space at either end yields no
// empty word.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    const TextChar c = charAt(text, i);
    if (c.space) {
      if (start != std::string_view::npos) out.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = i;
    }
    i += c.len;
  }
  if (start != std::string_view::npos) out.push_back(text.substr(start));
  return out;
}

std::string wrap(std::string_view text, int limit) {
  std::vector<WrapWord> ws;
  for (std::string_view w : words(text)) ws.push_back({w, 0});
  if (ws.empty()) return std::string(text);
  const std::vector<int> lines = wrapLines(ws, limit);
  std::string result;
  for (std::size_t i = 0; i < ws.size(); ++i) {
    // A first word of limit bytes or more leaves an empty first line.
    for (int l = i == 0 ? 0 : lines[i - 1]; l < lines[i]; ++l) result += '\n';
    if (i > 0 && lines[i] == lines[i - 1]) result += ' ';
    result += ws[i].text;
  }
  return result;
}

std::vector<int> wrapLines(std::span<const WrapWord> ws, int limit) {
  // Greedy, on byte counts alone. The "+ 1" counts the joining space even
  // before the first word, so a first word of limit bytes or more leaves an
  // empty first line.
  std::vector<int> lines;
  lines.reserve(ws.size());
  int line = 0;
  long long bytes = 0;
  for (const WrapWord& w : ws) {
    const auto size = static_cast<long long>(w.text.size()) + w.extraBytes;
    if (bytes + size + 1 > limit) {
      ++line;
      bytes = size;
    } else {
      if (bytes > 0) ++bytes;
      bytes += size;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace browser
