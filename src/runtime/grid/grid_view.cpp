// The grid control's widget: where rows and columns are in view, scrolling, and bringing the
// view up to date after program changes.
#include "runtime/grid/grid_view.h"

#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "runtime/controls/control_core.h"
#include "runtime/grid/grid_editor.h"
#include "runtime/grid/grid_registry.h"

namespace rt::grid {

GridView::GridView(GridHandle grid) : grid_(grid) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setAttribute(Qt::WA_InputMethodEnabled);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);
  if (GridModel* model = Model()) {
    // The scroll position is an absolute row index, so the first body row is the start. Setting
    // the shown count to the same value makes the first UpdateScrollBars shift nothing.
    top_row_ = shown_fixed_rows_ = model->EffectiveFixedRows();
    left_column_ = shown_fixed_columns_ = model->EffectiveFixedColumns();
    seen_revision_ = model->StructureRevision();
    // The callback holds a bare pointer to this view, so Detach and the destructor both take it
    // back.
    SetChangeObserver(model, [this] { ScheduleSync(); });
  }
  UpdateScrollBars();
}

GridView::~GridView() {
  editor_.reset();
  if (GridModel* model = Model()) SetChangeObserver(model, {});
}

void GridView::Attach(HWND hwnd) { hwnd_ = hwnd; }

void GridView::Detach() {
  // Besides stopping new syncs, the flag makes a Sync already queued return without touching the
  // grid.
  detached_ = true;
  editor_.reset();
  if (GridModel* model = Model()) SetChangeObserver(model, {});
}

// Looked up by handle at each use, not kept: the grid can be removed while the widget lives on,
// and callers must test for null.
GridModel* GridView::Model() const { return FindGrid(grid_); }

QPoint GridView::ToClient(QPoint viewport_point) const { return viewport_point + viewport()->pos(); }

// ---- Layout ------------------------------------------------------------------------------------

GridAxis GridView::RowAxis(const GridModel& model) const {
  return GridAxis{model, true, top_row_, viewport()->height()};
}

GridAxis GridView::ColumnAxis(const GridModel& model) const {
  return GridAxis{model, false, left_column_, viewport()->width()};
}

int GridView::FixedRows() const {
  const GridModel* model = Model();
  return model ? model->EffectiveFixedRows() : 0;
}

int GridView::FixedColumns() const {
  const GridModel* model = Model();
  return model ? model->EffectiveFixedColumns() : 0;
}

int GridView::FixedHeight() const {
  const GridModel* model = Model();
  return model ? RowAxis(*model).FixedExtent() : 0;
}

int GridView::FixedWidth() const {
  const GridModel* model = Model();
  return model ? ColumnAxis(*model).FixedExtent() : 0;
}

QRect GridView::RangeRect(const CellRange& range) const {
  const GridModel* model = Model();
  if (!model) return QRect();
  const GridAxis rows = RowAxis(*model);
  const GridAxis columns = ColumnAxis(*model);
  return QRect(columns.Start(range.left), rows.Start(range.top), columns.Extent(range.left, range.right),
               rows.Extent(range.top, range.bottom));
}

QRect GridView::CellRect(int row, int column) const {
  GridModel* model = Model();
  if (!model || !model->InGrid(row, column)) return QRect();
  CellRange range{row, column, row, column};
  if (const CellRange* merged = model->Merges().Find(row, column)) range = *merged;
  // Only rows and columns near the view are walked: a cell scrolled far off is simply not shown.
  const QSize size = viewport()->size();
  // A cheap test on indexes before anything is measured. A range ending inside the fixed rows
  // passes; otherwise, with top_row_ 100 and a viewport 300 pixels high, a range starting at row
  // 401 is refused without walking the rows between.
  auto shown_rows = [&](int first, int last) {
    if (last < model->EffectiveFixedRows()) return true;
    return last >= top_row_ && first - top_row_ <= size.height();
  };
  auto shown_columns = [&](int first, int last) {
    if (last < model->EffectiveFixedColumns()) return true;
    return last >= left_column_ && first - left_column_ <= size.width();
  };
  if (!shown_rows(range.top, range.bottom) || !shown_columns(range.left, range.right)) return QRect();
  const QRect rect = RangeRect(range);
  // The index test is only rough, so the measured rectangle decides; it is empty when the range
  // has no width or height.
  if (rect.isEmpty() || !rect.intersects(QRect(QPoint(0, 0), size))) return QRect();
  return rect;
}

bool GridView::CellAt(QPoint point, int* row, int* column) const {
  GridModel* model = Model();
  if (!model) return false;
  const int r = RowAxis(*model).At(point.y());
  const int c = ColumnAxis(*model).At(point.x());
  if (r < 0 || c < 0) return false;
  *row = r;
  *column = c;
  if (const CellRange* merged = model->Merges().Find(r, c)) {
    *row = merged->top;
    *column = merged->left;
  }
  return true;
}

void GridView::UpdateScrollBars() {
  const GridModel* model = Model();
  if (!model) return;
  const int fixed_rows = model->EffectiveFixedRows();
  const int fixed_columns = model->EffectiveFixedColumns();
  // The scroll position counts from the fixed rows and columns, whose number may have changed.
  top_row_ += fixed_rows - shown_fixed_rows_;
  // Keeps the distance from the first body column: when the fixed columns go from 1 to 3, a left
  // column of 10 becomes 12 and the bar still stands at 9.
  left_column_ += fixed_columns - shown_fixed_columns_;
  shown_fixed_rows_ = fixed_rows;
  shown_fixed_columns_ = fixed_columns;
  const int last_top = RowAxis(*model).LastFirst();
  const int last_left = ColumnAxis(*model).LastFirst();
  // std::clamp needs a low bound no greater than the high one, so LastFirst must not fall below
  // the fixed count.
  top_row_ = std::clamp(top_row_, fixed_rows, last_top);
  left_column_ = std::clamp(left_column_, fixed_columns, last_left);
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  // The bars' signals stay on: the scroll area shows or hides a bar on its range change (with
  // them blocked the bars never showed, and rows past the view's bottom were cut off unseen).
  // Their value changes are ours, so the scroll they report is ignored meanwhile.
  const bool outer = setting_scroll_bars_;
  // Setting a range can show or hide a bar, which resizes the viewport and enters this method
  // again through resizeEvent. Restoring the saved value keeps the flag set until the outermost
  // call is done.
  setting_scroll_bars_ = true;
  vertical->setRange(0, last_top - fixed_rows);
  // One page step per 20 pixels of height, so 300 pixels give 15 rows; below 20 pixels the
  // division gives 0 and the step stays at 1.
  vertical->setPageStep(std::max(1, viewport()->height() / 20));
  vertical->setValue(top_row_ - fixed_rows);
  horizontal->setRange(0, last_left - fixed_columns);
  horizontal->setPageStep(std::max(1, viewport()->width() / 64));
  horizontal->setValue(left_column_ - fixed_columns);
  setting_scroll_bars_ = outer;
}

// Takes any position: UpdateScrollBars clamps it and moves the bars. The bars' own report is
// ignored during that call, so the editor and the repaint are handled here.
void GridView::ScrollTo(int top_row, int left_column) {
  top_row_ = top_row;
  left_column_ = left_column;
  UpdateScrollBars();
  if (editor_) editor_->Place();
  viewport()->update();
}

// Reads the position from the bars instead of the deltas passed in: with 2 fixed rows and a bar
// value of 5, row 7 comes first.
void GridView::scrollContentsBy(int, int) {
  if (setting_scroll_bars_) return;
  // The scroll bars count rows and columns after the fixed ones.
  top_row_ = shown_fixed_rows_ + verticalScrollBar()->value();
  left_column_ = shown_fixed_columns_ + horizontalScrollBar()->value();
  if (editor_) editor_->Place();
  viewport()->update();
}

void GridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new size changes how far the view can scroll, so the ranges and the position are worked out
  // again before the editor is placed.
  UpdateScrollBars();
  if (editor_) editor_->Place();
}

void GridView::EnsureVisible(int row, int column) {
  GridModel* model = Model();
  if (!model || !model->InGrid(row, column)) return;
  const int top = RowAxis(*model).FirstShowing(row);
  const int left = ColumnAxis(*model).FirstShowing(column);
  // Scrolls only when a position really changes, so a cell already in view costs no repaint.
  if (top != top_row_ || left != left_column_) ScrollTo(top, left);
}

// ---- Program changes ---------------------------------------------------------------------------

void GridView::ScheduleSync() {
  // However many changes arrive before the loop turns, one queued Sync serves them all.
  if (sync_pending_ || detached_) return;
  sync_pending_ = true;
  // Passing the view as context drops the queued call if the view is destroyed first.
  QTimer::singleShot(0, this, [this] { Sync(); });
  viewport()->update();
}

void GridView::Sync() {
  // Cleared before the work, so a change made during this sync can queue another.
  sync_pending_ = false;
  GridModel* model = Model();
  if (!model || detached_) return;
  UpdateScrollBars();
  // An edit whose cell the program moved or removed ends without writing.
  if (editor_ && (model->StructureRevision() != edit_revision_ || model->CursorRow() != edit_row_ ||
                  model->CursorColumn() != edit_column_)) {
    // Ending an edit raises an event, during which the program may remove the grid or its window;
    // the model is therefore looked up again and the earlier pointer dropped.
    EndEdit(false);
    model = Model();
    if (!model || detached_) return;
  }
  // Only a moved cursor or a changed structure brings the cursor into view. A plain text write
  // leaves the scroll position alone, so a user who has scrolled away isn't pulled back.
  if (model->CursorRow() != seen_cursor_row_ || model->CursorColumn() != seen_cursor_column_ ||
      model->StructureRevision() != seen_revision_) {
    seen_cursor_row_ = model->CursorRow();
    seen_cursor_column_ = model->CursorColumn();
    seen_revision_ = model->StructureRevision();
    EnsureVisible(seen_cursor_row_, seen_cursor_column_);
  }
  // Row or column sizes may have changed without any scrolling, so the editor is placed again in
  // every case.
  if (editor_) editor_->Place();
  viewport()->update();
}

GridView* ViewOf(HWND hwnd) {
  controls::ControlCore* core = controls::CoreOf(hwnd);
  if (!core || core->kind != controls::Kind::kComponent) return nullptr;
  // The cast gives null for a component whose widget is of another class, and also when there is
  // no widget.
  return dynamic_cast<GridView*>(core->widget.data());
}

}  // namespace rt::grid
