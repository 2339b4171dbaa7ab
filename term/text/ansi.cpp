#include "term/text/ansi.hpp"

#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace term {
namespace {

bool isSgr(std::string_view seq) {
  return seq.size() >= 3 && seq[0] == '\x1b' && seq[1] == '[' && seq.back() == 'm';
}

int number(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > 100000) return -1;
  }
  return n;
}

}  // namespace

std::vector<TextToken> tokenize(std::string_view text) {
  std::vector<TextToken> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b') {
      const std::size_t n = escapeSequenceLength(text, i);
      out.push_back({text.substr(i, n), true, 0, 0});
      i += n;
      continue;
    }
    const DecodedChar d = decodeUtf8(text, i);
    out.push_back({text.substr(i, d.len), false, d.cp, charWidth(d.cp)});
    i += d.len;
  }
  return out;
}

void appendRun(std::string& out, std::string_view codes, std::string_view text) {
  if (codes.empty()) {
    out += text;
    return;
  }
  out += "\x1b[";
  out += codes;
  out += 'm';
  out += text;
  out += "\x1b[0m";
}

bool isSgrReset(std::string_view seq) {
  return seq == "\x1b[m" || seq == "\x1b[0m";
}

void SgrTracker::feed(std::string_view seq) {
  if (!isSgr(seq)) return;
  const std::string_view params = seq.substr(2, seq.size() - 3);
  // Split at ';'; a parameter may carry ':' sub-parameters ("4:3", "38:5:1").
  std::vector<std::string_view> ps;
  for (std::size_t start = 0;;) {
    const auto semi = params.find(';', start);
    ps.push_back(params.substr(start, semi == std::string_view::npos ? semi : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  bool setsSomething = false;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const std::string_view p = ps[i];
    const auto colon = p.find(':');
    const int code = number(p.substr(0, colon));
    const std::string_view sub = colon == std::string_view::npos ? "" : p.substr(colon + 1);
    if (p.empty() || code == 0) {
      underline_ = reverse_ = background_ = false;
      active_.clear();
      setsSomething = false;
      continue;
    }
    setsSomething = true;
    if (code == 4) {
      underline_ = sub.empty() || number(sub.substr(0, sub.find(':'))) != 0;
    } else if (code == 24) {
      underline_ = false;
    } else if (code == 7) {
      reverse_ = true;
    } else if (code == 27) {
      reverse_ = false;
    } else if ((code >= 40 && code <= 48) || (code >= 100 && code <= 107)) {
      background_ = true;
    } else if (code == 49) {
      background_ = false;
    }
    // Extended colours take their arguments as further parameters: skip them
    // so that "38;5;4" is not read as underline.
    if ((code == 38 || code == 48 || code == 58) && colon == std::string_view::npos &&
        i + 1 < ps.size()) {
      const int kind = number(ps[i + 1]);
      if (kind == 5) {
        i += 2;
      } else if (kind == 2) {
        i += 4;
      } else {
        i += 1;
      }
    }
  }
  if (setsSomething) active_.emplace_back(seq);
}

std::string SgrTracker::reopen() const {
  std::string out;
  for (const auto& s : active_) out += s;
  return out;
}

}  // namespace term
