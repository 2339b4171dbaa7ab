#pragma once
// What the kernel counts for a running process, read from /proc.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace ptybench {

// CPU time of the process's threads so far, in milliseconds: the scheduler's
// run time of each live thread (/proc/PID/task/*/schedstat, nanoseconds), or
// where that cannot be read, utime + stime of /proc/PID/stat (clock ticks).
// Threads that have ended are counted only by the second.
std::optional<double> cpuMillis(pid_t pid);

// A "Key:   1234 kB" field of /proc/PID/status (such as VmHWM, the peak
// resident set) in KiB.
std::optional<long> statusKib(pid_t pid, std::string_view key);

// A field of /proc/PID/smaps_rollup (such as Private_Dirty) in KiB.
std::optional<long> smapsRollupKib(pid_t pid, std::string_view key);

// The parsers behind the three above, on text already read.
std::optional<double> cpuMillisFromStat(std::string_view stat, long ticksPerSecond);
std::optional<double> cpuMillisFromSchedstat(std::string_view schedstat);
std::optional<long> kibField(std::string_view text, std::string_view key);

}  // namespace ptybench
