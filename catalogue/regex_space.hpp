#pragma once

namespace catalogue {

// White space as the line patterns' \s matches it (RE2: space, tab, LF, FF,
// CR), so that hand-written scans agree with the patterns.
inline bool isRegexSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace catalogue
