#pragma once
// Clickable zones: mark() wraps a text in zero-width markers, scan() strips the
// markers from a finished frame and records where each zone landed, get() looks
// a zone up. Only the zones of the last scanned frame exist.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace term {

struct ZoneRect {
  int startX = 0, startY = 0, endX = 0, endY = 0;  // inclusive, from 0
  bool wellFormed() const { return startX <= endX && startY <= endY; }
  bool contains(int x, int y) const {
    return wellFormed() && startX <= x && x <= endX && startY <= y && y <= endY;
  }
};

class ZoneTracker {
 public:
  // ESC [ n z before and after the text; n is the id's number, issued from 1001
  // in order of first use. The empty text comes back unmarked.
  std::string mark(const std::string& id, std::string_view text);
  std::string scan(std::string_view frame);
  std::optional<ZoneRect> get(const std::string& id) const;
  bool inBounds(const std::string& id, int x, int y) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, int> numbers_;  // id -> marker number
  std::map<int, std::string> idsByNumber_;
  std::map<std::string, ZoneRect> zones_;
  int nextNumber_ = 1001;
};

// The process-wide tracker; created on first use.
ZoneTracker& zones();

}  // namespace term
