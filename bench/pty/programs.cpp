/*
 * Describes each program under test as data: how it is started, which keys prepare it, and checks
 * that read the emulated screen to tell when it is drawn. measureOnce runs fullFrame after each
 * read and takes the arrival of the first read that satisfies it as the first frame's time, so a
 * check has to fail on a partly drawn screen. Some checks pick a name by screen row, so the names
 * must be in listing order and numerous enough to reach that row.
 */
#include "bench/pty/programs.hpp"

namespace ptybench {

namespace {

// Row `row` (negative: counted from the bottom) shows `text`.
bool rowShows(const Screen& screen, int row, const std::string& text) {
  // On 24 rows, -1 gives 24 + -1 = 23, the last row.
  const int r = row < 0 ? screen.rows() + row : row;
  return screen.row(r).find(text) != std::string::npos;
}

}  // namespace

Program browserProgram(const std::string& name, const std::filesystem::path& binary) {
  return {.name = name,
          .executable = binary.string(),
          .ourBuild = true,
          .fullFrameRule =
              "the footer names the first recipe and the panel's bottom edge is "
              "drawn on the last row",
          .fullFrame = [](const Screen& s, const std::vector<std::string>& names) {
            // The footer text and the last row may arrive in different reads, so both have to
            // hold. names must not be empty.
            return s.findRow("Selected: " + names.front()) >= 0 && !s.row(s.rows() - 1).empty();
          }};
}

Program codePanelProgram(const std::string& name, const std::filesystem::path& binary) {
  // The first full frame is recognised as for the plain browser; a non-empty keysBeforeMoves is
  // what makes measureOnce type it and wait for ready.
  Program p = browserProgram(name, binary);
  p.keysBeforeMoves = "c";
  p.readyRule = "after c, the code panel shows the first recipe's dry run";
  p.ready = [](const Screen& s, const std::vector<std::string>& names) {
    return s.findRow("dry run of " + names.front()) >= 0;
  };
  return p;
}

std::vector<Program> benchPrograms(const std::filesystem::path& browser) {
  std::vector<Program> programs;
  programs.push_back(browserProgram("ujust-tovrel", browser));
  // fzf lists bottom-up by default, where Down moves away from the list: the
  // reverse layout lists top-down like the others, so Down walks the list.
  programs.push_back({.name = "fzf",
                      .executable = "fzf",
                      .args = {"--layout=reverse"},
                      .namesOnStdin = true,
                      .fullFrameRule = "the counter reads 2000/2000 (all input read) and the last "
                                       "row shows the 22nd name",
                      .fullFrame = [](const Screen& s, const std::vector<std::string>& names) {
                        const std::string total = std::to_string(names.size());
                        // Two rows precede the list, so row r shows names[r - 2]: on 24 rows the
                        // last one, 23, shows names[21].
                        return s.findRow(total + "/" + total) >= 0 &&
                               rowShows(s, -1, names[static_cast<std::size_t>(s.rows() - 3)]);
                      }});
  programs.push_back({.name = "fzy",
                      .executable = "fzy",
                      .namesOnStdin = true,
                      .fullFrameRule = "the prompt on the first row and the 10th name (its "
                                       "default list height) on the 11th",
                      .fullFrame = [](const Screen& s, const std::vector<std::string>& names) {
                        // The list height is fixed, so this row does not depend on the screen's,
                        // but it needs 11 rows and 10 names.
                        return s.row(0).starts_with(">") && rowShows(s, 10, names[9]);
                      }});
  // peco keeps the last row for its status line.
  programs.push_back({.name = "peco",
                      .executable = "peco",
                      .namesOnStdin = true,
                      .fullFrameRule = "the prompt row counts all 2000 names and the row above "
                                       "the status line shows the 22nd name",
                      .fullFrame = [](const Screen& s, const std::vector<std::string>& names) {
                        // One row precedes the list, so row r shows names[r - 1]: on 24 rows, -2
                        // is row 22 and shows names[21].
                        return s.row(0).starts_with("QUERY>") &&
                               s.row(0).find("[" + std::to_string(names.size()) + " (") !=
                                   std::string::npos &&
                               rowShows(s, -2, names[static_cast<std::size_t>(s.rows() - 3)]);
                      }});
  return programs;
}

}  // namespace ptybench
