#pragma once
// Messages that reach a program's Update: decoded terminal input, window sizes,
// and whatever the program's own commands hand back.

#include <any>
#include <string>
#include <variant>

namespace term {

// One key press, or a run of printable characters that arrived in one read, or
// a bracketed paste.
struct KeyMsg {
  // The key's name as Update compares it: "up", "ctrl+c", "alt+backspace",
  // "q", "qq" (two letters in one read), "[pasted text]" for a paste.
  std::string text;
  // The characters the key carries (UTF-8): the typed run, the character typed
  // with Alt, or the pasted text. Empty for named keys such as "up" or "f1".
  std::string chars;
  bool alt = false;
  bool paste = false;
};

enum class MouseButton {
  None,
  Left,
  Middle,
  Right,
  WheelUp,
  WheelDown,
  WheelLeft,
  WheelRight,
  Backward,
  Forward,
  Button10,
  Button11,
};

enum class MouseAction { Press, Release, Motion };

struct MouseMsg {
  int x = 0;  // cell column, from 0
  int y = 0;  // cell row, from 0
  MouseButton button = MouseButton::None;
  MouseAction action = MouseAction::Press;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

struct WindowSizeMsg {
  int width = 0;
  int height = 0;
};

// A message of the program's own making (a timer tick, a command's result).
struct CustomMsg {
  std::any value;
};

using Msg = std::variant<KeyMsg, MouseMsg, WindowSizeMsg, CustomMsg>;

template <class T>
Msg makeMsg(T value) {
  return CustomMsg{std::any(std::move(value))};
}

// The payload of a custom message if it holds a T, else nullptr.
template <class T>
const T* customAs(const Msg& msg) {
  const auto* custom = std::get_if<CustomMsg>(&msg);
  return custom ? std::any_cast<T>(&custom->value) : nullptr;
}

}  // namespace term
