#include "catalogue/loader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_builder.hpp"
#include "catalogue/line_splitter.hpp"
#include "catalogue/recipe_file_parser.hpp"
#include "catalogue/root_justfile.hpp"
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
// Bounds on all that is read, the recipe directory's own files and the files
// they import alike: what start-up costs grows with the files opened and the
// bytes read, wherever a file comes from, and a bound per file would leave the
// sum free to grow with the number of files. Real images hold a dozen files of
// about 100 KB in all, far inside both.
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

// As the shell's `*.just` of the images' scripts selects them: a name that
// begins with a dot is hidden from the glob.
bool isRecipeFileName(std::string_view name) {
  return name.ends_with(".just") && !name.starts_with('.') &&
         name.find("tovrel") == std::string_view::npos;
}

// The first kMaxFiles recipe file names of the directory in byte order: no
// more files than that are read in all, and a directory of any size costs no
// more memory than that many names.
std::vector<std::string> recipeFileNames(DIR* dir) {
  std::vector<std::string> names;  // a max-heap while the directory is read
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!isRecipeFileName(name)) continue;
    if (names.size() == kMaxFiles) {
      if (name >= names.front()) continue;
      std::pop_heap(names.begin(), names.end());
      names.pop_back();
    }
    names.emplace_back(name);
    std::push_heap(names.begin(), names.end());
  }
  std::sort_heap(names.begin(), names.end());
  return names;
}

// The folder part of a path, with its final "/"; "" for a bare name.
std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The file an import line names: "~/" at its start stands for the home
// folder, and a relative path is taken from the importing file's folder.
// Empty when it names "~/..." and there is no home folder.
std::string importTarget(const std::string& import, const std::string& importer,
                         const std::string& home) {
  std::string target;
  if (import.starts_with("~/")) {
    if (home.empty()) return {};
    target = home + import.substr(1);
  } else {
    target = import;
  }
  return target.starts_with('/') ? target : std::string(folderOf(importer)).append(target);
}

// Reads the recipe directory and the files its files import, each file once.
class FileTreeReader {
 public:
  FileTreeReader(CatalogueBuilder& out, const std::string& home)
      : out_(out), home_(home), buffer_(std::make_unique_for_overwrite<char[]>(kReadChunkBytes)) {}

  // The file at `path` and, after it, the files it imports, depth first in
  // the order of their import lines. Returns its file index, or kNoFile when
  // nothing could be read from it (missing, not a regular file, or over a
  // bound).
  std::uint32_t read(const std::string& path) {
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
      // A file that does not fit in what is left adds nothing, rather than
      // a part of it cut anywhere.
      if (graph_.imports.size() >= kMaxFiles ||
          static_cast<std::uint64_t>(info.st_size) > bytesLeft())
        return kNoFile;

      index = static_cast<std::uint32_t>(graph_.imports.size());
      seen_.push_back(id);
      graph_.imports.emplace_back();
      out_.setFile(index);
      imports = readLines(file.get(), static_cast<std::uint64_t>(info.st_size));
    }
    // The file is closed before its imports are read: a chain of imports
    // holds no more than one descriptor open.
    std::vector<std::uint32_t> children;
    children.reserve(imports.size());
    for (const std::string& import : imports) {
      const std::string target = importTarget(import, path, home_);
      children.push_back(target.empty() ? kNoFile : read(target));
    }
    graph_.imports[index] = std::move(children);
    return index;
  }

  void readRoot(const std::string& path) { graph_.rootImports.push_back(read(path)); }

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

  // Hands the lines of the file, `size` bytes when it was opened, to a
  // parser; returns its import paths.
  std::vector<std::string> readLines(int fd, std::uint64_t size) {
    RecipeFileParser parser(out_, kMaxLineBytes);
    LineSplitter splitter(kMaxLineBytes, [&parser](std::string_view line, bool overLong) {
      // An over-long line cannot be any of the recognised forms.
      if (overLong) {
        parser.overLongLine();
      } else {
        parser.line(line);
      }
    });
    std::uint64_t got = 0;
    for (;;) {
      // A file that grows while it is read (or a file of /proc, whose size
      // says nothing) is read no further than the bound. The line it is cut
      // in was not read whole: it goes as an over-long line does. A file
      // that ends right at the bound was read whole at the size it had.
      const std::size_t room =
          static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunkBytes, bytesLeft()));
      if (room == 0) {
        if (got > size) splitter.cut();
        break;
      }
      const ssize_t chunk = ::read(fd, buffer_.get(), room);
      if (chunk < 0 && errno == EINTR) continue;
      if (chunk <= 0) break;  // end of file, or a read error: keep what came before
      got += static_cast<std::uint64_t>(chunk);
      bytesRead_ += static_cast<std::uint64_t>(chunk);
      splitter.feed(std::string_view(buffer_.get(), static_cast<std::size_t>(chunk)));
    }
    splitter.finish();
    return parser.imports();
  }

  CatalogueBuilder& out_;
  const std::string& home_;
  // One buffer for every file, left uninitialised: read() fills what is used.
  std::unique_ptr<char[]> buffer_;
  std::vector<FileId> seen_;
  ImportGraph graph_;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

namespace {

// With one file there is nothing to weigh: its last definition of a name
// counts, as it does without a precedence.
Catalogue finish(CatalogueBuilder& builder, const FileTreeReader& reader) {
  const ImportGraph& graph = reader.graph();
  if (graph.imports.size() <= 1) return std::move(builder).finish();
  return std::move(builder).finish(definitionPrecedence(graph));
}

}  // namespace

Catalogue loadCatalogue(const std::string& directory, const std::string& home) {
  CatalogueBuilder builder;
  FileTreeReader reader(builder, home);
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
  return finish(builder, reader);
}

Catalogue loadRootCatalogue(const std::string& rootFile, const std::string& home) {
  CatalogueBuilder builder;
  FileTreeReader reader(builder, home);
  reader.readRoot(rootFile);
  return finish(builder, reader);
}

Catalogue loadCatalogue(const RecipeSearch& search, const std::string& home) {
  if (const std::optional<std::string> root = findRootJustfile(search))
    return loadRootCatalogue(*root, home);
  return loadCatalogue(search.recipeDirectory, home);
}

Catalogue loadCatalogue() {
  return loadCatalogue(systemRecipeSearch());
}

}  // namespace catalogue
