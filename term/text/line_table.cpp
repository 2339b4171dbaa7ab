/*
 * Indexes the lines of one owned string by their start offsets and returns each as a view into it,
 * so a view must not outlive its table. Separators are reduced to single LFs first, because
 * indexed() scans for nothing else.
 */
#include "term/text/line_table.hpp"

#include <algorithm>
#include <limits>

namespace term {

LineTable LineTable::fromText(std::string text) {
  constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
  // Offsets are 32-bit, and a final LF records a start equal to the text's size, which must fit
  // too.
  if (text.size() > kMaxBytes) text.resize(kMaxBytes);
  // Drop the CR of every CR LF in place, so that each line ends right before
  // its LF.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
  return indexed(std::move(text));
}

LineTable LineTable::indexed(std::string text) {
  LineTable table;
  const std::string_view all(text);
  table.starts_.reserve(1 + static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')));
  table.starts_.push_back(0);
  for (std::size_t nl = all.find('\n'); nl != std::string_view::npos; nl = all.find('\n', nl + 1))
    table.starts_.push_back(static_cast<std::uint32_t>(nl + 1));
  // Moved only now, as the scan above reads through a view of it.
  table.text_ = std::move(text);
  return table;
}

LineTable LineTable::fromLines(const std::vector<std::string>& lines) {
  std::string text;
  // One LF between lines: its offset is what the index records.
  std::size_t bytes = 0;
  for (const auto& l : lines) bytes += l.size() + 1;
  text.reserve(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  // indexed("") would give one empty line, not none.
  if (lines.empty()) return LineTable();
  return indexed(std::move(text));
}

std::string_view LineTable::operator[](std::size_t i) const {
  const std::size_t start = starts_[i];
  const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] - 1 : text_.size();
  return std::string_view(text_).substr(start, end - start);
}

}  // namespace term
