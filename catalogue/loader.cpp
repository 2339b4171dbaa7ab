#include "catalogue/loader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_builder.hpp"
#include "catalogue/definition_precedence.hpp"
#include "catalogue/line_splitter.hpp"
#include "catalogue/recipe_file_parser.hpp"
#include "term/sys/owned_fd.hpp"

namespace catalogue {
namespace {

constexpr std::size_t kMaxLineBytes = 65535;
// Each page of the buffer is a fresh page the first time a read fills it, and
// the start-up pays for every one of them. The line splitter keeps a line cut
// at a chunk's end itself, so a chunk need not hold a whole line: 16 KiB still
// reads a large recipe file (2,000 recipes, 226 KB) in 14 reads, and touches a
// quarter of the pages that 64 KiB did.
constexpr std::size_t kReadChunkBytes = 16 * 1024;
// Bounds on what imports can pull in: files are read once each, but a tree of
// imports can still name any number of them, or very large ones. The recipe
// directory's own files count towards them but are read whatever is left.
constexpr std::size_t kMaxFiles = 256;
constexpr std::uint64_t kMaxTotalBytes = 16 * 1024 * 1024;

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

// The folder part of a path, with its final "/"; "" for a bare name.
std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Reads the recipe directory and the files its files import, each file once.
class FileTreeReader {
 public:
  explicit FileTreeReader(CatalogueBuilder& out)
      : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kReadChunkBytes)) {}

  // The file at `path` and, after it, the files it imports, depth first in
  // the order of their import lines. Returns its file index, or kNoFile when
  // nothing could be read from it (missing, not a regular file, or an import
  // over a bound).
  std::uint32_t read(const std::string& path, bool imported) {
    std::uint32_t index = kNoFile;
    std::vector<std::string> imports;
    {
      // A FIFO or a device must neither stall the start nor be opened at
      // all where that can be helped; the descriptor's own type decides.
      struct stat info {};
      if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return kNoFile;
      const term::OwnedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return kNoFile;
      // The same file by another path (a link, an import of a neighbour) is
      // read once.
      const FileId id{info.st_dev, info.st_ino};
      // A file's index is its place here; a few hundred at most to look through.
      if (const auto seen = std::find(seen_.begin(), seen_.end(), id); seen != seen_.end())
        return static_cast<std::uint32_t>(seen - seen_.begin());
      // An import that does not fit in what is left adds nothing; a file of
      // the directory is read in any case, as it always was.
      if (imported && (graph_.imports.size() >= kMaxFiles ||
                       static_cast<std::uint64_t>(info.st_size) > bytesLeft()))
        return kNoFile;

      index = static_cast<std::uint32_t>(graph_.imports.size());
      seen_.push_back(id);
      graph_.imports.emplace_back();
      out_.setFile(index);
      imports = readLines(file.get(), imported);
    }
    // The file is closed before its imports are read: a chain of imports
    // holds no more than one descriptor open.
    std::vector<std::uint32_t> children;
    children.reserve(imports.size());
    for (const std::string& import : imports) {
      children.push_back(read(
          import.starts_with('/') ? import : std::string(folderOf(path)).append(import), true));
    }
    graph_.imports[index] = std::move(children);
    return index;
  }

  void readRoot(const std::string& path) { graph_.rootImports.push_back(read(path, false)); }

  const ImportGraph& graph() const { return graph_; }

 private:
  struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
  };

  std::uint64_t bytesLeft() const {
    return bytesRead_ >= kMaxTotalBytes ? 0 : kMaxTotalBytes - bytesRead_;
  }

  // Hands the file's lines to a parser; returns its import paths.
  std::vector<std::string> readLines(int fd, bool imported) {
    RecipeFileParser parser(out_);
    LineSplitter splitter(kMaxLineBytes, [&parser](std::string_view line, bool overLong) {
      // An over-long line cannot be any of the recognised forms.
      if (overLong) {
        parser.overLongLine();
      } else {
        parser.line(line);
      }
    });
    for (;;) {
      // An imported file that grows while it is read (or a file of /proc,
      // whose size says nothing) is read no further than the bound.
      const std::size_t room =
          imported ? static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunkBytes, bytesLeft()))
                   : kReadChunkBytes;
      if (room == 0) break;
      const ssize_t got = ::read(fd, buffer_.get(), room);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // end of file, or a read error: keep what came before
      bytesRead_ += static_cast<std::uint64_t>(got);
      splitter.feed(std::string_view(buffer_.get(), static_cast<std::size_t>(got)));
    }
    splitter.finish();
    return parser.imports();
  }

  CatalogueBuilder& out_;
  // One buffer for every file, left uninitialised: read() fills what is used.
  std::unique_ptr<char[]> buffer_;
  std::vector<FileId> seen_;
  ImportGraph graph_;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace

Catalogue loadCatalogue(const std::string& directory) {
  CatalogueBuilder builder;
  FileTreeReader reader(builder);
  const Directory dir(directory);
  if (dir.get() != nullptr) {
    std::string path = directory;
    if (!path.ends_with('/')) path += '/';
    const std::size_t folderLength = path.size();
    for (const std::string& name : recipeFileNames(dir.get())) {
      path.resize(folderLength);
      reader.readRoot(path.append(name));
    }
  }
  // With one file there is nothing to weigh: its last definition of a name
  // counts, as it does without a precedence.
  const ImportGraph& graph = reader.graph();
  if (graph.imports.size() <= 1) return std::move(builder).finish();
  return std::move(builder).finish(definitionPrecedence(graph));
}

Catalogue loadCatalogue() {
  return loadCatalogue(kRecipeDirectory);
}

}  // namespace catalogue
