#include "app/run_history.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "term/sys/owned_fd.hpp"
#include "term/sys/write_all.hpp"

namespace app {
namespace {

constexpr std::string_view kFolder = "ujust-tovrel";
constexpr std::string_view kFile = "history";

// Creates each missing folder of `path` (private to the user); true when it
// is there afterwards.
bool makeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string historyPath() {
  // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules
  // ask.
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    base = std::string(home) + "/.local/state";
  }
  return base + '/' + std::string(kFolder) + '/' + std::string(kFile);
}

std::vector<browser::RecentRun> loadHistory(const std::string& path) {
  if (path.empty()) return {};
  const term::OwnedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  // One byte more than a history may hold tells a file that is too long.
  std::string bytes(browser::kMaxHistoryBytes + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return browser::readRecentRuns(bytes);
}

void recordRun(const std::string& path, const std::string& name, std::int64_t time) {
  if (path.empty()) return;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || !makeFolders(path.substr(0, slash))) return;
  std::vector<browser::RecentRun> runs = loadHistory(path);
  runs.push_back({time, name});
  const std::string bytes = browser::writeRecentRuns(runs);
  // Named for this process: two browsers finishing at once do not share it.
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
  {
    const term::OwnedFd out(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) return;
    if (!term::writeAll(out.get(), bytes) || ::fsync(out.get()) != 0) {
      ::unlink(temporary.c_str());
      return;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
}

}  // namespace app
