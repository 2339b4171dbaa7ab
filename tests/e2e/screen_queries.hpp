#pragma once
// Questions the scenarios ask of the drawn screen and of the machine.

#include <string>

#include "tests/e2e/harness.hpp"

namespace e2e {

// First row of the recipe list.
inline constexpr int kFirstListRow = 8;

// The name on the row marked as highlighted, or "" when no row or several are.
std::string highlightedName(const Session& s);

// Whether `program` is an executable file along PATH.
bool onPath(const std::string& program);

}  // namespace e2e
