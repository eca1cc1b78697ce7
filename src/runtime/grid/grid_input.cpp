// The user's mouse, wheel and keys on the grid: the cursor and the block, sizing columns and rows
// in the fixed cells, header clicks, and the gestures that begin an edit. Input reaches these
// handlers after the control's window procedure (the form's shortcuts and key preview, the
// control's own key and mouse events) left it to the grid.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "runtime/controls/control_core.h"
#include "runtime/grid/grid_control.h"
#include "runtime/grid/grid_view.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::grid {
namespace {

// The grip reaches into the cells on both sides of a border, so the handlers below test borders
// before they ask which cell was hit.
constexpr int kBorderGrip = 3;  // pixels either side of a border that take a sizing drag

// A tick box shows in a logical cell, and in every body cell of a check-box column.
bool IsTickCell(GridModel& model, int row, int column) {
  const int value_kind = model.CellValueKind(row, column);
  // A picture wins over the column kind: a picture in a check-box column shows no tick box, and
  // neither a click nor Space ticks it.
  if (value_kind == kGridValuePicture) return false;
  const bool fixed = row < model.EffectiveFixedRows() || column < model.EffectiveFixedColumns();
  // A logical value shows its box even in a fixed cell, while the column kind counts only in the
  // body, so the header of a check-box column stays plain.
  return value_kind == kGridValueLogical || (!fixed && model.ColumnAt(column).kind == kGridColumnCheckBox);
}

}  // namespace

// Both side alignments leave margin + 1 pixels free, since QRect::right() is the last pixel inside
// the cell. For a cell with left 0, width 80 and margin 2, the box starts at 3 when aligned left,
// at 64 when aligned right (covering 64 to 76) and at 33 when centred.
QRect TickBoxRect(const QRect& cell, int alignment, int margin) {
  constexpr int kSize = 13;
  int x = cell.left() + (cell.width() - kSize) / 2;
  if (alignment == 1) x = cell.left() + margin + 1;
  if (alignment == 3) x = cell.right() - margin - kSize;
  return QRect(x, cell.top() + (cell.height() - kSize) / 2, kSize, kSize);
}

// Columns are sized only from the band of fixed rows; lower down, the same x is an ordinary cell.
// The index is meaningful only when the result is true.
bool GridView::ColumnBorderAt(QPoint point, int* column) const {
  const GridModel* model = Model();
  return model && point.y() < FixedHeight() && ColumnAxis(*model).BorderAt(point.x(), kBorderGrip, column);
}

bool GridView::RowBorderAt(QPoint point, int* row) const {
  const GridModel* model = Model();
  return model && point.x() < FixedWidth() && RowAxis(*model).BorderAt(point.y(), kBorderGrip, row);
}

bool GridView::InTickBox(int row, int column, QPoint point) const {
  GridModel* model = Model();
  if (!model || !model->InGrid(row, column) || !IsTickCell(*model, row, column)) return false;
  const QRect cell = CellRect(row, column);
  if (cell.isNull()) return false;
  // A negative margin means the cell has none of its own, and 2 is used. The clickable area is
  // then grown by 2 pixels on each side, so the 13-pixel box answers over 17 pixels.
  const int margin = model->FormatAt(row, column).margin;
  return TickBoxRect(cell, model->Alignment(row, column), margin < 0 ? 2 : margin)
      .adjusted(-2, -2, 2, 2)
      .contains(point);
}

// Finds the next cell in one direction without moving the cursor. The outputs are written only on
// success and the inputs are taken by value, so a caller may pass the same variables for both, as
// MoveByKey does.
bool GridView::Step(int row, int column, int dr, int dc, int* to_row, int* to_column) const {
  GridModel* model = Model();
  if (!model) return false;
  CellRange here{row, column, row, column};
  if (const CellRange* merged = model->Merges().Find(row, column)) here = *merged;
  // A step leaves from the edge of the merged range, not from the cell inside it: with rows 3 to 5
  // merged, going down from row 3 gives 6 and going up gives 2. The axis that does not move keeps
  // its coordinate.
  int r = dr > 0 ? here.bottom + 1 : (dr < 0 ? here.top - 1 : row);
  int c = dc > 0 ? here.right + 1 : (dc < 0 ? here.left - 1 : column);
  const int first_row = model->EffectiveFixedRows();
  const int first_column = model->EffectiveFixedColumns();
  // Hidden rows and columns are stepped over.
  while (r >= first_row && r < model->RowCount() && dr != 0 && model->RowHeight(r) == 0) r += dr;
  while (c >= first_column && c < model->ColumnCount() && dc != 0 && model->ColumnWidth(c) == 0) c += dc;
  // Reaching the fixed cells or the end of the grid, also when only hidden rows or columns were
  // left on the way, fails the step and leaves the caller where it was.
  if (r < first_row || r >= model->RowCount() || c < first_column || c >= model->ColumnCount()) return false;
  *to_row = r;
  *to_column = c;
  return true;
}

// Moves the cursor, or with extend spans a block from the anchor to the given cell. A plain move
// sets the anchor anew from where the model put the cursor, so a later extension starts there.
void GridView::UserMove(int row, int column, bool extend) {
  GridModel* model = Model();
  if (!model || !model->InGrid(row, column)) return;
  const int old_row = model->CursorRow();
  const int old_column = model->CursorColumn();
  const GridBlock old_block = model->Block();
  if (extend && anchor_row_ >= 0 && model->InGrid(anchor_row_, anchor_column_)) {
    model->SelectBlock(CellRange{std::min(anchor_row_, row), std::min(anchor_column_, column),
                                 std::max(anchor_row_, row), std::max(anchor_column_, column)});
  } else {
    model->MoveCursor(row, column);
    anchor_row_ = model->CursorRow();
    anchor_column_ = model->CursorColumn();
  }
  // The active cell is the moving end of the block. With the anchor at (2,2) and the active cell
  // at (5,4), Shift+Left goes on from (5,4) to (5,3), and the block becomes rows 2 to 5, columns 2
  // to 3.
  active_row_ = row;
  active_column_ = column;
  seen_cursor_row_ = model->CursorRow();
  seen_cursor_column_ = model->CursorColumn();
  EnsureVisible(row, column);
  viewport()->update();
  // Cursor and block are read before any event goes out, so both events report this move even if
  // the first handler changes the model.
  const int new_row = model->CursorRow();
  const int new_column = model->CursorColumn();
  const GridBlock new_block = model->Block();
  // A handler may destroy the view. The window handle is therefore copied to a local, and the
  // guarded pointer is tested before any member is touched again.
  const HWND hwnd = hwnd_;
  const QPointer<GridView> self(this);
  if (new_row != old_row || new_column != old_column) FireCell(kGridCursorMoved, new_row, new_column);
  if (!self || !IsWindow(hwnd) || detached_) return;
  if (!(new_block == old_block)) FireCell(kGridSelectionChanged, new_row, new_column);
}

void GridView::MoveByKey(int key, bool extend) {
  GridModel* model = Model();
  if (!model) return;
  const int first_row = model->EffectiveFixedRows();
  const int first_column = model->EffectiveFixedColumns();
  // An extension continues from the moving end of the block, a plain move from the cursor.
  int row = extend ? active_row_ : model->CursorRow();
  int column = extend ? active_column_ : model->CursorColumn();
  if (!model->InGrid(row, column)) {
    // No cursor yet: the first shown body cell.
    if (!Step(first_row - 1, first_column, 1, 0, &row, &column)) return;
    // The step above skipped hidden rows only, so a hidden first body column is passed here by
    // stepping right from just before it.
    if (model->ColumnWidth(column) == 0 && !Step(row, first_column - 1, 0, 1, &row, &column)) return;
    UserMove(row, column, false);
    return;
  }
  int to_row = row;
  int to_column = column;
  auto walk = [&](int dr, int dc, int steps) {
    // The walk ends at the first step that fails, so the count is only an upper limit: Page Down
    // near the bottom stops at the last row it can reach, and Home simply passes the column count.
    for (int i = 0; i < steps; ++i)
      if (!Step(to_row, to_column, dr, dc, &to_row, &to_column)) break;
  };
  const bool ctrl = controls::ShiftState() & kCtrlMask;
  // A page is one row less than fits below the fixed rows: 380 free pixels with rows of 20 give 19
  // - 1 = 18 steps. The inner limit prevents a division by zero, the outer one makes a very low
  // view still move one row.
  const int page =
      std::max(1, (viewport()->height() - FixedHeight()) / std::max(1, model->UniformRowHeight()) - 1);
  switch (key) {
    case Qt::Key_Left:
      walk(0, -1, 1);
      break;
    case Qt::Key_Right:
      walk(0, 1, 1);
      break;
    case Qt::Key_Up:
      walk(-1, 0, 1);
      break;
    case Qt::Key_Down:
      walk(1, 0, 1);
      break;
    case Qt::Key_PageUp:
      walk(-1, 0, page);
      break;
    case Qt::Key_PageDown:
      walk(1, 0, page);
      break;
    case Qt::Key_Home:
      walk(0, -1, model->ColumnCount());
      if (ctrl) walk(-1, 0, model->RowCount());
      break;
    case Qt::Key_End:
      walk(0, 1, model->ColumnCount());
      if (ctrl) walk(1, 0, model->RowCount());
      break;
    default:
      return;
  }
  // At an edge nothing moved, so UserMove is not called: no events go out and an existing block
  // stays selected.
  if (to_row != row || to_column != column) UserMove(to_row, to_column, extend);
}

void GridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointer<GridView> self(this);
  // The open edit is finished before the click is interpreted. Ending it can take the view away,
  // hence the test before going on.
  if (editor_) {
    EndEdit(true);
    if (!self || detached_) return;
  }
  GridModel* model = Model();
  if (!model) return;
  const QPoint point = event->position().toPoint();
  int index = -1;
  // Only the starting point and size are stored here. Each mouse move computes the new size from
  // them, so rounding or skipped moves do not add up.
  if (model->Look().resize_columns && ColumnBorderAt(point, &index)) {
    drag_ = Drag::kColumnWidth;
    drag_index_ = index;
    drag_origin_ = point.x();
    drag_start_size_ = model->ColumnWidth(index);
    return;
  }
  if (model->Look().resize_rows && RowBorderAt(point, &index)) {
    drag_ = Drag::kRowHeight;
    drag_index_ = index;
    drag_origin_ = point.y();
    drag_start_size_ = model->RowHeight(index);
    return;
  }
  int row = -1;
  int column = -1;
  if (!CellAt(point, &row, &column)) return;
  // A click on a fixed cell is only reported; it neither moves the cursor nor starts a selection.
  if (row < model->EffectiveFixedRows() || column < model->EffectiveFixedColumns()) {
    FireCell(kGridHeaderClicked, row, column);
    return;
  }
  // Must be read before UserMove, which makes the clicked cell current. Thus the first click on a
  // list, drop-down or date cell selects it, and a click on the cell already current opens its
  // editor.
  const bool was_current = row == model->CursorRow() && column == model->CursorColumn();
  const bool extend = (event->modifiers() & Qt::ShiftModifier) && model->Look().block_selection;
  UserMove(row, column, extend && anchor_row_ >= 0);
  // The events of the move may have replaced or removed the model, so it is fetched again.
  if (!self || detached_ || !(model = Model())) return;
  drag_ = model->Look().block_selection ? Drag::kSelect : Drag::kNone;
  if (InTickBox(row, column, point)) {
    // Selection dragging is switched off before the edit is requested, or a small movement with
    // the button still down would extend the block.
    drag_ = Drag::kNone;
    RequestEdit(EditStart::kTick);
    return;
  }
  const int kind = model->ColumnAt(column).kind;
  if (was_current && (kind == kGridColumnList || kind == kGridColumnDropDown || kind == kGridColumnDate)) {
    drag_ = Drag::kNone;
    RequestEdit(EditStart::kClick);
  }
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  GridModel* model = Model();
  if (!model) return;
  const QPoint point = event->position().toPoint();
  switch (drag_) {
    case Drag::kColumnWidth:
      // With a start width of 80 and the press at x 200, moving to 215 gives 95, and moving to 100
      // gives 0 instead of -20. Width 0 makes the column hidden to keyboard steps.
      model->SetColumnWidth(drag_index_, std::max(0, drag_start_size_ + point.x() - drag_origin_));
      UpdateScrollBars();
      viewport()->update();
      return;
    case Drag::kRowHeight:
      model->SetRowHeight(drag_index_, std::max(0, drag_start_size_ + point.y() - drag_origin_));
      UpdateScrollBars();
      viewport()->update();
      return;
    case Drag::kSelect: {
      int row = -1;
      int column = -1;
      // The button is checked again in case the release never reached the grid, and the cell must
      // differ from the active one, so events come per cell entered, not per pixel.
      if ((event->buttons() & Qt::LeftButton) && CellAt(point, &row, &column) &&
          row >= model->EffectiveFixedRows() && column >= model->EffectiveFixedColumns() &&
          (row != active_row_ || column != active_column_))
        UserMove(row, column, true);
      return;
    }
    case Drag::kNone:
      break;
  }
  int index = -1;
  if (model->Look().resize_columns && ColumnBorderAt(point, &index)) {
    viewport()->setCursor(Qt::SplitHCursor);
  } else if (model->Look().resize_rows && RowBorderAt(point, &index)) {
    viewport()->setCursor(Qt::SplitVCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void GridView::mouseReleaseEvent(QMouseEvent*) {
  const Drag drag = drag_;
  // The drag is cleared before any event is fired, so a handler that leads to further mouse input
  // does not find it still running.
  drag_ = Drag::kNone;
  GridModel* model = Model();
  if (!model || detached_) return;
  // The size followed the mouse all along; the event comes once, at release, and not at all if the
  // size ended where it began.
  if (drag == Drag::kColumnWidth && model->ColumnWidth(drag_index_) != drag_start_size_) {
    ControlEvent record;
    record.column = drag_index_;
    record.width = model->ColumnWidth(drag_index_);
    controls::Fire(hwnd_, GridEvent(kGridColumnResized), record);
  } else if (drag == Drag::kRowHeight && model->RowHeight(drag_index_) != drag_start_size_) {
    ControlEvent record;
    record.item = drag_index_;
    record.height = model->RowHeight(drag_index_);
    controls::Fire(hwnd_, GridEvent(kGridRowResized), record);
  }
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || detached_) return;
  const QPointer<GridView> self(this);
  const HWND hwnd = hwnd_;
  if (editor_) {
    EndEdit(true);
    if (!self || detached_) return;
  }
  const QPoint point = event->position().toPoint();
  int row = -1;
  int column = -1;
  // A double click outside the cells is still reported, with row and column -1.
  if (!CellAt(point, &row, &column)) row = column = -1;
  ControlEvent record;
  const QPoint client = ToClient(point);
  record.x = client.x();
  record.y = client.y();
  record.item = row;
  record.column = column;
  controls::Fire(hwnd, GridEvent(kGridDoubleClick), record);
  if (!self || !IsWindow(hwnd) || detached_) return;
  GridModel* model = Model();
  // The handler may have moved the cursor, and a fixed cell is never made current by clicking; in
  // both cases no edit begins. The test for a negative row is needed because a grid without a
  // cursor would otherwise match -1 with -1.
  if (!model || row != model->CursorRow() || column != model->CursorColumn() || row < 0) return;
  // Qt delivers the second press of a quick pair as a double click, so a tick box has to be
  // handled here as well as on a press.
  RequestEdit(InTickBox(row, column, point) ? EditStart::kTick : EditStart::kKeep);
}

// A wheel turn sent to the grid itself (not its viewport) is the grid's too.
bool GridView::event(QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void GridView::wheelEvent(QWheelEvent* event) {
  event->accept();
  const QPointer<GridView> self(this);
  const HWND hwnd = hwnd_;
  if (editor_) {
    EndEdit(true);
    if (!self || detached_) return;
  }
  const int delta = event->angleDelta().y();
  // Qt counts 120 for one wheel notch. 240 gives 2; a finer turn of 40 would divide to 0 and is
  // raised to 1, or -1 for the other direction.
  int notches = delta / 120;
  if (notches == 0 && delta != 0) notches = delta > 0 ? 1 : -1;
  GridModel* model = Model();
  for (int i = 0; i < std::abs(notches) && model; ++i) {
    ControlEvent record;
    record.value = notches > 0 ? 1 : -1;
    record.item = model->CursorRow();
    record.column = model->CursorColumn();
    controls::Fire(hwnd, GridEvent(kGridWheel), record);
    if (!self || !IsWindow(hwnd) || detached_) return;
    model = Model();
  }
  // A turn away from the user is positive and moves towards the top, three rows a notch: from top
  // row 10, two notches up ask for row 4.
  if (model) ScrollTo(top_row_ - notches * 3, left_column_);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  // Keys an editor leaves (Page Down in a line) are not the grid's while the edit runs.
  if (editor_) {
    event->ignore();
    return;
  }
  event->accept();
  const QPointer<GridView> self(this);
  const HWND hwnd = hwnd_;
  auto alive = [&] { return self && IsWindow(hwnd) && !detached_ && Model(); };
  ControlEvent key;
  key.key = static_cast<int>(win::VirtualKeyOf(event->key(), event->modifiers()));
  key.shift = controls::ShiftState();
  if (key.key != 0) {
    controls::Fire(hwnd, GridEvent(kGridKeyDown), key);
    // A handler swallows the key by setting it to 0 in the record, which ends all further handling
    // here.
    if (!alive() || key.key == 0) return;
  }
  GridModel* model = Model();
  const bool extend = (event->modifiers() & Qt::ShiftModifier) && model->Look().block_selection;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      MoveByKey(event->key(), extend);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (model->CursorRow() >= 0) FireCell(kGridRowChosen, model->CursorRow(), model->CursorColumn());
      return;
    case Qt::Key_F2:
      RequestEdit(EditStart::kKeep);
      return;
    case Qt::Key_Space:
      // Space on any other cell falls through and begins an edit as a typed character.
      if (model->InGrid(model->CursorRow(), model->CursorColumn()) &&
          IsTickCell(*model, model->CursorRow(), model->CursorColumn())) {
        RequestEdit(EditStart::kTick);
        return;
      }
      break;
    default:
      break;
  }
  const QString text = event->text();
  // Control characters and Ctrl or Alt combinations are no text for a cell; ignoring the event
  // lets Qt offer it to the parent.
  if (text.isEmpty() || text[0] < QChar(u' ') ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    event->ignore();
    return;
  }
  // Character events carry single GBK bytes, so "A" fires one and "中" two. A handler that zeroes
  // any of them stops the whole edit; any other change to the byte has no effect, since the edit
  // starts from the original text.
  for (unsigned char byte : Utf16ToGbk(text.toStdU16String())) {
    ControlEvent character;
    character.key = byte;
    controls::Fire(hwnd, GridEvent(kGridCharacter), character);
    if (!alive() || character.key == 0) return;
  }
  RequestEdit(EditStart::kTyped, text);
}

// Text from an input method (Chinese input) begins an edit as typed characters do; the window
// procedure has seen its characters already.
void GridView::inputMethodEvent(QInputMethodEvent* event) {
  event->accept();
  // While a composition is still in progress the commit string is empty, and no edit begins until
  // text is committed.
  if (!event->commitString().isEmpty()) RequestEdit(EditStart::kTyped, event->commitString());
}

}  // namespace rt::grid
