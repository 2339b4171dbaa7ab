#pragma once
// The three patterns that classify the lines of a recipe file. They are
// matched byte by byte (Latin-1): a stray byte that is not UTF-8 (an old
// Latin-1 comment) must not cut a capture short. On UTF-8 text the captures
// are the same. Each is compiled on first use.

#include <re2/re2.h>

namespace catalogue {

// `[group('name')]`: captures the name between the quotes.
const RE2& groupPattern();
// `# text`: captures what follows "#" and the white space after it.
const RE2& commentPattern();
// `name:` or `name: anything`: captures the name.
const RE2& headerPattern();

}  // namespace catalogue
