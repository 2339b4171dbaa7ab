#pragma once
// Where the parts of a frame land, as data: a pure function of the model (and
// the terminal size it holds). Update sizes the viewports from the panel
// heights and resolves clicks against the zones of the frame last drawn;
// nothing is marked in the frame's text and nothing is scanned out of it.
//
// Zones are in frame coordinates, counted from the top-left cell of the whole
// frame: when a frame is taller than the terminal (a footer that grew since
// the last resize) the terminal shows its last rows, and the zones then lie
// below the cells they cover, as they always have.

#include <cstdint>
#include <optional>

#include "browser/model.hpp"

namespace browser {

// A clickable area from its first cell to its last, both inclusive. For a
// text that spans several rows, the box between its first and last cell,
// which is empty (and contains nothing) when the last cell lies left of the
// first.
struct Zone {
  int startX = 0, startY = 0, endX = 0, endY = 0;

  bool contains(int x, int y) const {
    return startX <= endX && startY <= endY && startX <= x && x <= endX && startY <= y && y <= endY;
  }
  bool operator==(const Zone&) const = default;
};

// The rows the panels around the viewports take, as drawn from this model.
struct PanelRows {
  int header = 0;      // title, tab or search row(s), divider, help lines, divider
  int footer = 0;      // divider, the box with name and description, bottom edge
  int codeHeader = 0;  // the code panel's title
};
PanelRows panelRows(const model& m);

struct Layout {
  // A frame with panels: not the initializing text, not the too-small notice.
  bool panels = false;
  std::optional<Zone> leftTab, rightTab, textInput, mainViewport, backButton, codeViewport;
  // The list as drawn: its first frame row, and the entries [firstEntry,
  // endEntry) drawn from there on.
  int listTop = 0;
  int listX = 0;
  int firstEntry = 0;
  int endEntry = 0;
  // Where the panels stand: side by side, the shorter one is centred against
  // the taller (an odd extra row going above it) and the code panel starts
  // right of the browser panel's widest row.
  int browserTop = 0;
  int codeTop = 0;
  int codeX = 0;
  // The frame's size: its rows, and the cells of its widest row.
  int rows = 0;
  int cells = 0;
};

Layout layout(const model& m);

// The zone of entry j of the current list: from the first cell of its row
// text ("▶ " or two spaces, then the name) to its last, when drawn whole.
std::optional<Zone> recipeZone(const model& m, const Layout& l, std::int64_t j);

}  // namespace browser
