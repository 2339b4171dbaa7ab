#pragma once

#include <string>

namespace term {

// The system's text for an error number ("No such file or directory"), safe
// to call beside other threads.
std::string errnoText(int err);

}  // namespace term
