#pragma once

#include <cstdint>
#include <string_view>

namespace catalogue {

// One catalogue entry. Its texts are views into the text store of the
// catalogue it came from (Catalogue::text), which whoever holds the entry
// keeps alive.
struct recipe {
  std::string_view name;         // ASCII letters, digits, "_" and "-"
  std::string_view description;  // may be empty
  std::int64_t similarity = 0;   // 0 in the catalogue; the match rank in search results
  // Its public aliases in name order, each followed by one space ("" for
  // none): the other names `ujust` runs it by.
  std::string_view aliases = {};

  bool operator==(const recipe&) const = default;
};

}  // namespace catalogue
