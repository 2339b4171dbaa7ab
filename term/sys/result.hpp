#pragma once
// How every step of the runtime that can fail says so: a Result holds the
// step's value or the Error that stopped it; a Status is a Result without a
// value. Both are [[nodiscard]], so no failure is dropped without a word. A
// failed system call says it with the system's text for its error number.

#include <concepts>
#include <string>
#include <utility>
#include <variant>

namespace term {

// A failure as a person reads it ("No such device or address").
struct Error {
  std::string text;
};

// The system's text for an error number ("No such file or directory"), safe
// to call beside other threads.
std::string errnoText(int err);

template <class T = std::monostate>
class [[nodiscard]] Result {
 public:
  // Success of a step that has no value to give.
  Result() requires std::same_as<T, std::monostate>
  = default;
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const Error& error() const { return std::get<1>(state_); }
  Error& error() { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

using Status = Result<>;

}  // namespace term
