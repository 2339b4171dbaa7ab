#pragma once
// The terminal a program under test draws on: libvterm keeps its screen, and
// whatever the program asks of the terminal (cursor position, device
// attributes) is answered the way a terminal answers, through `reply`.

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace ptybench {

class Screen {
 public:
  Screen(int cols, int rows, std::function<void(std::string_view)> reply);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void feed(std::string_view bytes);
  // The bytes a terminal sends for the Down arrow in the mode the program has
  // set (normal or application cursor keys), handed to `reply`.
  void pressDown();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // One row as UTF-8, trailing blanks removed.
  std::string row(int r) const;
  // Index of the first row that contains `text`, or -1.
  int findRow(std::string_view text) const;
  std::string text() const;

 private:
  static void onOutput(const char* bytes, size_t len, void* self);

  int cols_;
  int rows_;
  std::function<void(std::string_view)> reply_;
  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace ptybench
