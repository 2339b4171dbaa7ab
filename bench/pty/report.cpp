/*
 * Writes the results of the runs twice, as a markdown table for reading and as JSON with each
 * run's own value. Both writers walk the list that figures() builds, so a row added there appears
 * in both. The table goes through cell, which condenses the runs with spread and applies the
 * scale; the JSON prints the measured values unscaled. Figures that were not measured stay visible
 * as "-" or null.
 */
#include "bench/pty/report.hpp"

#include <cstdio>
#include <optional>

#include "bench/pty/stats.hpp"

namespace ptybench {

namespace {

struct Figure {
  const char* key;  // in the JSON
  std::string label;
  // A pointer to the member of RunFigures, so that one loop can read any figure from any run.
  std::optional<double> RunFigures::*value;
  double scale;  // shown value = measured value * scale
  int decimals;
};

// Built per call because the labels quote the settings. The order here is the order of the table's
// rows and of the JSON keys. The memory figures are measured in KiB, as their keys say, and scaled
// by 1/1024 for the MiB labels: 5120 is shown as 5.00.
std::vector<Figure> figures(const Settings& s) {
  const std::string gap = std::to_string(s.keyGap.count());
  const std::string burst = std::to_string(s.burstGap.count());
  const std::string moves = std::to_string(s.measuredMoves);
  return {
      {"first_frame_ms", "spawn to first full frame (ms)", &RunFigures::firstFrameMs, 1, 1},
      {"first_frame_cpu_ms", "CPU time to first full frame (ms)", &RunFigures::firstFrameCpuMs, 1,
       2},
      {"key_spaced_ms", "key to first output byte, keys " + gap + " ms apart (ms, median)",
       &RunFigures::spacedKeyMs, 1, 2},
      {"key_burst_ms", "same, keys in a burst, one every " + burst + " ms (ms, median)",
       &RunFigures::burstKeyMs, 1, 2},
      {"bytes_per_move", "bytes written per highlight move (median of " + moves + ", scrolling)",
       &RunFigures::bytesPerMove, 1, 0},
      {"cpu_ms_per_move", "CPU per move (" + std::to_string(s.cpuMoves) + " moves, ms)",
       &RunFigures::cpuMsPerMove, 1, 3},
      {"peak_rss_kib", "peak RSS, VmHWM (MiB)", &RunFigures::peakRssKib, 1.0 / 1024, 2},
      {"private_dirty_kib",
       "private dirty after " + std::to_string(s.leadMoves) + " + " + moves + " moves (MiB)",
       &RunFigures::privateDirtyKib, 1.0 / 1024, 2},
  };
}

std::string number(double v, int decimals) {
  char text[64];
  // snprintf cuts off whatever does not fit, so a huge value loses digits but cannot overrun the
  // buffer.
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string cell(const ProgramRuns& program, const Figure& f) {
  std::vector<std::optional<double>> values;
  for (const RunFigures& run : program.runs) values.push_back(run.*f.value);
  // Runs without this figure are skipped; only when no run has it does the cell become "-".
  const auto s = spread(values);
  if (!s) return "-";
  // Decided by the runs made, not the values present: three runs of which one measured 5 still
  // show a range, "5.0 (5.0–5.0)" at one decimal.
  if (program.runs.size() == 1) return number(s->median * f.scale, f.decimals);
  return number(s->median * f.scale, f.decimals) + " (" + number(s->min * f.scale, f.decimals) +
         "–" + number(s->max * f.scale, f.decimals) + ")";
}

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      // The character follows its own backslash; both cases need just that.
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

void writeTable(std::ostream& out, const std::vector<ProgramRuns>& results,
                const Settings& settings) {
  out << "| figure |";
  for (const auto& p : results) out << ' ' << p.name << " |";
  out << "\n|---|";
  // One separator per program, after the one for the label column already written.
  for (std::size_t i = 0; i < results.size(); ++i) out << "---|";
  out << '\n';
  for (const Figure& f : figures(settings)) {
    out << "| " << f.label << " |";
    for (const auto& p : results) out << ' ' << cell(p, f) << " |";
    out << '\n';
  }
  // The table's last row ended its line, so the line feed before the first problem leaves the
  // blank line that closes the table in markdown. Runs are counted from 1 here.
  for (const auto& p : results) {
    for (std::size_t run = 0; run < p.runs.size(); ++run) {
      for (const std::string& problem : p.runs[run].problems) {
        out << "\n" << p.name << ", run " << run + 1 << ": " << problem;
      }
    }
  }
  out << '\n';
}

void writeJson(std::ostream& out, const std::vector<ProgramRuns>& results,
               const Settings& settings) {
  out << "{\n  \"terminal\": \"" << settings.cols << "x" << settings.rows << "\",\n"
      << "  \"programs\": {";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ProgramRuns& p = results[i];
    out << (i ? ",\n" : "\n") << "    " << jsonString(p.name) << ": {";
    for (const Figure& f : figures(settings)) {
      out << "\n      \"" << f.key << "\": [";
      for (std::size_t run = 0; run < p.runs.size(); ++run) {
        const auto& v = p.runs[run].*f.value;
        // null holds the place of a run without a value, so index n means the same run in every
        // figure's array.
        out << (run ? ", " : "") << (v ? number(*v, 4) : "null");
      }
      // The comma is valid after the last figure too, because "problems" follows.
      out << "],";
    }
    out << "\n      \"problems\": [";
    bool first = true;
    for (const auto& run : p.runs) {
      for (const std::string& problem : run.problems) {
        out << (first ? "" : ", ") << jsonString(problem);
        first = false;
      }
    }
    out << "]\n    }";
  }
  out << "\n  }\n}\n";
}

}  // namespace ptybench
