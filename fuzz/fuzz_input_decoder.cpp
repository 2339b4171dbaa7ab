// Feeds arbitrary bytes to the input decoder in random chunkings and checks
// that where the reads come apart makes no difference.
//
// The first byte seeds the chunking. The rest is split at 0xFF bytes into
// bursts with a quiet spell after each (the decoder is flushed there, as the
// reader does after 50 ms without input); inside a burst the bytes are cut
// into reads of random lengths that come without a pause. Decoded that way
// the messages must equal those of each burst decoded in one piece, once
// neighbouring runs of typed text are joined (text that arrives in two reads
// is two messages by design). Every message must also be well formed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "term/runtime/input_decoder.hpp"
#include "term/text/utf8.hpp"

namespace {

bool isTypedText(const term::Msg& msg) {
  const auto* key = std::get_if<term::KeyMsg>(&msg);
  return key && !key->alt && !key->paste && !key->chars.empty() && key->text == key->chars;
}

void checkWellFormed(const term::Msg& msg) {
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

// Appends the messages, joining typed text onto typed text before it.
void collect(std::vector<term::Msg> msgs, std::vector<term::Msg>& out) {
  for (auto& m : msgs) {
    checkWellFormed(m);
    if (isTypedText(m) && !out.empty() && isTypedText(out.back())) {
      auto& last = std::get<term::KeyMsg>(out.back());
      const auto& more = std::get<term::KeyMsg>(m);
      last.chars += more.chars;
      last.text += more.text;
    } else {
      out.push_back(std::move(m));
    }
  }
}

bool same(const term::Msg& a, const term::Msg& b) {
  if (a.index() != b.index()) return false;
  if (const auto* ka = std::get_if<term::KeyMsg>(&a)) {
    const auto& kb = std::get<term::KeyMsg>(b);
    return ka->text == kb.text && ka->chars == kb.chars && ka->alt == kb.alt &&
           ka->paste == kb.paste;
  }
  if (const auto* ma = std::get_if<term::MouseMsg>(&a)) {
    const auto& mb = std::get<term::MouseMsg>(b);
    return ma->x == mb.x && ma->y == mb.y && ma->button == mb.button && ma->action == mb.action &&
           ma->shift == mb.shift && ma->alt == mb.alt && ma->ctrl == mb.ctrl;
  }
  return true;
}

// Read lengths from 1 to 16 bytes, sometimes much longer.
class Chunker {
 public:
  explicit Chunker(std::uint8_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::size_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return (state_ & 7) == 0 ? 1 + (state_ >> 8) % 512 : 1 + (state_ >> 8) % 16;
  }

 private:
  std::uint64_t state_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Chunker chunker(data[0]);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  term::InputDecoder whole, chunked;
  std::vector<term::Msg> expected, got;
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\xff');
    std::string_view burst = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);

    collect(whole.decode(burst), expected);
    collect(whole.flush(), expected);

    while (!burst.empty()) {
      const std::string_view read = burst.substr(0, chunker.next());
      burst.remove_prefix(read.size());
      collect(chunked.decode(read), got);
    }
    collect(chunked.flush(), got);
    if (whole.hasPending() || chunked.hasPending()) __builtin_trap();
  }

  if (expected.size() != got.size()) __builtin_trap();
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (!same(expected[i], got[i])) __builtin_trap();
  return 0;
}
