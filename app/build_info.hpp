#pragma once

namespace app {
// Set by the build (see scripts/build-info.cmake).
extern const char* const version;
extern const char* const commit;
extern const char* const date;
}  // namespace app
