#pragma once
// The grid control: a grid (grid.h and the headers beside it) shown in a window on a form, drawn
// from the grid itself (no widget per cell), edited by the user with the editors of its column
// kinds, raising events under the numbers the system binds. The control's window handle is the
// grid's handle for every grid call (GridSetCellText(表格.Handle(), …)); the grid goes with the
// window. Program changes show when the message loop turns; a cursor the program moves is
// scrolled into view.
//
// Events, bound with On(GridEvent(number), handler). Cell events carry the row in `item` and the
// column in `column` of the ControlEvent.
//   0  cursor moved by the user (click, keys); program moves raise nothing
//   1  a cell is about to be edited; `cancel` refuses the edit. Handlers may refill the grid's
//      list or change the column's kind: the editor is chosen after them
//   2  the edit ended: always after 1, also when it was cancelled (then `cancel` is true)
//   3  the user changed a column's width: `column`, `width`
//   4  the user changed a row's height: `item`, `height`
//   5  the selection (cursor or block) changed by the user
//   6  a fixed (header) cell was clicked: `item`, `column`
//   7  the user asks to edit a cell (typing, F2, double click, a click on a tick box or on the
//      current cell of a list column), raised before the grid's edit switch is looked at, so a
//      handler may switch editing on
//   8  the cell's text is about to change: `text` the new text; `cancel` keeps the old one
//      (`value` 1 when what was typed holds a character GBK cannot store: `text` has "?" there)
//   9  key down, not while editing: `key` (virtual key), `shift`; `key` = 0 keeps it from the grid
//   10 character, not while editing: `key` (one GBK byte); `key` = 0 keeps it from the grid
//   11 wheel: `value` +1 or -1 per notch (positive away from the user); the grid scrolls too
//   12 a row was chosen (Enter on the cursor's row while not editing): `item`
//   13 an item of the grid's list was chosen in a cell's list: `value` its index, `text` it
//   14 the editor shows: `x`, `y`, `width`, `height` the cell's rectangle (client coordinates)
//   -3 double click: `x`, `y` (client coordinates), the cell under them in `item` and `column`
//      (-1 outside the cells)
// An edit runs 7 → 1 → 14 → (13) → 8 → 2; a tick box 7 → 1 → 8 → 2.
#include <string_view>

#include "runtime/controls/control.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_types.h"

namespace rt {

inline constexpr int kGridCursorMoved = 0;
inline constexpr int kGridAboutToEdit = 1;
inline constexpr int kGridEditEnded = 2;
inline constexpr int kGridColumnResized = 3;
inline constexpr int kGridRowResized = 4;
inline constexpr int kGridSelectionChanged = 5;
inline constexpr int kGridHeaderClicked = 6;
inline constexpr int kGridEditRequested = 7;
inline constexpr int kGridTextChanging = 8;
inline constexpr int kGridKeyDown = 9;
inline constexpr int kGridCharacter = 10;
inline constexpr int kGridWheel = 11;
inline constexpr int kGridRowChosen = 12;
inline constexpr int kGridListItemChosen = 13;
inline constexpr int kGridEditStarted = 14;
inline constexpr int kGridDoubleClick = -3;

// The event a grid raises under `number`.
constexpr Event GridEvent(int number) {
  return static_cast<Event>(static_cast<int>(Event::kFirstComponentEvent) + 10 + number);
}

class GridControl : public Control {
 public:
  // A grid of 2 x 2 cells with one fixed row and one fixed column, as CreateGrid makes.
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  // The grid's handle for the grid calls (the window's handle; 0 once the window is gone).
  GridHandle Grid() const { return Exists() ? Handle() : 0; }
  // A column's limit and field declaration (GridSetColumnMaxLength, GridSetColumnFieldBinding).
  bool SetColumnMaxLength(int column, int bytes) const {
    return GridSetColumnMaxLength(Grid(), column, bytes);
  }
  bool SetColumnFieldBinding(int column, const FieldDeclaration& binding) const {
    return GridSetColumnFieldBinding(Grid(), column, binding);
  }
  // A cell's own limit and declaration (GridSetCellMaxLength, GridSetCellFieldBinding).
  bool SetCellMaxLength(int row, int column, int bytes) const {
    return GridSetCellMaxLength(Grid(), row, column, bytes);
  }
  bool SetCellFieldBinding(int row, int column, const FieldDeclaration& binding) const {
    return GridSetCellFieldBinding(Grid(), row, column, binding);
  }
  // Ends an edit in progress as Enter ends it (8, then 2). A command run from a tool button or a
  // hot key takes no focus from the editor, so it calls this before it reads the cells. False only
  // when the cell refused the typed text (its handler said why); true when it was written or no
  // edit was open.
  bool FinishEdit() const;
  // Ends an edit in progress as Esc ends it, its text dropped: for a window whose own box laid over
  // the cell writes the cell instead, so the editor left open under it never writes over that later.
  void DropEdit() const;
};

}  // namespace rt
