// Feeds arbitrary bytes as the text of a `ujust` script and checks that what
// it names is an absolute path no longer than the script, read without
// anything run, and that the same text names the same file every time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/ujust_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> named = catalogue::justfileNamedByScript(script);
  if (named) {
    if (!named->starts_with('/') || named->size() > size) std::abort();
    if (catalogue::justfileNamedByScript(script) != named) std::abort();
  }
  return 0;
}
