/*
 * Checks a tracker that wraps text in numbered escape markers and later finds where that text
 * landed on screen. `mark` puts the same marker before and after a text, the pieces are joined
 * into a frame, and `scan` returns the frame without markers while recording a rectangle per id.
 * `get` and `inBounds` answer from the latest scan, so they have to come after it. Coordinates are
 * zero-based cells and the end cell belongs to the zone.
 */
#include "term/zone.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using term::ZoneRect;
using term::ZoneTracker;

// Marking "a" again reuses 1001 and uses up no number, so "c" gets 1003, not 1004.
TEST(ZoneMark, NumbersIdsFrom1001InOrderOfFirstUseAndKeepsThem) {
  ZoneTracker t;
  EXPECT_EQ(t.mark("a", "x"), "\x1b[1001zx\x1b[1001z");
  EXPECT_EQ(t.mark("b", "yy"), "\x1b[1002zyy\x1b[1002z");
  EXPECT_EQ(t.mark("a", "z"), "\x1b[1001zz\x1b[1001z");
  EXPECT_EQ(t.mark("c", "w"), "\x1b[1003zw\x1b[1003z");
}

TEST(ZoneMark, EmptyTextComesBackUnmarkedAndTakesNoNumber) {
  ZoneTracker t;
  EXPECT_EQ(t.mark("empty", ""), "");
  EXPECT_EQ(t.mark("first", "x"), "\x1b[1001zx\x1b[1001z");
}

// An empty `rect` means that the scan must leave the id unrecorded.
struct Expected {
  std::string id;
  std::optional<ZoneRect> rect;
};

// The frame builders capture nothing, which lets the lambdas convert to a plain function pointer.
// With no `zones`, a case compares the stripped text alone.
struct ScanCase {
  const char* name;
  // Builds the frame with the tracker so that marker numbers are the tracker's own.
  std::string (*frame)(ZoneTracker&);
  std::string text;  // the frame with every marker removed
  std::vector<Expected> zones;
};

// Two missing rectangles count as equal; a missing one never equals a present one.
bool sameRect(const std::optional<ZoneRect>& a, const std::optional<ZoneRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->startX == b->startX && a->startY == b->startY && a->endX == b->endX &&
         a->endY == b->endY;
}

std::string show(const std::optional<ZoneRect>& r) {
  if (!r) return "none";
  return "(" + std::to_string(r->startX) + "," + std::to_string(r->startY) + ")-(" +
         std::to_string(r->endX) + "," + std::to_string(r->endY) + ")";
}

// Zones are looked up by id, so the numbers handed out do not matter here: C++ leaves open which
// operand of + is evaluated first, and an inner `mark` runs before the outer one. In the wide
// character case 日本 fills columns 0 to 3, so the zone starts at 4 and 語x ends at 6.
const ScanCase kScanCases[] = {
    {"markers on several rows",
     [](ZoneTracker& t) { return "ab" + t.mark("one", "cd") + "\n" + t.mark("two", "xyz") + "!"; },
     "abcd\nxyz!",
     {{"one", ZoneRect{2, 0, 3, 0}}, {"two", ZoneRect{0, 1, 2, 1}}}},
    {"wide characters before the marker count two cells",
     [](ZoneTracker& t) { return "日本" + t.mark("w", "語x"); },
     "日本語x",
     {{"w", ZoneRect{4, 0, 6, 0}}}},
    {"other escape sequences count nothing",
     [](ZoneTracker& t) { return "\x1b[1;31mab\x1b[0m" + t.mark("e", "\x1b[7mc\x1b[0m"); },
     "\x1b[1;31mab\x1b[0m\x1b[7mc\x1b[0m",
     {{"e", ZoneRect{2, 0, 2, 0}}}},
    {"a zone spanning rows runs from its first cell to its last",
     [](ZoneTracker& t) { return "  " + t.mark("block", "abcdef\nxy") + "\nrest"; },
     "  abcdef\nxy\nrest",
     {{"block", ZoneRect{2, 0, 1, 1}}}},
    {"nested zones and markers of earlier zones before a marker",
     [](ZoneTracker& t) { return "│" + t.mark("outer", "a" + t.mark("inner", "bc") + "d") + "│"; },
     "│abcd│",
     {{"outer", ZoneRect{1, 0, 4, 0}}, {"inner", ZoneRect{2, 0, 3, 0}}}},
    {"a zone that never ends is not recorded",
     [](ZoneTracker& t) {
       const std::string marked = t.mark("open", "abc");
       // The closing marker is 7 bytes: ESC, "[", four digits and "z". This holds because the
       // tracker is new and its first id gets 1001.
       return marked.substr(0, marked.size() - 7) + "\nx";  // drop the closing marker
     },
     "abc\nx",
     {{"open", std::nullopt}}},
    {"an id marked twice in a frame keeps its last pair",
     [](ZoneTracker& t) { return t.mark("twice", "ab") + "-" + t.mark("twice", "cde"); },
     "ab-cde",
     {{"twice", ZoneRect{3, 0, 5, 0}}}},
    {"a marker no id owns is removed",
     [](ZoneTracker&) { return std::string("a\x1b[4242zb"); },
     "ab",
     {}},
};

TEST(ZoneScan, RecordsRectanglesAndStripsMarkers) {
  for (const auto& c : kScanCases) {
    SCOPED_TRACE(c.name);
    // A new tracker for each case keeps zones and numbers from carrying over.
    ZoneTracker t;
    const std::string frame = c.frame(t);
    EXPECT_EQ(t.scan(frame), c.text);
    for (const auto& z : c.zones) {
      const auto got = t.get(z.id);
      EXPECT_TRUE(sameRect(got, z.rect))
          << z.id << ": got " << show(got) << ", want " << show(z.rect);
    }
  }
}

TEST(ZoneScan, ZonesAbsentFromTheNextFrameAreForgotten) {
  ZoneTracker t;
  t.scan(t.mark("a", "x") + t.mark("b", "y"));
  ASSERT_TRUE(t.get("a"));
  ASSERT_TRUE(t.get("b"));

  // The line break moves "b" to row 1 and its two cells give (0,1)-(1,1), replacing the earlier
  // rectangle.
  t.scan("\n" + t.mark("b", "yy"));
  EXPECT_FALSE(t.get("a"));
  ASSERT_TRUE(t.get("b"));
  EXPECT_TRUE(sameRect(t.get("b"), ZoneRect{0, 1, 1, 1}));

  // A frame without markers must clear the zones too, not leave the last ones standing.
  t.scan("no zones at all");
  EXPECT_FALSE(t.get("b"));
}

TEST(ZoneBounds, ContainsOnlyCellsOfAWellFormedRectangle) {
  ZoneTracker t;
  t.scan("ab" + t.mark("z", "cd\nef") + "g");  // (2,0)-(1,1): end column before start
  const auto rect = t.get("z");
  ASSERT_TRUE(rect);
  EXPECT_FALSE(rect->wellFormed());
  // Even the rectangle's own corners are outside while its end column lies before its start.
  EXPECT_FALSE(t.inBounds("z", 2, 0));
  EXPECT_FALSE(t.inBounds("z", 1, 1));

  t.scan("ab" + t.mark("z", "cd") + "\n" + t.mark("other", "x"));
  struct Probe {
    int x, y;
    bool in;
  };
  // The zone is now (2,0)-(3,0). The probes take both end cells, the neighbour on each side and
  // the cell one row below.
  for (const Probe p : {Probe{2, 0, true}, Probe{3, 0, true}, Probe{1, 0, false},
                        Probe{4, 0, false}, Probe{2, 1, false}}) {
    EXPECT_EQ(t.inBounds("z", p.x, p.y), p.in) << p.x << "," << p.y;
  }
  EXPECT_FALSE(t.inBounds("never-marked", 0, 0));
}

}  // namespace
