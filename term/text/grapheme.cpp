#include "term/text/grapheme.hpp"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace term {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;

constexpr char32_t kCancelTag = 0xE007F;

bool isRegionalIndicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool isTag(char32_t c) {
  return c >= 0xE0020 && c <= kCancelTag;
}

// The code point after a cluster is looked up once to end it and again to
// start the next one; the last answer is kept for that.
int breakClass(char32_t c) {
  thread_local char32_t lastCodePoint = 0;
  thread_local int lastClass = U_GCB_CONTROL;  // that of U+0000
  if (c != lastCodePoint) {
    lastCodePoint = c;
    lastClass = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
  }
  return lastClass;
}

// Whether a cluster surely ends between code points of the break classes `p`
// and `n` (UGraphemeClusterBreak), whatever came
// before them: previous is a character that joins nothing after it by itself
// (or only the jamo of its Hangul syllable) and next is nothing that attaches
// to what precedes it. There the segmentation rules fall through to a break,
// so the break iterator need not be asked; this covers nearly all text that
// is not ASCII, and bounds what it is given where it is asked. CR, regional
// indicators, prepended and combining marks and joiners are left to it.
bool endsBetween(int p, int n) {
  if (p == U_GCB_CONTROL || p == U_GCB_LF) return true;
  if (n == U_GCB_EXTEND || n == U_GCB_ZWJ || n == U_GCB_SPACING_MARK) return false;
  switch (p) {
    case U_GCB_OTHER:
      return true;
    case U_GCB_L:
      return n != U_GCB_L && n != U_GCB_V && n != U_GCB_LV && n != U_GCB_LVT;
    case U_GCB_V:
    case U_GCB_LV:
      return n != U_GCB_V && n != U_GCB_T;
    case U_GCB_T:
    case U_GCB_LVT:
      return n != U_GCB_T;
    default:
      return false;
  }
}

// A character break iterator per thread, set on a window of the text for
// each cluster it is asked for.
class BreakIterator {
 public:
  BreakIterator() {
    UErrorCode status = U_ZERO_ERROR;
    it_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) it_ = nullptr;
  }
  ~BreakIterator() {
    if (it_ != nullptr) ubrk_close(it_);
    utext_close(&text_);
  }
  BreakIterator(const BreakIterator&) = delete;
  BreakIterator& operator=(const BreakIterator&) = delete;

  // The bytes of the first cluster of `window`; 0 when ICU cannot say.
  std::size_t firstCluster(std::string_view window) {
    if (it_ == nullptr) return 0;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text_, window.data(), static_cast<std::int64_t>(window.size()), &status);
    ubrk_setUText(it_, &text_, &status);
    if (U_FAILURE(status)) return 0;
    const std::int32_t end = ubrk_following(it_, 0);
    return end == UBRK_DONE || end <= 0 ? 0 : static_cast<std::size_t>(end);
  }

 private:
  UBreakIterator* it_ = nullptr;
  UText text_ = UTEXT_INITIALIZER;
};

BreakIterator& breakIterator() {
  thread_local BreakIterator it;
  return it;
}

// The clusters the break iterator found lately, by the window it was given.
// The same rows are drawn frame after frame, so the same windows come back,
// and finding one here costs a fraction of setting the iterator on it. A
// fixed number of slots, each window in the slot its hash picks: the memory
// is bounded whatever text passes.
class RecentClusters {
 public:
  // The length of the first cluster of `window`, or 0 when not known.
  std::size_t find(std::string_view window) const {
    const Slot& s = slots_[slotOf(window)];
    return s.size == window.size() && std::memcmp(s.bytes, window.data(), window.size()) == 0
               ? s.cluster
               : 0;
  }
  void remember(std::string_view window, std::size_t cluster) {
    Slot& s = slots_[slotOf(window)];
    std::memcpy(s.bytes, window.data(), window.size());
    s.size = static_cast<std::uint8_t>(window.size());
    s.cluster = static_cast<std::uint8_t>(cluster);
  }

 private:
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    char bytes[kLongestGrapheme];
    std::uint8_t size = 0;  // 0: empty (no window is)
    std::uint8_t cluster = 0;
  };
  static_assert(kLongestGrapheme <= 255);

  static std::size_t slotOf(std::string_view window) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : window) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h % kSlots;
  }

  std::array<Slot, kSlots> slots_{};
};

// The length of the first cluster of `window` (at least its first code point
// of `first` bytes).
std::size_t firstCluster(std::string_view window, std::size_t first) {
  thread_local RecentClusters recent;
  if (const std::size_t known = recent.find(window)) return known;
  std::size_t end = breakIterator().firstCluster(window);
  if (end < first || end > window.size()) end = first;
  recent.remember(window, end);
  return end;
}

// Terminals agree on the width of a single character but not on that of a
// sequence: those that draw a cluster as one glyph give an emoji sequence the
// width of an emoji, those that add up code points give it the sum (so two
// for a VS16 emoji whose base is narrow by itself, six for a family of
// three). This program lays text out as the former do, since that is what a
// reader of the glyph expects, and the rasterizer puts the cursor back after
// a cell where the latter would end elsewhere.
//
// The rule, in one place: a cluster is as wide as its first code point
// (after any prepended mark of no width); an emoji followed by U+FE0F
// (emoji presentation) and a pair of regional indicators (a flag) are two
// wide; a ZWJ sequence is as wide as its first emoji, which the first two
// rules already make it.
int widthOf(char32_t first, char32_t second, int firstWidth) {
  if (second == kEmojiPresentation && u_hasBinaryProperty(static_cast<UChar32>(first), UCHAR_EMOJI))
    return 2;
  if (isRegionalIndicator(first) && isRegionalIndicator(second)) return 2;
  return firstWidth;
}

}  // namespace

Grapheme measureGrapheme(std::string_view cluster) {
  Grapheme g;
  char32_t first = 0, second = 0;
  int firstWidth = 0;
  int count = 0;
  for (std::size_t i = 0; i < cluster.size();) {
    const DecodedChar d = decodeUtf8(cluster, i);
    if (!d.valid) {
      if (i == 0) return {.length = 1, .width = 1, .codePointWidth = 1, .valid = false};
      break;
    }
    const int w = charWidth(d.cp);
    g.codePointWidth += w;
    if (count == 0) {
      first = d.cp;
      firstWidth = w;
    } else if (count == 1) {
      second = d.cp;
    }
    // A prepended mark of no width gives way to the base after it.
    if (firstWidth == 0 && w > 0 && breakClass(first) == U_GCB_PREPEND) firstWidth = w;
    ++count;
    i += d.len;
    g.length = i;
  }
  g.width = widthOf(first, second, firstWidth);
  return g;
}

Grapheme graphemeAt(std::string_view text, std::size_t i) {
  if (i >= text.size()) return {};
  const auto b = static_cast<unsigned char>(text[i]);
  const bool last = i + 1 == text.size();
  if (b < 0x80) {
    // ASCII followed by ASCII (or nothing) is a cluster by itself, CR LF
    // aside; so is an ESC, whatever follows it.
    if (b == '\r' && !last && text[i + 1] == '\n') return {.length = 2};
    if (b == 0x1B || last || static_cast<unsigned char>(text[i + 1]) < 0x80) {
      const int w = charWidth(b);
      return {.length = 1, .width = w, .codePointWidth = w};
    }
  }
  const DecodedChar d = decodeUtf8(text, i);
  if (!d.valid) return {.length = 1, .width = 1, .codePointWidth = 1, .valid = false};
  int previous = breakClass(d.cp);
  if (i + d.len == text.size() ||
      endsBetween(previous, breakClass(decodeUtf8(text, i + d.len).cp))) {
    const int w = charWidth(d.cp);
    return {.length = d.len, .width = w, .codePointWidth = w};
  }
  // The iterator reads only up to the first place where a cluster surely
  // ends (or the bound): past it nothing can join the cluster, and what it
  // would read there is work thrown away. An ESC and a byte that is no UTF-8
  // (which the iterator would read as U+FFFD, and let marks follow) end the
  // window too, as does a code point the bound cuts in two.
  const std::string_view bounded = text.substr(i, kLongestGrapheme);
  std::size_t windowEnd = d.len;
  while (windowEnd < bounded.size()) {
    const DecodedChar next = decodeUtf8(bounded, windowEnd);
    if (!next.valid || next.cp == 0x1B) break;
    const int nextClass = breakClass(next.cp);
    if (endsBetween(previous, nextClass)) break;
    previous = nextClass;
    windowEnd += next.len;
  }
  const std::string_view window = bounded.substr(0, windowEnd);
  return measureGrapheme(window.substr(0, firstCluster(window, d.len)));
}

std::size_t graphemePrefix(std::string_view cluster, std::size_t room) {
  if (cluster.size() <= room) return cluster.size();
  std::size_t kept = 0;
  std::size_t beforeLastIndicator = 0;
  std::size_t beforeTags = 0;  // where a run of tag characters starts
  bool inTags = false;
  int indicators = 0;
  for (std::size_t i = 0; i < cluster.size();) {
    const DecodedChar d = decodeUtf8(cluster, i);
    const std::size_t len = std::max<std::size_t>(1, d.len);
    if (i + len > room) break;
    if (isRegionalIndicator(d.cp)) {
      ++indicators;
      beforeLastIndicator = i;
    }
    const bool tag = isTag(d.cp);
    if (tag && !inTags) beforeTags = i;
    inTags = tag && d.cp != kCancelTag;
    i += len;
    if (d.cp == kZeroWidthJoiner) continue;  // never the last thing kept
    kept = i;
  }
  // A tag sequence counts only whole, up to its cancel tag; a flag only with
  // both its indicators.
  if (inTags && kept > beforeTags) kept = beforeTags;
  if (indicators % 2 == 1 && kept > beforeLastIndicator) kept = beforeLastIndicator;
  return kept;
}

}  // namespace term
