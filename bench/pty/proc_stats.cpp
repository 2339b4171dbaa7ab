#include "bench/pty/proc_stats.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace ptybench {

namespace {

// The files read here are a few kilobytes; anything beyond this is not
// something the parsers below need.
constexpr std::size_t kMaxProcFile = 64 * 1024;

std::optional<std::string> readProcFile(pid_t pid, const std::string& name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (text.size() < kMaxProcFile) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

std::optional<long> parseLong(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> cpuMillisFromStat(std::string_view stat, long ticksPerSecond) {
  // The command name in parentheses may hold spaces and parentheses itself:
  // the fields are counted from the last ')'. After it come field 3 (state)
  // onwards; utime and stime are fields 14 and 15.
  const auto close = stat.rfind(')');
  if (close == std::string_view::npos || ticksPerSecond <= 0) return std::nullopt;
  std::string_view rest = stat.substr(close + 1);
  long ticks = 0;
  for (int field = 3; field <= 15; ++field) {
    const auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(start);
    const auto end = std::min(rest.find(' '), rest.size());
    if (field >= 14) {
      const auto value = parseLong(rest.substr(0, end));
      if (!value) return std::nullopt;
      ticks += *value;
    }
    rest.remove_prefix(end);
  }
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

std::optional<long> kibField(std::string_view text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lineEnd = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, lineEnd - at);
    at = lineEnd + 1;
    if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != ':') continue;
    std::string_view value = line.substr(key.size() + 1);
    const auto start = value.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    value.remove_prefix(start);
    if (!value.ends_with(" kB")) return std::nullopt;
    return parseLong(value.substr(0, value.size() - 3));
  }
  return std::nullopt;
}

std::optional<double> cpuMillisFromSchedstat(std::string_view schedstat) {
  const auto end = std::min(schedstat.find(' '), schedstat.size());
  const auto nanos = parseLong(schedstat.substr(0, end));
  if (!nanos || end == schedstat.size()) return std::nullopt;
  return static_cast<double>(*nanos) / 1e6;
}

std::optional<double> cpuMillis(pid_t pid) {
  // The scheduler's own count of each thread's run time, in nanoseconds. The
  // utime and stime of /proc/PID/stat come from clock-tick samples, scaled and
  // kept monotonic; over a few seconds of light work their difference swings
  // by several times the work itself.
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  bool counted = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    const auto text = readProcFile(pid, "task/" + task.path().filename().string() + "/schedstat");
    const auto millis = text ? cpuMillisFromSchedstat(*text) : std::nullopt;
    if (!millis) {
      counted = false;
      break;
    }
    total += *millis;
    counted = true;
  }
  if (counted) return total;
  const auto stat = readProcFile(pid, "stat");
  if (!stat) return std::nullopt;
  return cpuMillisFromStat(*stat, ::sysconf(_SC_CLK_TCK));
}

std::optional<long> statusKib(pid_t pid, std::string_view key) {
  const auto status = readProcFile(pid, "status");
  return status ? kibField(*status, key) : std::nullopt;
}

std::optional<long> smapsRollupKib(pid_t pid, std::string_view key) {
  const auto rollup = readProcFile(pid, "smaps_rollup");
  return rollup ? kibField(*rollup, key) : std::nullopt;
}

}  // namespace ptybench
