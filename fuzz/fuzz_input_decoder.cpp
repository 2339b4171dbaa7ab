// Feeds arbitrary bytes to the input decoder, split into reads at 0xFF bytes
// so that pastes and sequences cross read boundaries.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "term/input_decoder.hpp"
#include "term/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  term::InputDecoder decoder;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\xff');
    const std::string_view read = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    for (const auto& msg : decoder.decode(read)) {
      // Every message's characters must be valid UTF-8.
      if (const auto* key = std::get_if<term::KeyMsg>(&msg)) {
        for (std::size_t i = 0; i < key->chars.size();) {
          const auto d = term::decodeUtf8(key->chars, i);
          if (!d.valid) __builtin_trap();
          i += d.len;
        }
      } else if (const auto* mouse = std::get_if<term::MouseMsg>(&msg)) {
        if (mouse->x < 0 || mouse->y < 0) __builtin_trap();
      }
    }
  }
  return 0;
}
