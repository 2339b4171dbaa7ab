#include "term/zone.hpp"

#include <cstddef>
#include <string>

#include "term/utf8.hpp"
#include "term/width.hpp"

namespace term {

namespace {

// A zone marker is ESC [ digits z. Returns its length in bytes (0 if the ESC at
// byte i starts something else) and its number.
std::size_t markerAt(std::string_view s, std::size_t i, int& number) {
  std::size_t j = i + 1;
  if (j >= s.size() || s[j] != '[') return 0;
  ++j;
  const std::size_t digitsStart = j;
  long long n = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
    // Numbers far beyond any we issue are still markers; they name no zone.
    if (n <= 0x7fffffff) n = n * 10 + (s[j] - '0');
    ++j;
  }
  if (j == digitsStart || j >= s.size() || s[j] != 'z') return 0;
  number = n > 0x7fffffff ? -1 : static_cast<int>(n);
  return j + 1 - i;
}

}  // namespace

std::string ZoneTracker::mark(const std::string& id, std::string_view text) {
  if (text.empty()) return std::string();
  int number;
  {
    std::lock_guard lock(mutex_);
    auto it = numbers_.find(id);
    if (it == numbers_.end()) {
      number = nextNumber_++;
      numbers_.emplace(id, number);
      idsByNumber_.emplace(number, id);
    } else {
      number = it->second;
    }
  }
  const std::string marker = "\x1b[" + std::to_string(number) + "z";
  std::string out;
  out.reserve(text.size() + 2 * marker.size());
  out += marker;
  out += text;
  out += marker;
  return out;
}

std::string ZoneTracker::scan(std::string_view frame) {
  std::string out;
  out.reserve(frame.size());
  int row = 0;
  int column = 0;  // cells written on the current row so far

  // The walk is short; holding the lock throughout keeps the id table and the
  // recorded zones consistent for lookups from other threads.
  std::lock_guard lock(mutex_);
  const std::map<int, std::string>& ids = idsByNumber_;

  std::map<int, ZoneRect> open;  // started in this scan, not yet ended
  std::map<std::string, ZoneRect> found;

  for (std::size_t i = 0; i < frame.size();) {
    const auto b = static_cast<unsigned char>(frame[i]);
    if (b == 0x1B) {
      int number = 0;
      if (const std::size_t len = markerAt(frame, i, number)) {
        i += len;
        auto idIt = ids.find(number);
        if (idIt == ids.end()) continue;  // not one of ours: just dropped
        const int key = idIt->first;
        auto openIt = open.find(key);
        if (openIt == open.end()) {
          open.emplace(key, ZoneRect{column, row, 0, 0});
        } else {
          ZoneRect rect = openIt->second;
          rect.endX = column - 1;
          rect.endY = row;
          found[idIt->second] = rect;
          // The next pair of the same id, if any, starts afresh.
          open.erase(openIt);
        }
        continue;
      }
      const std::size_t len = escapeSequenceLength(frame, i);
      out.append(frame.substr(i, len));
      i += len;
      continue;
    }
    if (b == '\n') {
      out.push_back('\n');
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (b < 0x80) {
      if (b >= 0x20 && b < 0x7F) ++column;
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const DecodedChar d = decodeUtf8(frame, i);
    column += charWidth(d.cp);
    out.append(frame.substr(i, d.len));
    i += d.len;
  }

  zones_ = std::move(found);
  return out;
}

std::optional<ZoneRect> ZoneTracker::get(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto it = zones_.find(id);
  if (it == zones_.end()) return std::nullopt;
  return it->second;
}

bool ZoneTracker::inBounds(const std::string& id, int x, int y) const {
  const auto rect = get(id);
  return rect && rect->contains(x, y);
}

ZoneTracker& zones() {
  static ZoneTracker tracker;
  return tracker;
}

}  // namespace term
