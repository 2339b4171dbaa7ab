// Compiled terminfo entries are read from wherever TERMINFO points: any bytes
// must give an answer without reading outside them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "term/runtime/terminfo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)term::entryHasAltScreen(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
