#pragma once

#include <string>
#include <string_view>

namespace catalogue {

// Title-cases a group name into a category name: the first cased letter of
// each word gets its title-case form, the other cased letters their lower-case
// form ("dev-tools" -> "Dev-Tools", "SYSTEM" -> "System"). Only simple
// (one-to-one) case mappings apply, with no language-specific rules; a capital
// sigma that ends a word becomes the final small sigma. Everything that is not
// a cased letter, invalid UTF-8 included, is copied byte for byte.
std::string titleCase(std::string_view text);

}  // namespace catalogue
