#pragma once

namespace app {

// Opens "/dev/null" on each of descriptors 0, 1 and 2 that is closed. Called
// first thing: otherwise the next file opened (the loop's eventfd, a recipe
// file) would take the free number, and frames or a recipe's output would
// go into it.
void openClosedStandardDescriptors();

}  // namespace app
