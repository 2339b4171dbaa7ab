/*
 * Answers the tests' questions from the screen, raw output bytes and PATH, keeping no state, so a
 * wait can repeat the screen queries while a frame is drawn.
 */
#include "tests/e2e/screen_queries.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace e2e {

std::string highlightedName(const Session& s) {
  std::string name;
  // Counting markers makes a half-drawn frame with two of them yield "", so a polling caller waits
  // on.
  int marked = 0;
  for (int r = kFirstListRow; r < s.rows(); ++r) {
    const std::string text = s.row(r);
    const auto at = text.find("▶ ");
    if (at == std::string::npos) continue;
    ++marked;
    name = text.substr(at + std::string_view("▶ ").size());
    name = name.substr(0, name.find(' '));
  }
  return marked == 1 ? name : "";
}

std::vector<std::string> listNames(const Session& s) {
  std::vector<std::string> names;
  // On 24 rows this reads rows 8 to 15, short of the footer's "Selected:" on row 17.
  for (int r = kFirstListRow; r < s.rows() - 8; ++r) {
    std::string text = s.row(r);
    // "│", then "▶ " or two spaces, then the name.
    const auto border = std::string_view("│").size();
    if (text.size() <= border) break;
    text = text.substr(border);
    if (text.rfind("▶ ", 0) == 0) {
      text = text.substr(std::string_view("▶ ").size());
    } else if (text.rfind("  ", 0) == 0) {
      text = text.substr(2);
    }
    // A blank row starts with a space here, so the cut leaves nothing and the list ends.
    text = text.substr(0, text.find(' '));
    if (text.empty() || text == "│") break;
    names.push_back(text);
  }
  return names;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::filesystem::path dir(std::string(rest.substr(0, colon)));
    if (::access((dir / program).c_str(), X_OK) == 0) return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}

bool holdsC1Control(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // Stepping by whole sequences skips continuation bytes: "│" is E2 94 82, whose 94 and 82 must
    // not count as controls.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && lead < 0xC2) return true;  // a stray continuation byte
    if (lead == 0xC2 && at + 1 < bytes.size() && static_cast<unsigned char>(bytes[at + 1]) < 0xA0) {
      return true;  // U+0080..U+009F
    }
    at += length;
  }
  return false;
}

}  // namespace e2e
