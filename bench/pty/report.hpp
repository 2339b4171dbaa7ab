#pragma once
// The benchmark's results: a markdown table of median (min-max) over the
// repeats for each program, and the same per-repeat values as JSON.

#include <ostream>
#include <string>
#include <vector>

#include "bench/pty/measure.hpp"

namespace ptybench {

struct ProgramRuns {
  std::string name;
  std::vector<RunFigures> runs;
};

void writeTable(std::ostream& out, const std::vector<ProgramRuns>& results,
                const Settings& settings);
void writeJson(std::ostream& out, const std::vector<ProgramRuns>& results,
               const Settings& settings);

}  // namespace ptybench
