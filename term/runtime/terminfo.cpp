#include "term/runtime/terminfo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace term {
namespace {

constexpr int kLegacyMagic = 0432;     // numbers are 16 bits
constexpr int kExtendedMagic = 01036;  // numbers are 32 bits
constexpr int kEnterCaMode = 28;       // smcup's place among the string capabilities
// A compiled entry is at most 32 KiB in either format.
constexpr std::size_t kMaxEntryBytes = 32768;

int shortAt(std::string_view bytes, std::size_t at) {
  const auto lo = static_cast<unsigned char>(bytes[at]);
  const auto hi = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

// Reads the whole of a regular file of at most kMaxEntryBytes.
std::string readSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string bytes;
  char buffer[4096];
  while (bytes.size() <= kMaxEntryBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() > kMaxEntryBytes) return {};
  return bytes;
}

}  // namespace

std::optional<bool> entryHasAltScreen(std::string_view entry) {
  if (entry.size() < 12) return std::nullopt;
  const int magic = shortAt(entry, 0);
  if (magic != kLegacyMagic && magic != kExtendedMagic) return std::nullopt;
  const int namesSize = shortAt(entry, 2);
  const int boolCount = shortAt(entry, 4);
  const int numberCount = shortAt(entry, 6);
  const int stringCount = shortAt(entry, 8);
  const int tableSize = shortAt(entry, 10);
  if (namesSize < 0 || boolCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0)
    return std::nullopt;
  std::size_t at = 12 + static_cast<std::size_t>(namesSize) + static_cast<std::size_t>(boolCount);
  if (at % 2 != 0) ++at;  // the numbers start on an even offset
  at += static_cast<std::size_t>(numberCount) * (magic == kExtendedMagic ? 4 : 2);
  const std::size_t offsets = at;
  const std::size_t table = offsets + 2 * static_cast<std::size_t>(stringCount);
  if (table + static_cast<std::size_t>(tableSize) > entry.size()) return std::nullopt;
  if (kEnterCaMode >= stringCount) return false;
  const int offset = shortAt(entry, offsets + 2 * kEnterCaMode);
  // -1 is absent, -2 cancelled; an offset past the table is no string either.
  if (offset < 0 || offset >= tableSize) return false;
  return entry[table + static_cast<std::size_t>(offset)] != '\0';
}

std::string readTerminfoEntry(std::string_view name, GetenvFunction env) {
  // TERM comes from outside: a name that is a path of its own finds no entry.
  if (name.empty() || name.find('/') != std::string_view::npos || name.front() == '.') return {};
  std::vector<std::string> dirs;
  if (const char* dir = env("TERMINFO"); dir && *dir) dirs.emplace_back(dir);
  if (const char* home = env("HOME"); home && *home)
    dirs.push_back(std::string(home) + "/.terminfo");
  if (const char* list = env("TERMINFO_DIRS"); list && *list) {
    std::string_view rest = list;
    while (true) {
      const auto colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      // An empty entry stands for the system's own folder.
      dirs.emplace_back(dir.empty() ? std::string_view("/usr/share/terminfo") : dir);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    dirs.emplace_back(dir);

  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(name.front());
  for (const std::string& dir : dirs) {
    // Folders are named by the first letter, or by its code in hexadecimal.
    for (const std::string& sub :
         {std::string(1, name.front()), std::string{kHex[first >> 4], kHex[first & 15]}}) {
      std::string entry = readSmallFile(dir + "/" + sub + "/" + std::string(name));
      if (!entry.empty()) return entry;
    }
  }
  return {};
}

bool terminalHasAltScreen(GetenvFunction env) {
  const char* name = env("TERM");
  if (!name) return true;
  const std::string_view term = name;
  // The console ignores the alternate screen whatever an entry says.
  if (term == "linux" || term.starts_with("linux-")) return false;
  return entryHasAltScreen(readTerminfoEntry(term, env)).value_or(true);
}

}  // namespace term
