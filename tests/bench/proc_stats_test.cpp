// Reading what the kernel counts for a program under the pty benchmark.

#include "bench/pty/proc_stats.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bench/pty/stats.hpp"
#include "tests/fixtures/case_name.hpp"

namespace ptybench {
namespace {

// A line in the form of /proc/<pid>/stat and the CPU time expected from it; nullopt where the line
// can't be read.
struct StatCase {
  const char* label;
  std::string stat;
  std::optional<double> millis;  // at 100 ticks a second
};

class CpuFromStat : public ::testing::TestWithParam<StatCase> {};

// At 100 ticks a second a tick is 10 ms, so 7 + 3 ticks make 100 ms. The name in parentheses may
// itself hold spaces and parentheses, so the fields can be counted only from the last closing one;
// counting from the first would shift them.
TEST_P(CpuFromStat, AddsUserAndSystemTime) {
  EXPECT_EQ(cpuMillisFromStat(GetParam().stat, 100), GetParam().millis);
}

// Fields 14 and 15 (utime, stime) are 7 and 3 ticks; 16 and 17 (the children's
// times) must not be counted.
INSTANTIATE_TEST_SUITE_P(
    Proc, CpuFromStat,
    ::testing::Values(
        StatCase{"plain name", "42 (fzf) S 1 42 42 34816 42 4194304 100 0 0 0 7 3 50 60 20 0 4",
                 100.0},
        StatCase{"name with spaces and parentheses",
                 "42 (a) b (c) S 1 42 42 34816 42 4194304 100 0 0 0 7 3 50 60 20 0 4", 100.0},
        StatCase{"cut short before stime", "42 (fzf) S 1 42 42 34816 42 4194304 100 0 0 0 7",
                 std::nullopt},
        StatCase{"not a number", "42 (fzf) S 1 42 42 34816 42 4194304 100 0 0 0 x 3", std::nullopt},
        StatCase{"no name", "42 fzf S 1", std::nullopt}),
    [](const auto& info) { return fixtures::caseName(info.param.label); });

// The first field is in nanoseconds: 3025196 of them are 3.025196 ms. A line without its other
// fields is refused even though that number is readable.
TEST(CpuFromSchedstat, TakesTheRunTimeField) {
  // Run time, time waiting to run (not CPU), time slices.
  EXPECT_EQ(cpuMillisFromSchedstat("3025196 468676 3\n"), 3.025196);
  EXPECT_EQ(cpuMillisFromSchedstat("3025196"), std::nullopt) << "cut short";
  EXPECT_EQ(cpuMillisFromSchedstat("x 1 2\n"), std::nullopt);
  EXPECT_EQ(cpuMillisFromSchedstat(""), std::nullopt);
}

// VmHWMish stands before VmHWM on purpose: a search that matched only the start of a key would
// return 1 instead of 6212.
TEST(KibField, TakesTheNamedFieldOnly) {
  const std::string status =
      "Name:\tfzf\nVmHWMish:\t 1 kB\nVmHWM:\t    6212 kB\nVmRSS:\t    6000 kB\nThreads:\t9\n";
  EXPECT_EQ(kibField(status, "VmHWM"), 6212);
  EXPECT_EQ(kibField(status, "VmRSS"), 6000);
  EXPECT_EQ(kibField(status, "VmSwap"), std::nullopt);
  EXPECT_EQ(kibField(status, "Threads"), std::nullopt) << "not a size in kB";
  EXPECT_EQ(kibField(status, "Vm"), std::nullopt) << "a prefix of a key is not the key";

  const std::string rollup =
      "55d0c0a3e000-7ffd1b9f1000 ---p 00000000 00:00 0 [rollup]\nRss:  6536 kB\n"
      "Private_Clean:  400 kB\nPrivate_Dirty:  1700 kB\n";
  // The heading line with its address range has colons too, and must not hinder finding the fields
  // below it.
  EXPECT_EQ(kibField(rollup, "Private_Dirty"), 1700);
}

// The values come unsorted: 4, 1, 3, 2 has 2 and 3 in the middle, hence 2.5. spread leaves missing
// measurements out, so its median is that of 1, 3 and 5, and with nothing measured there is no
// spread.
TEST(Median, MiddleValueOrMeanOfTheMiddleTwo) {
  EXPECT_EQ(median({}), std::nullopt);
  EXPECT_EQ(median({3, 1, 2}), 2);
  EXPECT_EQ(median({4, 1, 3, 2}), 2.5);
  const auto s = spread({std::nullopt, 5.0, 1.0, 3.0});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->median, 3);
  EXPECT_EQ(s->min, 1);
  EXPECT_EQ(s->max, 5);
  EXPECT_FALSE(spread({std::nullopt}));
}

}  // namespace
}  // namespace ptybench
