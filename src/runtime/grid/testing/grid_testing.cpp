/*
 * Drives a grid control from tests with mouse and key input and reports what it shows. Calls start
 * from a window handle, which is looked up again each time, and many first run pending events and
 * sync the view with its model. Cell actions scroll the cell into view, take its rectangle in the
 * grid's client coordinates and send input to a point computed from it. Typing and list choices
 * then check that an editor or list opened before pressing Enter. Reading back goes through the
 * live editor, the scroll bars or a recorded paint.
 */
#include "runtime/grid/testing/grid_testing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <functional>

#include "runtime/controls/control_core.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid_editor.h"
#include "runtime/grid/grid_view.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace rt::test {
namespace {

using grid::GridView;

// QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them: left
// 10 and width 20 give right() 29 and RECT.right 30.
RECT ToRect(const QRect& rect) { return RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// The view brought up to date with what the program changed.
GridView* ReadyView(HWND grid) {
  // Events run before the lookup, since a handler may change the grid or do away with its view;
  // callers must expect null.
  ProcessPendingEvents();
  GridView* view = grid::ViewOf(grid);
  if (view) view->Sync();
  return view;
}

QPoint Centre(const RECT& place) {
  return QPoint((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

}  // namespace

bool ShowGridCell(HWND grid, int row, int column, RECT* place) {
  GridView* view = ReadyView(grid);
  grid::GridModel* model = view ? view->Model() : nullptr;
  if (!model || !model->InGrid(row, column)) return false;
  view->EnsureVisible(row, column);
  // Asked for after the scroll, which can move the cell. The rectangle is relative to the
  // viewport, so the viewport's position is added to reach client coordinates.
  const QRect rect = view->CellRect(row, column);
  if (rect.isNull()) return false;
  *place = ToRect(rect.translated(view->viewport()->pos()));
  return true;
}

namespace {

bool ActOnCell(HWND grid, int row, int column, MouseAction action) {
  RECT place;
  if (!ShowGridCell(grid, row, column, &place)) return false;
  const QPoint at = Centre(place);
  Mouse(grid, action, at.x(), at.y());
  return true;
}

}  // namespace

bool ClickGridCell(HWND grid, int row, int column) {
  return ActOnCell(grid, row, column, MouseAction::kClick);
}

bool DoubleClickGridCell(HWND grid, int row, int column) {
  return ActOnCell(grid, row, column, MouseAction::kDoubleClick);
}

namespace {

bool TypeIntoCell(HWND grid, int row, int column, bool empty, const std::function<void()>& type) {
  GridView* view = ReadyView(grid);
  grid::GridModel* model = view ? view->Model() : nullptr;
  if (empty || !model) return false;
  // A click on the current cell of a list column would drop its list: the user just types.
  const bool current = model->CursorRow() == row && model->CursorColumn() == column;
  // ClickGridCell also scrolls the cell into view; a cell that is already current gets neither
  // click nor scroll.
  if (!current && !ClickGridCell(grid, row, column)) return false;
  type();
  // No editor means the grid did not begin an edit from the typed text, so Enter is not sent and
  // the caller gets false.
  if (!GridIsEditing(grid)) return false;
  KeyPress(grid, VK_RETURN);
  return true;
}

}  // namespace

bool TypeIntoGridCell(HWND grid, int row, int column, std::string_view gbk) {
  return TypeIntoCell(grid, row, column, gbk.empty(), [&] { Type(grid, gbk); });
}

bool TypeUtf8IntoGridCell(HWND grid, int row, int column, std::string_view utf8) {
  return TypeIntoCell(grid, row, column, utf8.empty(), [&] {
    // A cell that is already current is not clicked, so the focus is given here.
    rt::SetFocus(grid);
    TypeUtf8Text(grid, std::string(utf8));
  });
}

bool ChooseGridListItem(HWND grid, int row, int column, int index) {
  if (!ClickGridCell(grid, row, column)) return false;
  GridView* view = grid::ViewOf(grid);
  // The second click is sent only when the first opened no editor, as it may on a cell that was
  // already current.
  if (view && !view->IsEditing() && !ClickGridCell(grid, row, column)) return false;
  ProcessPendingEvents();
  if (!QApplication::activePopupWidget()) return false;
  // The view is looked up again because the events just run may have changed it.
  auto* combo = (view = grid::ViewOf(grid)) ? qobject_cast<QComboBox*>(view->EditorWidget()) : nullptr;
  if (!combo || index < 0 || index >= combo->count()) {
    // Closes the dropped list before reporting failure, so the popup does not catch the next
    // input.
    KeyPress(grid, VK_ESCAPE);
    return false;
  }
  // Home makes the count start from the first item whatever was selected: index 2 is Home, Down,
  // Down, Enter.
  KeyPress(grid, VK_HOME);
  for (int i = 0; i < index; ++i) KeyPress(grid, VK_DOWN);
  KeyPress(grid, VK_RETURN);
  ProcessPendingEvents();
  return true;
}

bool TickGridCell(HWND grid, int row, int column) {
  RECT place;
  if (!ShowGridCell(grid, row, column, &place)) return false;
  GridView* view = grid::ViewOf(grid);
  grid::GridModel* model = view->Model();
  const int margin = model->FormatAt(row, column).margin;
  const QRect cell(place.left, place.top, place.right - place.left, place.bottom - place.top);
  // A negative margin in the cell's format counts as 2 here. The cell rectangle is already in
  // client coordinates, so the box's centre can be clicked as it is.
  const QPoint at = grid::TickBoxRect(cell, model->Alignment(row, column), margin < 0 ? 2 : margin).center();
  Mouse(grid, MouseAction::kClick, at.x(), at.y());
  return true;
}

bool ScrollGridTo(HWND grid, int row) {
  GridView* view = ReadyView(grid);
  grid::GridModel* model = view ? view->Model() : nullptr;
  if (!model || row < model->EffectiveFixedRows() || row >= model->RowCount()) return false;
  // The bar counts rows from the first one below the fixed rows: with 2 fixed rows, row 7 is value
  // 5. Qt clamps the value to the bar's range, so true does not promise that the row came first;
  // GridFirstShownRow tells.
  view->verticalScrollBar()->setValue(row - model->EffectiveFixedRows());
  ProcessPendingEvents();
  return true;
}

int GridFirstShownRow(HWND grid) {
  GridView* view = ReadyView(grid);
  return view ? view->TopRow() : -1;
}

bool GridScrollBarShown(HWND grid, bool vertical) {
  GridView* view = ReadyView(grid);
  ProcessPendingEvents();  // the scroll area shows or hides its bars a step later
  if (!view) return false;
  // isVisibleTo asks whether the bar would show if the view did, so the answer holds for a window
  // that is not on screen.
  return (vertical ? view->verticalScrollBar() : view->horizontalScrollBar())->isVisibleTo(view);
}

RECT GridCellArea(HWND grid) {
  GridView* view = ReadyView(grid);
  ProcessPendingEvents();
  return view ? ToRect(view->viewport()->geometry()) : RECT{};
}

bool ResizeGridColumn(HWND grid, int column, int width) {
  GridView* view = ReadyView(grid);
  grid::GridModel* model = view ? view->Model() : nullptr;
  if (!model || model->EffectiveFixedRows() == 0 || model->ColumnWidth(column) == 0) return false;
  RECT place;
  if (!ShowGridCell(grid, 0, column, &place)) return false;
  // Stays within row 0 even when the header cell is merged over several rows and its rectangle is
  // taller.
  const int y = (place.top + std::min(place.bottom, place.top + model->RowHeight(0))) / 2;
  const int x = place.left + model->ColumnWidth(column);
  Mouse(grid, MouseAction::kPress, x, y);
  // The drag goes by way of a halfway point. With left 10, width 80 and a target of 120, it
  // presses at 90, moves to 110, then to 130 and releases there.
  Mouse(grid, MouseAction::kMove, x + (width - model->ColumnWidth(column)) / 2, y);
  Mouse(grid, MouseAction::kMove, place.left + width, y);
  Mouse(grid, MouseAction::kRelease, place.left + width, y);
  return true;
}

bool GridIsEditing(HWND grid) {
  GridView* view = grid::ViewOf(grid);
  return view && view->IsEditing();
}

std::string GridEditorText(HWND grid) {
  GridView* view = grid::ViewOf(grid);
  QWidget* editor = view ? view->EditorWidget() : nullptr;
  if (!editor) return std::string();
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return controls::FromQt(line->text());
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return controls::FromQt(combo->currentText());
  if (auto* date = qobject_cast<QDateEdit*>(editor)) return controls::FromQt(date->text());
  // An editor of another kind reads as empty text, the same as no editor; GridIsEditing tells the
  // two apart.
  return std::string();
}

std::vector<DrawnGridCell> DrawnGridCells(HWND grid) {
  std::vector<DrawnGridCell> cells;
  GridView* view = ReadyView(grid);
  if (!view) return cells;
  QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  // Recording is on only around this render, and the cells are read from Drawn() afterwards; the
  // image itself is thrown away.
  view->SetRecording(true);
  view->viewport()->render(&image);
  view->SetRecording(false);
  const QPoint offset = view->viewport()->pos();
  for (const grid::DrawnCell& drawn : view->Drawn()) {
    DrawnGridCell cell;
    cell.row = drawn.row;
    cell.column = drawn.column;
    cell.place = ToRect(drawn.rect.translated(offset));
    cell.text = drawn.text;
    cell.tick = drawn.tick;
    cell.picture = drawn.picture;
    cell.back = drawn.back;
    cell.fore = drawn.fore;
    cells.push_back(cell);
  }
  return cells;
}

DrawnGridCell DrawnGridCellAt(HWND grid, int row, int column) {
  // Each call repaints the whole grid, so a test looking at many cells does better to call
  // DrawnGridCells once.
  for (const DrawnGridCell& cell : DrawnGridCells(grid))
    if (cell.row == row && cell.column == column) return cell;
  return DrawnGridCell{};
}

bool PaintGridOffscreen(HWND grid) {
  GridView* view = grid::ViewOf(grid);
  if (!view) return false;
  // Kept between calls and replaced only when the viewport's size changes, so repeated paints do
  // not measure the allocation.
  static QImage image;
  if (image.size() != view->viewport()->size())
    image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  view->viewport()->render(&image);
  return true;
}

}  // namespace rt::test
