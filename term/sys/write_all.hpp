#pragma once

#include <string_view>

#include "term/sys/result.hpp"

namespace term {

// Writes all of bytes to fd, going on after interruptions and partial writes,
// and waiting while a descriptor someone made non-blocking is full.
Status writeAll(int fd, std::string_view bytes);

}  // namespace term
