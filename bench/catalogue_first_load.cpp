// Loads the recipe directory given as the argument once, as the program does at
// start-up, and prints the minor page faults the load took. bench_catalogue
// runs it: a load in a process of its own writes only fresh pages.

#include <sys/resource.h>

#include <cstdio>

#include "catalogue/loader.hpp"

namespace {

long minorFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: catalogue_first_load DIRECTORY\n");
    return 2;
  }
  const long before = minorFaults();
  const catalogue::Catalogue cat = catalogue::loadCatalogue(argv[1]);
  const long faults = minorFaults() - before;
  // No recipes means the directory was not read: no figure is better than a
  // small wrong one.
  if (cat.allRecipes.empty()) return 1;
  std::printf("%ld\n", faults);
  return 0;
}
