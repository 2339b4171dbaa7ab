#pragma once
// Text from outside made safe to show once, where it is read, and typed so:
// whatever holds a SafeText may put it into cells as it is, without filtering
// or expanding it again.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace term {

class SafeString;

// A view of text that may be put into cells as it is: valid UTF-8 without a
// control, an escape sequence, a bidirectional formatting character, a tab
// or a line end. Made only by cleanText (through a SafeString), from a
// literal of printable ASCII, or as a copy of another SafeText.
class SafeText {
 public:
  constexpr SafeText() = default;
  // Text written in the program, checked as it is compiled: printable ASCII.
  template <std::size_t N>
  consteval SafeText(const char (&literal)[N]) : text_(literal, N - 1) {
    for (char c : text_)
      if (c < 0x20 || c > 0x7E) throw "a SafeText literal holds printable ASCII only";
  }

  constexpr std::string_view text() const { return text_; }
  // Safe text is text: it is searched, compared and wrapped as such.
  constexpr operator std::string_view() const { return text_; }
  constexpr bool empty() const { return text_.empty(); }
  constexpr std::size_t size() const { return text_.size(); }

  // The part of this text that `within` views, cut inwards to whole
  // characters, so that a part is as safe as the whole; empty when `within`
  // is not a view into this text.
  SafeText part(std::string_view within) const;

  // The same bytes copied to `place`, which has room for size() of them and
  // outlives the copy.
  SafeText copiedTo(char* place) const;

  friend bool operator==(SafeText a, SafeText b) { return a.text_ == b.text_; }
  friend bool operator==(SafeText a, std::string_view b) { return a.text_ == b; }
  // A literal would convert both ways, to SafeText and to std::string_view.
  template <std::size_t N>
  friend bool operator==(SafeText a, const char (&b)[N]) {
    return a.text_ == std::string_view(b);
  }
  friend auto operator<=>(SafeText a, SafeText b) { return a.text_ <=> b.text_; }

 private:
  friend class SafeString;
  constexpr explicit SafeText(std::string_view text) : text_(text) {}
  std::string_view text_;
};

// Safe text that owns its bytes.
class SafeString {
 public:
  SafeString() = default;
  SafeText view() const { return SafeText(text_); }
  const std::string& text() const { return text_; }

 private:
  friend SafeString cleanText(std::string_view text);
  explicit SafeString(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// The one cleaning of text read from recipe files: controls and escape
// sequences as plainText replaces them, then as shownText makes text fit for
// cells (tabs as four spaces, what is no UTF-8 as U+FFFD).
SafeString cleanText(std::string_view text);

}  // namespace term
