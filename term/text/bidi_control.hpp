#pragma once
// The bidirectional formatting characters. On a terminal that lays text out
// by direction, an embedding, override or isolate left open in outside text
// reorders everything after it on the line (a recipe description could make
// the rest of a row read differently from what the bytes say), so they are
// shown as U+FFFD with the other controls. Header only: the catalogue uses it
// without linking the terminal library.

namespace term {

constexpr bool isBidiControl(char32_t cp) {
  return cp == 0x061C                        // ARABIC LETTER MARK
         || cp == 0x200E || cp == 0x200F     // LEFT-TO-RIGHT and RIGHT-TO-LEFT MARK
         || (cp >= 0x202A && cp <= 0x202E)   // embeddings, overrides, POP DIRECTIONAL FORMATTING
         || (cp >= 0x2066 && cp <= 0x2069);  // isolates, POP DIRECTIONAL ISOLATE
}

}  // namespace term
