#pragma once
// The lines of a text kept as the text itself and the offset at which each
// line starts. Millions of short lines (a dry run that printed "y" four
// million times) cost four bytes each, not a string each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace term {

class LineTable {
 public:
  // No lines at all.
  LineTable() = default;

  // Split at LF; the CR of a CR LF pair belongs to no line. The empty text is
  // one empty line, and a text that ends in LF has an empty last line. A text
  // of 4 GiB or more keeps only its first 4 GiB.
  static LineTable fromText(std::string text);
  // Lines that hold no LF.
  static LineTable fromLines(const std::vector<std::string>& lines);

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](std::size_t i) const;

 private:
  // Records where the lines of `text` (split at LF) start.
  static LineTable indexed(std::string text);

  std::string text_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace term
