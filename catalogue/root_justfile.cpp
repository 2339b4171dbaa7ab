#include "catalogue/root_justfile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "catalogue/ujust_script.hpp"
#include "term/sys/owned_fd.hpp"
#include "term/sys/process.hpp"

namespace catalogue {
namespace {

// Images' `ujust` scripts are a few lines; anything larger is not one.
constexpr std::size_t kMaxScriptBytes = 64 * 1024;

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The text of the script at `path`: a regular file of at most the bound that
// starts with "#!" and holds no NUL byte. A FIFO or a device is never read
// (nor opened, where that can be helped), and a file that holds more than its
// size said when it was opened (it grows, or it is of /proc) is none either:
// it is read no further than one byte past that size.
std::optional<std::string> scriptText(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  const term::OwnedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > kMaxScriptBytes)
    return std::nullopt;
  const auto size = static_cast<std::size_t>(info.st_size);
  std::string text(size + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t chunk = ::read(file.get(), text.data() + got, text.size() - got);
    if (chunk < 0 && errno == EINTR) continue;
    if (chunk < 0) return std::nullopt;
    if (chunk == 0) break;
    got += static_cast<std::size_t>(chunk);
  }
  if (got > size) return std::nullopt;
  text.resize(got);
  if (!text.starts_with("#!") || text.find('\0') != std::string::npos) return std::nullopt;
  return text;
}

}  // namespace

RecipeSearch systemRecipeSearch() {
  return {.ujust = term::lookPath("ujust")};
}

std::optional<std::string> findRootJustfile(const RecipeSearch& search) {
  if (const std::optional<std::string> script = scriptText(search.ujust)) {
    std::optional<std::string> named = justfileNamedByScript(*script);
    if (named && isRegularFile(*named)) return named;
  }
  for (const std::string& path : {search.systemJustfile, search.entryJustfile}) {
    if (isRegularFile(path)) return path;
  }
  return std::nullopt;
}

}  // namespace catalogue
