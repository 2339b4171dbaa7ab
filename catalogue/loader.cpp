#include "catalogue/loader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_builder.hpp"
#include "catalogue/line_splitter.hpp"
#include "catalogue/recipe_file_parser.hpp"

namespace catalogue {
namespace {

constexpr std::size_t kMaxLineBytes = 65535;
// Each page of the buffer is a fresh page the first time a read fills it, and
// the start-up pays for every one of them. The line splitter keeps a line cut
// at a chunk's end itself, so a chunk need not hold a whole line: 16 KiB still
// reads a large recipe file (2,000 recipes, 226 KB) in 14 reads, and touches a
// quarter of the pages that 64 KiB did.
constexpr std::size_t kReadChunkBytes = 16 * 1024;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

class Directory {
 public:
  explicit Directory(const std::string& path) : dir_(::opendir(path.c_str())) {}
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

bool isRecipeFileName(std::string_view name) {
  return name.ends_with(".just") && name.find("tovrel") == std::string_view::npos;
}

// The recipe file names of the directory in byte order.
std::vector<std::string> recipeFileNames(DIR* dir) {
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (isRecipeFileName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Non-blocking open so that a FIFO or a device named like a recipe file cannot
// stall the start; anything but a regular file is then left out.
void readRecipeFile(int dirFd, const std::string& name, char* buffer, CatalogueBuilder& out) {
  const FileDescriptor file(::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;

  RecipeFileParser parser(out);
  LineSplitter splitter(kMaxLineBytes, [&parser](std::string_view line, bool overLong) {
    // An over-long line cannot be any of the recognised forms; skip it alone.
    if (!overLong) parser.line(line);
  });
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, kReadChunkBytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of file, or a read error: keep what came before
    splitter.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  splitter.finish();
}

}  // namespace

Catalogue loadCatalogue(const std::string& directory) {
  CatalogueBuilder builder;
  const Directory dir(directory);
  if (dir.get() != nullptr) {
    // One buffer for every file, left uninitialised: read() fills what is used.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadChunkBytes);
    for (const std::string& name : recipeFileNames(dir.get())) {
      readRecipeFile(::dirfd(dir.get()), name, buffer.get(), builder);
    }
  }
  return std::move(builder).finish();
}

Catalogue loadCatalogue() {
  return loadCatalogue(kRecipeDirectory);
}

}  // namespace catalogue
