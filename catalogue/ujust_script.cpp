#include "catalogue/ujust_script.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace catalogue {
namespace {

struct Word {
  std::string text;  // without its quotes and escapes
  // Holds `$` or a backtick outside single quotes: what the shell makes of
  // it is known only when it runs.
  bool expands = false;
};

// What ends a run of a word's plain characters outside quotes: a blank, a
// quote, an escape, an expansion or the end of a command. A "#" inside a word
// is part of it.
bool endsPlainRun(char c) {
  static constexpr std::array<bool, 256> kEnds = [] {
    std::array<bool, 256> table{};
    for (const char e : std::string_view(" \t\n;&|()<>\\'\"$`"))
      table[static_cast<unsigned char>(e)] = true;
    return table;
  }();
  return kEnds[static_cast<unsigned char>(c)];
}

// What ends a run inside double quotes: the closing quote, an escape, an
// expansion.
bool endsQuotedRun(char c) {
  return c == '"' || c == '\\' || c == '$' || c == '`';
}

// The script as simple commands, each a list of words. Only as much of the
// shell's syntax as tells words and commands apart: quotes, escapes, comments
// and the characters that end a command.
class CommandReader {
 public:
  explicit CommandReader(std::string_view script) : script_(script) {}

  // The next command's words; false at the end of the script.
  bool next(std::vector<Word>& words) {
    words.clear();
    while (at_ < script_.size()) {
      const char c = script_[at_];
      if (c == ' ' || c == '\t') {
        endWord(words);
        ++at_;
      } else if (c == '\n' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')' ||
                 c == '<' || c == '>') {
        // Redirections end the command's arguments too: what follows them is
        // no argument of the command.
        endWord(words);
        ++at_;
        if (!words.empty()) return true;
      } else if (c == '\\' && at_ + 1 < script_.size() && script_[at_ + 1] == '\n') {
        at_ += 2;  // the line goes on, as white space between words or inside one
      } else if (c == '#' && !inWord_) {
        at_ = std::min(script_.find('\n', at_), script_.size());
      } else {
        readWordPart();
      }
    }
    endWord(words);
    return !words.empty();
  }

 private:
  void endWord(std::vector<Word>& words) {
    if (inWord_) words.push_back(std::move(word_));
    word_ = Word{};
    inWord_ = false;
  }

  // One character of a word with what follows it up to the next character
  // that means something to the shell, or one quoted run. Taken in runs: the
  // script is read at every start.
  void readWordPart() {
    inWord_ = true;
    const char c = script_[at_++];
    if (c == '\\') {
      if (at_ < script_.size()) word_.text += script_[at_++];
      return;
    }
    if (c == '\'') {
      const std::size_t close = std::min(script_.find('\'', at_), script_.size());
      word_.text.append(script_.substr(at_, close - at_));
      at_ = std::min(close + 1, script_.size());
      return;
    }
    if (c == '"') {
      while (at_ < script_.size() && script_[at_] != '"') {
        const std::size_t start = at_;
        while (at_ < script_.size() && !endsQuotedRun(script_[at_])) ++at_;
        word_.text.append(script_.substr(start, at_ - start));
        if (at_ == script_.size() || script_[at_] == '"') break;
        char d = script_[at_++];
        if (d == '\\' && at_ < script_.size())
          d = script_[at_++];
        else if (d == '$' || d == '`')
          word_.expands = true;
        word_.text += d;
      }
      if (at_ < script_.size()) ++at_;
      return;
    }
    if (c == '$' || c == '`') word_.expands = true;
    word_.text += c;
    const std::size_t start = at_;
    while (at_ < script_.size() && !endsPlainRun(script_[at_])) ++at_;
    word_.text.append(script_.substr(start, at_ - start));
  }

  std::string_view script_;
  std::size_t at_ = 0;
  Word word_;
  bool inWord_ = false;
};

bool isVariableName(std::string_view name) {
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// Words that may stand before the command a line runs without being it.
bool isCommandPrefix(std::string_view word) {
  constexpr std::array<std::string_view, 13> kPrefixes = {
      "if", "then", "else", "elif",    "do",     "while", "until",
      "!",  "{",    "exec", "command", "export", "env"};
  for (const std::string_view prefix : kPrefixes)
    if (word == prefix) return true;
  return false;
}

bool isJust(std::string_view command) {
  const std::size_t slash = command.rfind('/');
  return command.substr(slash == std::string_view::npos ? 0 : slash + 1) == "just";
}

// A naming is taken as the root only when it is written out in full.
std::optional<std::string> usable(const Word& path) {
  if (path.expands || !path.text.starts_with('/')) return std::nullopt;
  return path.text;
}

constexpr std::string_view kEnvironmentName = "JUST_JUSTFILE";
constexpr std::string_view kLongOption = "--justfile";

// The naming in one command, when it has one: nullopt when it names nothing,
// a Word otherwise.
std::optional<Word> naming(const std::vector<Word>& words) {
  std::size_t at = 0;
  for (; at < words.size(); ++at) {
    const std::string_view word = words[at].text;
    const std::size_t eq = word.find('=');
    if (eq != std::string_view::npos && isVariableName(word.substr(0, eq))) {
      if (word.substr(0, eq) == kEnvironmentName)
        return Word{std::string(word.substr(eq + 1)), words[at].expands};
      continue;
    }
    if (!isCommandPrefix(word)) break;
  }
  if (at >= words.size() || !isJust(words[at].text)) return std::nullopt;
  for (++at; at < words.size(); ++at) {
    const std::string_view word = words[at].text;
    if (word == kLongOption || word == "-f") return at + 1 < words.size() ? words[at + 1] : Word{};
    if (word.starts_with(kLongOption) && word.size() > kLongOption.size() &&
        word[kLongOption.size()] == '=')
      return Word{std::string(word.substr(kLongOption.size() + 1)), words[at].expands};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> justfileNamedByScript(std::string_view script) {
  CommandReader reader(script);
  std::vector<Word> words;
  while (reader.next(words)) {
    if (const std::optional<Word> path = naming(words)) return usable(*path);
  }
  return std::nullopt;
}

}  // namespace catalogue
