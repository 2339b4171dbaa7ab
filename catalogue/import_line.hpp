#pragma once
// `import "path"` and `import? 'path'` lines: other recipe files that the
// file's recipes are read together with.

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// `line` is the trimmed text of a top-level line. The path of the file it
// imports, as written (absolute, or relative to the importing file's folder),
// when the line is an import: "import", an optional "?", a string literal,
// then nothing but an optional comment.
std::optional<std::string> importPath(std::string_view line);

}  // namespace catalogue
