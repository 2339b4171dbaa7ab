#pragma once
// What the `ujust` script tells about the justfile it runs. The script is
// read, never run: only the plain forms images write are understood, and
// anything that would need the shell to work out (a variable, a command
// substitution, a relative path) names nothing.

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// The justfile that the script's text names, the first naming in it: an
// assignment `JUST_JUSTFILE=PATH` (also after `export`), or `--justfile PATH`,
// `--justfile=PATH` or `-f PATH` among the arguments of a command `just` (or
// `/any/path/just`). Quotes around the path are taken off. Nothing when the
// script names none, or when the first one it names is not an absolute path
// written out in full.
std::optional<std::string> justfileNamedByScript(std::string_view script);

}  // namespace catalogue
