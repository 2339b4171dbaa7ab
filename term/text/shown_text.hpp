#pragma once
// Text from anywhere made ready to be put into cells: a tab becomes four
// spaces, controls and escape sequences other than colour show as U+FFFD, and
// CR LF becomes LF.

#include <string>
#include <string_view>

namespace term {

// What a tab is shown as, wherever it is shown.
inline constexpr std::string_view kTabSpaces = "    ";

// Appends `text` to `out` with each tab as kTabSpaces; `onTab` is called with
// the offset in `out` where each tab's spaces start.
template <class OnTab>
void appendExpandingTabs(std::string& out, std::string_view text, OnTab&& onTab) {
  for (std::size_t from = 0;;) {
    const std::size_t tab = text.find('\t', from);
    out.append(text.substr(from, tab == std::string_view::npos ? tab : tab - from));
    if (tab == std::string_view::npos) return;
    onTab(out.size());
    out += kTabSpaces;
    from = tab + 1;
  }
}

std::string shownText(std::string_view text);

// True when shownText would leave the text as it is because it holds only
// printable ASCII (then its cells are its bytes), which is the common case
// that needs no copy.
bool shownAsIs(std::string_view text);

}  // namespace term
