/*
 * Parses one JSON text into a tree by recursive descent. JsonReader moves a cursor over a borrowed
 * view: document() reads one value through read(), which calls itself for nested values and
 * string() for keys and strings, then insists that nothing but white space is left. The resulting
 * JsonValue owns its data, but the text must outlive the reader. Syntax the reader turns down
 * throws std::runtime_error with the byte offset, so there is no partial result. A reader serves
 * for one document() call, as the cursor is not reset.
 */
#pragma once
// Just enough JSON to read `just --dump --dump-format json`: a value tree of
// objects, arrays, strings, numbers (kept as text), booleans and null.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

// `kind` says which of the other fields counts; the rest keep their defaults. Callers can thus
// read `text`, `items` or `members` unchecked and find them empty in a value of another kind.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a string's value, a number's digits
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // Null for a missing key, and also for a value that is no object, since its members are empty.
  const JsonValue* find(const std::string& key) const {
    const auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
  }
  bool isNull() const { return kind == Kind::Null; }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue value = read();
    skipSpace();
    if (at_ != text_.size()) fail("trailing text");
    return value;
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(at_));
  }
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Unlike take(), this skips no white space first: the word must start right at the cursor.
  bool takeWord(std::string_view word) {
    if (text_.substr(at_).starts_with(word)) {
      at_ += word.size();
      return true;
    }
    return false;
  }

  JsonValue read() {
    skipSpace();
    if (at_ >= text_.size()) fail("end of text");
    JsonValue value;
    const char c = text_[at_];
    if (c == '{') {
      value.kind = JsonValue::Kind::Object;
      ++at_;
      if (take('}')) return value;
      do {
        skipSpace();
        std::string key = string();
        if (!take(':')) fail("expected ':'");
        // A repeated key keeps its last value. After a comma another key must follow, so
        // `{"a":1,}` fails in string().
        value.members[std::move(key)] = read();
      } while (take(','));
      if (!take('}')) fail("expected '}'");
    } else if (c == '[') {
      value.kind = JsonValue::Kind::Array;
      ++at_;
      if (take(']')) return value;
      do value.items.push_back(read());
      while (take(','));
      if (!take(']')) fail("expected ']'");
    } else if (c == '"') {
      value.kind = JsonValue::Kind::String;
      value.text = string();
    } else if (takeWord("true") || takeWord("false")) {
      value.kind = JsonValue::Kind::Bool;
      // Both words end in 'e'; the letter before it tells them apart, 'u' in true and 's' in
      // false.
      value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
    } else if (takeWord("null")) {
    } else {
      // Whatever is left is tried as a number: a run of these characters is kept as it stands,
      // with its form unchecked. An empty run means the character starts no value.
      value.kind = JsonValue::Kind::Number;
      const std::size_t start = at_;
      while (at_ < text_.size() &&
             std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
        ++at_;
      if (at_ == start) fail("unexpected character");
      value.text = text_.substr(start, at_ - start);
    }
    return value;
  }

  std::uint32_t hex4() {
    if (at_ + 4 > text_.size()) fail("short \\u escape");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        fail("bad \\u escape");
    }
    return v;
  }

  static void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // U+00E9 comes here: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits, 0x29, give 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  std::string string() {
    if (at_ >= text_.size() || text_[at_] != '"') fail("expected a string");
    ++at_;
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      const char c = text_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) fail("cut escape");
      const char e = text_[at_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          std::uint32_t c1 = hex4();
          if (c1 >= 0xD800 && c1 < 0xDC00 && takeWord("\\u")) {
            const std::uint32_t c2 = hex4();
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          }
          appendUtf8(out, c1);
          break;
        }
        // Covers the escaped quote, backslash and slash, which stand for themselves.
        default:
          out += e;
      }
    }
    if (at_ >= text_.size()) fail("unterminated string");
    ++at_;
    return out;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace oracle
