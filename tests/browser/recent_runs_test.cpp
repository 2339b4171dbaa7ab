/*
 * Checks the text form of the run history, one "number name" line per run with the oldest first.
 * Damaged lines cost only themselves, while text over the byte limit gives no runs at all.
 */
#include "browser/recent_runs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace browser {
namespace {

TEST(RecentRuns, ReadsWellFormedLinesAndDropsTheRest) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<RecentRun> runs;
  };
  // The 20-digit number is beyond 64 bits, and "10 a b" fails because a name holds no space. The
  // over-long text ends in a valid "1 a", which shows that its size alone rejects it.
  const Case cases[] = {
      {"empty", "", {}},
      {"two runs", "10 update\n20 clean-system\n", {{10, "update"}, {20, "clean-system"}}},
      {"no final line feed", "10 update", {{10, "update"}}},
      {"damaged lines dropped",
       "x update\n10\n -5 a\n10 ../etc/passwd\n10 a b\n\xff\xfe\n99999999999999999999 a\n12 ok\n",
       {{12, "ok"}}},
      {"carriage return is no name character", "10 update\r\n", {}},
      {"too long to be a history", std::string(kMaxHistoryBytes + 1, '\n') + "1 a\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(readRecentRuns(c.bytes), c.runs) << c.label;
}

TEST(RecentRuns, KeepsTheLastRunsOnlyAndReadsBackWhatItWrites) {
  std::vector<RecentRun> runs;
  // Of runs 0 to 249 the last 200 survive, so 50 is the oldest read back and recentFirst puts 249
  // in front.
  for (int i = 0; i < 250; ++i) runs.push_back({i, "recipe-" + std::to_string(i)});
  const std::string bytes = writeRecentRuns(runs);
  const std::vector<RecentRun> back = readRecentRuns(bytes);
  ASSERT_EQ(back.size(), kMaxRecentRuns);
  EXPECT_EQ(back.front().name, "recipe-50");
  EXPECT_EQ(back.back().name, "recipe-249");
  EXPECT_LE(bytes.size(), kMaxHistoryBytes);
  EXPECT_EQ(recentFirst(back).front(), "recipe-249");
}

}  // namespace
}  // namespace browser
