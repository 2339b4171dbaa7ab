#pragma once
// Questions the scenarios ask of the drawn screen, of the bytes written and of
// the machine.

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.hpp"

namespace e2e {

// First row of the recipe list.
inline constexpr int kFirstListRow = 8;

// The name on the row marked as highlighted, or "" when no row or several are.
std::string highlightedName(const Session& s);

// The names on the list rows from the top, without the highlight marker;
// stops at the first empty row.
std::vector<std::string> listNames(const Session& s);

// Every byte the program wrote decodes as UTF-8 without a C1 control; a
// stray byte in the C1 range would be one to an 8-bit terminal.
bool holdsC1Control(std::string_view bytes);

// Whether `program` is an executable file along PATH.
bool onPath(const std::string& program);

}  // namespace e2e
