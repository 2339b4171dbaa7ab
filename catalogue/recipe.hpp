#pragma once

#include <cstdint>
#include <string>

namespace catalogue {

// One catalogue entry.
struct recipe {
  std::string name;             // ASCII letters, digits, "_" and "-"
  std::string description;      // may be empty
  std::int64_t similarity = 0;  // 0 in the catalogue; the match rank in search results

  bool operator==(const recipe&) const = default;
};

}  // namespace catalogue
