#pragma once
// What the kernel counts for a running process, read from /proc.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace ptybench {

// User plus system CPU time of every thread of the process so far, in
// milliseconds (utime + stime of /proc/PID/stat; clock-tick resolution).
std::optional<double> cpuMillis(pid_t pid);

// A "Key:   1234 kB" field of /proc/PID/status (such as VmHWM, the peak
// resident set) in KiB.
std::optional<long> statusKib(pid_t pid, std::string_view key);

// A field of /proc/PID/smaps_rollup (such as Private_Dirty) in KiB.
std::optional<long> smapsRollupKib(pid_t pid, std::string_view key);

// The parsers behind the two above, on text already read.
std::optional<double> cpuMillisFromStat(std::string_view stat, long ticksPerSecond);
std::optional<long> kibField(std::string_view text, std::string_view key);

}  // namespace ptybench
