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
    top_row_ = shown_fixed_rows_ = model->EffectiveFixedRows();
    left_column_ = shown_fixed_columns_ = model->EffectiveFixedColumns();
    seen_revision_ = model->StructureRevision();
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
  detached_ = true;
  editor_.reset();
  if (GridModel* model = Model()) SetChangeObserver(model, {});
}

GridModel* GridView::Model() const { return FindGrid(grid_); }

QPoint GridView::ToClient(QPoint viewport_point) const { return viewport_point + viewport()->pos(); }

// ---- Layout ------------------------------------------------------------------------------------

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
  int height = 0;
  for (int r = 0; model && r < model->EffectiveFixedRows(); ++r) height += model->RowHeight(r);
  return height;
}

int GridView::FixedWidth() const {
  const GridModel* model = Model();
  int width = 0;
  for (int c = 0; model && c < model->EffectiveFixedColumns(); ++c) width += model->ColumnWidth(c);
  return width;
}

int GridView::RowTop(int row) const {
  const GridModel* model = Model();
  if (!model) return 0;
  const int fixed = model->EffectiveFixedRows();
  int y = 0;
  if (row < fixed) {
    for (int r = 0; r < row; ++r) y += model->RowHeight(r);
    return y;
  }
  y = FixedHeight();
  if (row >= top_row_) {
    for (int r = top_row_; r < row; ++r) y += model->RowHeight(r);
  } else {
    for (int r = row; r < top_row_; ++r) y -= model->RowHeight(r);
  }
  return y;
}

int GridView::ColumnLeft(int column) const {
  const GridModel* model = Model();
  if (!model) return 0;
  const int fixed = model->EffectiveFixedColumns();
  int x = 0;
  if (column < fixed) {
    for (int c = 0; c < column; ++c) x += model->ColumnWidth(c);
    return x;
  }
  x = FixedWidth();
  if (column >= left_column_) {
    for (int c = left_column_; c < column; ++c) x += model->ColumnWidth(c);
  } else {
    for (int c = column; c < left_column_; ++c) x -= model->ColumnWidth(c);
  }
  return x;
}

QRect GridView::RangeRect(const CellRange& range) const {
  const GridModel* model = Model();
  if (!model) return QRect();
  int height = 0;
  for (int r = range.top; r <= range.bottom; ++r) height += model->RowHeight(r);
  int width = 0;
  for (int c = range.left; c <= range.right; ++c) width += model->ColumnWidth(c);
  return QRect(ColumnLeft(range.left), RowTop(range.top), width, height);
}

QRect GridView::CellRect(int row, int column) const {
  GridModel* model = Model();
  if (!model || !model->InGrid(row, column)) return QRect();
  CellRange range{row, column, row, column};
  if (const CellRange* merged = model->Merges().Find(row, column)) range = *merged;
  // Only rows and columns near the view are walked: a cell scrolled far off is simply not shown.
  const QSize size = viewport()->size();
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
  if (rect.isEmpty() || !rect.intersects(QRect(QPoint(0, 0), size))) return QRect();
  return rect;
}

bool GridView::CellAt(QPoint point, int* row, int* column) const {
  GridModel* model = Model();
  if (!model || point.x() < 0 || point.y() < 0) return false;
  const int fixed_rows = model->EffectiveFixedRows();
  const int fixed_columns = model->EffectiveFixedColumns();
  auto find = [](int target, int fixed, int first, int count, int limit, auto size_of) {
    int edge = 0;
    for (int i = 0; i < fixed; ++i) {
      edge += size_of(i);
      if (target < edge) return i;
    }
    for (int i = first; i < count && edge <= limit; ++i) {
      edge += size_of(i);
      if (target < edge) return i;
    }
    return -1;
  };
  const int r = find(point.y(), fixed_rows, top_row_, model->RowCount(), viewport()->height(),
                     [&](int i) { return model->RowHeight(i); });
  const int c = find(point.x(), fixed_columns, left_column_, model->ColumnCount(), viewport()->width(),
                     [&](int i) { return model->ColumnWidth(i); });
  if (r < 0 || c < 0) return false;
  *row = r;
  *column = c;
  if (const CellRange* merged = model->Merges().Find(r, c)) {
    *row = merged->top;
    *column = merged->left;
  }
  return true;
}

// The greatest first row that still fills the view with the rows after it.
int GridView::LastTopRow() const {
  const GridModel* model = Model();
  if (!model) return 0;
  const int fixed = model->EffectiveFixedRows();
  const int room = viewport()->height() - FixedHeight();
  int used = 0;
  int top = model->RowCount();
  while (top > fixed) {
    const int height = model->RowHeight(top - 1);
    if (used + height > room && used > 0) break;
    used += height;
    --top;
  }
  return std::max(top, fixed);
}

int GridView::LastLeftColumn() const {
  const GridModel* model = Model();
  if (!model) return 0;
  const int fixed = model->EffectiveFixedColumns();
  const int room = viewport()->width() - FixedWidth();
  int used = 0;
  int left = model->ColumnCount();
  while (left > fixed) {
    const int width = model->ColumnWidth(left - 1);
    if (used + width > room && used > 0) break;
    used += width;
    --left;
  }
  return std::max(left, fixed);
}

void GridView::UpdateScrollBars() {
  const int fixed_rows = FixedRows();
  const int fixed_columns = FixedColumns();
  // The scroll position counts from the fixed rows and columns, whose number may have changed.
  top_row_ += fixed_rows - shown_fixed_rows_;
  left_column_ += fixed_columns - shown_fixed_columns_;
  shown_fixed_rows_ = fixed_rows;
  shown_fixed_columns_ = fixed_columns;
  const int last_top = LastTopRow();
  const int last_left = LastLeftColumn();
  top_row_ = std::clamp(top_row_, fixed_rows, std::max(last_top, fixed_rows));
  left_column_ = std::clamp(left_column_, fixed_columns, std::max(last_left, fixed_columns));
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  const QSignalBlocker quiet_v(vertical);
  const QSignalBlocker quiet_h(horizontal);
  vertical->setRange(0, last_top - fixed_rows);
  vertical->setPageStep(std::max(1, viewport()->height() / 20));
  vertical->setValue(top_row_ - fixed_rows);
  horizontal->setRange(0, last_left - fixed_columns);
  horizontal->setPageStep(std::max(1, viewport()->width() / 64));
  horizontal->setValue(left_column_ - fixed_columns);
}

void GridView::ScrollTo(int top_row, int left_column) {
  top_row_ = top_row;
  left_column_ = left_column;
  UpdateScrollBars();
  if (editor_) editor_->Place();
  viewport()->update();
}

void GridView::scrollContentsBy(int, int) {
  // The scroll bars count rows and columns after the fixed ones.
  top_row_ = shown_fixed_rows_ + verticalScrollBar()->value();
  left_column_ = shown_fixed_columns_ + horizontalScrollBar()->value();
  if (editor_) editor_->Place();
  viewport()->update();
}

void GridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  if (editor_) editor_->Place();
}

void GridView::EnsureVisible(int row, int column) {
  GridModel* model = Model();
  if (!model || !model->InGrid(row, column)) return;
  int top = top_row_;
  int left = left_column_;
  const int room_v = viewport()->height() - FixedHeight();
  const int room_h = viewport()->width() - FixedWidth();
  if (row >= model->EffectiveFixedRows()) {
    if (row < top) {
      top = row;
    } else {
      // Move down until the row's bottom edge fits.
      int bottom = 0;
      for (int r = top; r <= row; ++r) bottom += model->RowHeight(r);
      while (top < row && bottom > room_v) bottom -= model->RowHeight(top++);
    }
  }
  if (column >= model->EffectiveFixedColumns()) {
    if (column < left) {
      left = column;
    } else {
      int right = 0;
      for (int c = left; c <= column; ++c) right += model->ColumnWidth(c);
      while (left < column && right > room_h) right -= model->ColumnWidth(left++);
    }
  }
  if (top != top_row_ || left != left_column_) ScrollTo(top, left);
}

// ---- Program changes ---------------------------------------------------------------------------

void GridView::ScheduleSync() {
  if (sync_pending_ || detached_) return;
  sync_pending_ = true;
  QTimer::singleShot(0, this, [this] { Sync(); });
  viewport()->update();
}

void GridView::Sync() {
  sync_pending_ = false;
  GridModel* model = Model();
  if (!model || detached_) return;
  UpdateScrollBars();
  // An edit whose cell the program moved or removed ends without writing.
  if (editor_ && (model->StructureRevision() != edit_revision_ || model->CursorRow() != edit_row_ ||
                  model->CursorColumn() != edit_column_)) {
    EndEdit(false);
    model = Model();
    if (!model || detached_) return;
  }
  if (model->CursorRow() != seen_cursor_row_ || model->CursorColumn() != seen_cursor_column_ ||
      model->StructureRevision() != seen_revision_) {
    seen_cursor_row_ = model->CursorRow();
    seen_cursor_column_ = model->CursorColumn();
    seen_revision_ = model->StructureRevision();
    EnsureVisible(seen_cursor_row_, seen_cursor_column_);
  }
  if (editor_) editor_->Place();
  viewport()->update();
}

GridView* ViewOf(HWND hwnd) {
  controls::ControlCore* core = controls::CoreOf(hwnd);
  if (!core || core->kind != controls::Kind::kComponent) return nullptr;
  return dynamic_cast<GridView*>(core->widget.data());
}

}  // namespace rt::grid
