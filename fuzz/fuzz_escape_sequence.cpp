// The escape grammar on arbitrary bytes, at every offset: a sequence stays
// inside the text, a cut-off one reaches its end and a broken one does not, and
// what a complete or broken sequence is never depends on the bytes after it
// (so a walker that sees the text in pieces reads the same sequences). A
// shorter piece of a sequence is a sequence cut off, a control sequence ends
// where its parts say and a string's content lies within it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "term/text/escape_sequence.hpp"

namespace {

using term::escape::End;
using term::escape::Kind;
using term::escape::Sequence;

bool same(const Sequence& a, const Sequence& b) {
  return a.kind == b.kind && a.introducer == b.introducer && a.eightBit == b.eightBit &&
         a.length == b.length && a.end == b.end;
}

void check(std::string_view s, std::size_t i) {
  const Sequence seq = term::escape::sequenceAt(s, i);
  if ((seq.kind == Kind::None) != (seq.length == 0)) std::abort();
  if (seq.length > s.size() - i) std::abort();
  const bool reachesEnd = i + seq.length == s.size();
  if (seq.kind == Kind::None) return;
  if (seq.end == End::CutOff && !reachesEnd) std::abort();
  if (seq.end == End::Broken && reachesEnd) std::abort();
  if (seq.end != End::CutOff) {
    // Only the bytes it holds decide it, and when broken, the byte that broke it
    // (an ESC with the byte after it, which might have made ST).
    const std::size_t seen =
        seq.end == End::Broken ? std::min(s.size(), i + seq.length + 2) : i + seq.length;
    if (!same(term::escape::sequenceAt(s.substr(0, seen), i), seq)) std::abort();
  }
  const std::size_t introducer = seq.kind == Kind::Lone ? 1
                                 : s[i] == '\xc2'       ? 2
                                 : seq.eightBit         ? 1
                                                        : 2;
  // Any shorter piece that holds the introducer is a sequence still cut off,
  // unless the cut falls inside a UTF-8 character: its bytes alone are no
  // character any more, and a lone 0x9C among them is ST.
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  if (seq.length > introducer && !continuation(s[i + seq.length - 1])) {
    const std::size_t piece = i + seq.length - 1;
    const Sequence cut = term::escape::sequenceAt(s.substr(0, piece), i);
    if (cut.end != End::CutOff || cut.length != piece - i || cut.kind != seq.kind) std::abort();
  }
  if (seq.kind == Kind::String) {
    // The content lies inside the sequence, past its introducer.
    const std::string_view content = term::escape::stringContent(s, i, seq);
    if (content.data() < s.data() + i + introducer ||
        content.data() + content.size() > s.data() + i + seq.length)
      std::abort();
  }
  if (seq.kind == Kind::Csi) {
    const auto cs = term::escape::controlSequenceAt(s, i + introducer);
    if (cs.end != i + seq.length || cs.how != seq.end) std::abort();
    if (cs.parametersEnd > cs.intermediatesEnd || cs.intermediatesEnd > cs.end) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < s.size(); ++i) check(s, i);
  return 0;
}
