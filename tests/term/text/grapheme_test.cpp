/*
 * Checks how text is cut into grapheme clusters and how many cells each one takes. graphemeAt is
 * tried on single clusters, then walked over mixed text by adding each length to the position,
 * then run on a cluster too long to keep whole. graphemePrefix is tested last: it shortens a
 * cluster to a byte limit without leaving a fragment that would be drawn differently.
 */
#include "term/text/grapheme.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::graphemeAt;
using term::graphemePrefix;

const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 18 bytes
const std::string kFamilyOfFour = kFamily + "\u200D\U0001F466";            // 25 bytes
// Two regional indicators of 4 bytes each; one alone is no flag.
const std::string kGermany = "\U0001F1E9\U0001F1EA";
const std::string kEngland =  // black flag and tags: 28 bytes
    "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";

TEST(GraphemeAt, FirstClusterOfEachText) {
  const struct {
    const char* what;
    std::string text;
    std::size_t length;
    // width is for the cluster as a whole, codePointWidth the sum over its code points. The family
    // has three emoji of width 2 and joiners of width 0, so 2 against 6.
    int width, codePointWidth;
    // Only rows that start with a bad byte set this to false. A bad byte after a cluster ends it
    // and leaves it valid.
    bool valid = true;
  } cases[] = {
      {"ASCII before ASCII", "ab", 1, 1, 1},
      {"ASCII at the end", "a", 1, 1, 1},
      {"control character", "\tb", 1, 0, 0},
      {"CR LF is one cluster", "\r\nx", 2, 0, 0},
      {"CR before a mark stands alone", "\r\u0301", 1, 0, 0},
      {"ASCII with a combining mark", "e\u0301x", 3, 1, 1},
      {"precomposed letter before ASCII", "\u00e9t", 2, 1, 1},
      {"wide character", "\u6f22\u5b57", 3, 2, 2},
      {"Hangul jamo make one syllable", "\u1100\u1161\u11A8x", 9, 2, 2},
      {"emoji with VS16 is wide", "\u2600\uFE0Fx", 6, 2, 1},
      {"warning sign with VS16", "\u26A0\uFE0F", 6, 2, 1},
      {"keycap", "1\uFE0F\u20E3", 7, 2, 1},
      {"VS15 keeps a narrow emoji narrow", "\u2600\uFE0E", 6, 1, 1},
      {"VS15 keeps a wide emoji wide", "\u231A\uFE0E", 6, 2, 2},
      {"skin tone", "\U0001F44D\U0001F3FD!", 8, 2, 4},
      {"ZWJ family as wide as its first emoji", kFamily + "x", 18, 2, 6},
      {"ZWJ sequence led by a VS16 emoji", "\u2764\uFE0F\u200D\U0001F525", 13, 2, 3},
      {"flag", kGermany + kGermany, 8, 2, 2},
      {"lone regional indicator", "\U0001F1E9x", 4, 1, 1},
      {"prepended mark takes its base's width", "\u0600\u0661", 4, 1, 1},
      {"invalid byte", "\xFF\u0301", 1, 1, 1, false},
      {"cut-off sequence", "\xE2\x82", 1, 1, 1, false},
      {"invalid byte ends the cluster before it", "e\u0301\xFF", 3, 1, 1},
      {"ESC stands alone", "\x1b\u0301", 1, 0, 0},
      {"ESC ends the cluster before it", "\u00e9\x1b[m\u0301", 2, 1, 1},
      {"ESC ends a ZWJ sequence", "\U0001F468\u200D\x1b[m\U0001F469", 7, 2, 2},
      {"lone mark", "\u0301x", 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const term::Grapheme g = graphemeAt(c.text, 0);
    EXPECT_EQ(g.length, c.length);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.codePointWidth, c.codePointWidth);
    EXPECT_EQ(g.valid, c.valid);
  }
}

// Walks a text cluster by cluster, as every caller does.
std::vector<std::string> clusters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const term::Grapheme g = graphemeAt(text, i);
    // The walk moves on by this length, so even an invalid byte or a lone control must count as at
    // least one.
    EXPECT_GE(g.length, 1u);
    out.push_back(text.substr(i, g.length));
    i += g.length;
  }
  return out;
}

TEST(GraphemeAt, WalksMixedText) {
  // Regional indicators pair up from the left, so the one after the German flag stands alone. ESC,
  // "[" and "m" come out separately, as clusters know nothing of escape sequences.
  const std::vector<std::string> want = {"a",      "\u2600\uFE0F", " ",    kFamily,
                                         kGermany, "\U0001F1EB",   "\r\n", "e\u0301",
                                         "\xFF",   "\x1b",         "[",    "m"};
  std::string text;
  for (const auto& c : want) text += c;
  EXPECT_EQ(clusters(text), want);
}

// One base letter and 5000 marks would be a single cluster of 10001 bytes. The pieces must stay
// within kLongestGrapheme, and only the first may have width, so that the widths still add up to
// 1.
TEST(GraphemeAt, AHugeRunOfMarksIsCutIntoBoundedPieces) {
  std::string text = "e";
  for (int i = 0; i < 5000; ++i) text += "\u0301";
  const std::vector<std::string> pieces = clusters(text);
  ASSERT_GT(pieces.size(), 1u);
  EXPECT_EQ(graphemeAt(text, 0).width, 1);
  std::size_t at = 0;
  for (const auto& p : pieces) {
    EXPECT_LE(p.size(), term::kLongestGrapheme);
    // Whole code points: every piece after the first is marks, no width.
    if (at > 0) {
      EXPECT_EQ(graphemeAt(text, at).width, 0);
    }
    // Each mark takes 2 bytes, so the first piece, with its one-byte "e", has an odd size and the
    // later ones an even size. Any other parity means a mark was split.
    EXPECT_EQ(p.size() % 2, at == 0 ? 1u : 0u);
    at += p.size();
  }
}

// The cut goes back further than the last whole code point if needed. With room for 17 bytes, the
// family's whole code points end at 14, just after a joiner, so that goes too and 11 remain. The
// English flag has five code points within 20 bytes, but without the cancel tag the tags are
// dropped and only the 4-byte black flag stays.
TEST(GraphemePrefix, KeepsASoundClusterOfTheSameWidth) {
  std::string marks = "e";
  for (int i = 0; i < 20; ++i) marks += "\u0301";
  const struct {
    const char* what;
    std::string cluster;
    std::size_t room;
    std::string kept;
    // False where the shortened cluster can't keep the width: the flag needs 8 bytes after the
    // 2-byte mark, one more than the room of 9 allows.
    bool sameWidth = true;
  } cases[] = {
      {"fits whole", kFamily, 20, kFamily},
      {"no joiner left at the end", kFamilyOfFour, 20, kFamily},
      {"cut just after a joiner", kFamily, 17, "\U0001F468\u200D\U0001F469"},
      {"tags go with their cancel tag", kEngland, 20, "\U0001F3F4"},
      {"marks cut at a whole code point", marks, 20, marks.substr(0, 19)},
      // Too little room for the flag the width depends on.
      {"never half a flag", "\u0600" + kGermany, 9, "\u0600", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t n = graphemePrefix(c.cluster, c.room);
    EXPECT_EQ(c.cluster.substr(0, n), c.kept);
    if (c.sameWidth) {
      EXPECT_EQ(term::measureGrapheme(c.kept).width, graphemeAt(c.cluster, 0).width);
    }
  }
}

}  // namespace
