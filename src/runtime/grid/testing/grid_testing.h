#pragma once
// Headless test driving of the grid control, beside the controls' helpers (controls_testing.h).
// Every action takes the path real input takes (win/testing: Qt's window-system input, the
// control's procedure, the grid's own handling), so the grid's events run as they do for a user.
// Cells are scrolled into view first, as a user would scroll to them. Qt-free, so tests of the
// system's own windows use it too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gdi/types.h"

namespace rt::test {

// Scrolls the cell into view and gives its rectangle (its merged range's) in the grid's client
// coordinates; false for a hidden cell or one outside the grid.
bool ShowGridCell(HWND grid, int row, int column, RECT* place);

// A click in the middle of a cell (a header cell too), a double click.
bool ClickGridCell(HWND grid, int row, int column);
bool DoubleClickGridCell(HWND grid, int row, int column);
// Clicks the cell, types the GBK text (its first character begins the edit) and presses Enter.
bool TypeIntoGridCell(HWND grid, int row, int column, std::string_view gbk);
// The same with UTF-8 text, which may hold characters GBK cannot.
bool TypeUtf8IntoGridCell(HWND grid, int row, int column, std::string_view utf8);
// Clicks the cell of a list or drop-down column twice (the second click on the current cell
// drops the list down), then chooses the item with the keys and Enter; false when no list
// dropped or the item is not in it.
bool ChooseGridListItem(HWND grid, int row, int column, int index);
// Clicks the cell's tick box.
bool TickGridCell(HWND grid, int row, int column);
// Moves the vertical scroll bar so that `row` comes first below the fixed rows (as dragging its
// thumb does), and reads where it is.
bool ScrollGridTo(HWND grid, int row);
int GridFirstShownRow(HWND grid);
// Whether the vertical (horizontal) scroll bar shows; the area the cells show in, in the grid's
// client coordinates (the control less its frame and shown scroll bars).
bool GridScrollBarShown(HWND grid, bool vertical);
RECT GridCellArea(HWND grid);
// Drags the right border of a column in the fixed rows until the column is `width` wide.
bool ResizeGridColumn(HWND grid, int column, int width);

// Whether an editor shows over a cell, and its text.
bool GridIsEditing(HWND grid);
std::string GridEditorText(HWND grid);

// What the grid draws, cell by cell (a merged range once, at its top-left cell), from a fresh
// paint of the grid as it stands.
struct DrawnGridCell {
  int row = -1;
  int column = -1;
  RECT place{};      // client coordinates
  std::string text;  // GBK, as shown (decimals, dates, prefixes applied)
  int tick = -1;     // -1 no tick box, 0 empty, 1 ticked
  bool picture = false;
  std::uint32_t back = 0;  // 0xBBGGRR
  std::uint32_t fore = 0;
};
std::vector<DrawnGridCell> DrawnGridCells(HWND grid);
// The drawn cell at (row, column); one with row -1 when it was not drawn.
DrawnGridCell DrawnGridCellAt(HWND grid, int row, int column);

// Paints the grid's view once into an off-screen image (benchmarks); false for a stale grid.
bool PaintGridOffscreen(HWND grid);

}  // namespace rt::test
