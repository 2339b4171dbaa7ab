// Outside text read into tokens: the tokens tile the text, none is empty, a
// text token holds nothing a terminal would act on, a colour token is one
// plain SGR sequence whose parameters read to an end, and the filter is the
// tokens with every other one replaced.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/shown_text_checks.hpp"
#include "term/text/outside_text.hpp"
#include "term/text/sgr_codes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view s(reinterpret_cast<const char*>(data), size);
  using Kind = term::OutsideToken::Kind;
  std::string filtered;
  std::size_t at = 0;
  term::OutsideTextReader reader(s);
  for (term::OutsideToken t; reader.next(t);) {
    if (t.bytes.empty() || t.bytes.data() != s.data() + at) std::abort();
    at += t.bytes.size();
    switch (t.kind) {
      case Kind::Text: {
        std::string plain;
        for (std::size_t i = 0; i < t.bytes.size(); ++i)
          if (!(t.bytes[i] == '\r' && i + 1 < t.bytes.size() && t.bytes[i + 1] == '\n'))
            plain += t.bytes[i];
        if (fuzz_checks::holdsControl(plain, {.tab = true, .lineFeed = true})) std::abort();
        filtered += t.bytes;
        break;
      }
      case Kind::Sgr: {
        if (fuzz_checks::sgrLength(t.bytes, 0) != t.bytes.size()) std::abort();
        if (t.bytes.size() > term::kMaxSgrBytes) std::abort();
        term::sgr::Reader codes(t.sgrParameters());
        std::size_t count = 0;
        for (term::sgr::Code c; codes.next(c);) {
          if (++count > t.bytes.size()) std::abort();
          if (c.code < 0 || c.code > 100000) std::abort();
        }
        filtered += t.bytes;
        break;
      }
      case Kind::Other:
        filtered += "\xEF\xBF\xBD";
        break;
    }
  }
  if (at != s.size()) std::abort();
  if (filtered != term::filterControls(s)) std::abort();
  return 0;
}
