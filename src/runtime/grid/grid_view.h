#pragma once
// Run-time internal: the grid control's widget. It draws the grid straight from its model (only
// the cells in view, whatever the grid's size), turns the user's input into cursor moves, edits
// and the grid's events, and places one editor widget over the cell being edited. Qt allowed
// here, never in the system's own code.
//
// Rows scroll a whole row at a time: the vertical scroll bar counts the rows below the fixed
// ones, the horizontal one the columns right of the fixed ones, so finding what is in view costs
// the same at row 0 and at row 50,000. Fixed rows and columns stay where they are.
#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/controls/control.h"
#include "runtime/grid/cell_range.h"
#include "runtime/grid/grid_axis.h"
#include "runtime/grid/grid_model.h"

namespace rt::grid {

// What a paint drew in one cell (or merged range), for tests.
struct DrawnCell {
  int row = -1;
  int column = -1;
  QRect rect;        // viewport coordinates
  std::string text;  // GBK, as shown
  int tick = -1;     // -1 no tick box, 0 empty, 1 ticked
  bool picture = false;
  std::uint32_t back = 0;  // 0xBBGGRR
  std::uint32_t fore = 0;
};

class GridEditor;

class GridView : public QAbstractScrollArea {
 public:
  explicit GridView(GridHandle grid);
  ~GridView() override;

  // The window the widget was adopted as; events are raised on it.
  void Attach(HWND hwnd);
  HWND Window() const { return hwnd_; }
  GridHandle GridId() const { return grid_; }
  GridModel* Model() const;
  // The window is being destroyed: no more events, no edit to finish.
  void Detach();

  // ---- Layout (viewport coordinates) ----
  int TopRow() const { return top_row_; }
  int LeftColumn() const { return left_column_; }
  // Scrolls so that the row and column come first after the fixed ones (as far as they can).
  void ScrollTo(int top_row, int left_column);
  // A cell's rectangle when it is in view (its merged range's, for a merged cell), else null.
  QRect CellRect(int row, int column) const;
  // The cell under a point (the top-left cell of a merged range); false outside the cells.
  bool CellAt(QPoint point, int* row, int* column) const;
  void EnsureVisible(int row, int column);
  // The client coordinates of a viewport point (events carry client coordinates).
  QPoint ToClient(QPoint viewport_point) const;

  // Program changes (every grid call) show at the next loop turn.
  void ScheduleSync();
  void Sync();

  // ---- Editing (grid_edit.cpp) ----
  enum class EditStart { kKeep, kTyped, kClick, kTick };
  bool IsEditing() const { return editor_ != nullptr; }
  QWidget* EditorWidget() const;
  // The user asks to edit the cursor cell: raises 7, checks the switches, raises 1 and opens the
  // cell's editor (or toggles its tick box).
  void RequestEdit(EditStart start, const QString& typed = QString());
  // Ends the edit: writes the editor's text (after 8) when `commit`, then raises 2. True when the
  // text was written.
  bool EndEdit(bool commit);
  // A list editor's item was chosen (raises 13 and takes the item).
  void ListItemChosen(int index);

  // ---- Tests ----
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<DrawnCell>& Drawn() const { return drawn_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  friend class GridPainter;

  // Layout helpers (grid_view.cpp).
  GridAxis RowAxis(const GridModel& model) const;
  GridAxis ColumnAxis(const GridModel& model) const;
  int FixedRows() const;
  int FixedColumns() const;
  int FixedHeight() const;
  int FixedWidth() const;
  // A range's rectangle, walking the rows and columns between it and those in view, so callers
  // keep to ranges near the view.
  QRect RangeRect(const CellRange& range) const;
  void UpdateScrollBars();

  // Input helpers (grid_input.cpp).
  enum class Drag { kNone, kSelect, kColumnWidth, kRowHeight };
  // The column (row) whose right (bottom) border is under a point of the fixed rows (columns).
  bool ColumnBorderAt(QPoint point, int* column) const;
  bool RowBorderAt(QPoint point, int* row) const;
  // Moves the cursor as the user does: 0 when it moved, 5 when the block changed.
  void UserMove(int row, int column, bool extend);
  void MoveByKey(int key, bool extend);
  // The next shown body cell from a cell in a direction (hidden rows and columns skipped,
  // merged ranges stepped over); false at the edge.
  bool Step(int row, int column, int dr, int dc, int* to_row, int* to_column) const;
  bool InTickBox(int row, int column, QPoint point) const;
  void FireCell(int number, int row, int column);

  GridHandle grid_;
  HWND hwnd_ = 0;
  bool detached_ = false;
  int top_row_ = 0;  // first body row in view (a row index, at least the fixed rows)
  int left_column_ = 0;
  int shown_fixed_rows_ = 0;  // the fixed counts the scroll position was last counted from
  int shown_fixed_columns_ = 0;
  bool sync_pending_ = false;
  bool setting_scroll_bars_ = false;  // UpdateScrollBars is setting the bars' ranges and values
  std::uint64_t seen_revision_ = 0;
  int seen_cursor_row_ = -1;
  int seen_cursor_column_ = -1;

  Drag drag_ = Drag::kNone;
  int drag_index_ = -1;  // the column or row being sized
  int drag_origin_ = 0;  // pointer position where the drag began
  int drag_start_size_ = 0;
  int anchor_row_ = -1;  // the block's fixed corner while selecting
  int anchor_column_ = -1;
  int active_row_ = -1;  // its moving corner
  int active_column_ = -1;

  std::unique_ptr<GridEditor> editor_;
  int edit_row_ = -1;
  int edit_column_ = -1;
  std::uint64_t edit_revision_ = 0;
  bool ending_edit_ = false;

  bool recording_ = false;
  std::vector<DrawnCell> drawn_;
  std::map<std::tuple<std::string, int, int>, QFont> fonts_;
  std::unordered_map<std::size_t, QImage> pictures_;

  friend class GridEditor;
};

// Where a tick box sits in a cell, by the cell's alignment (1 left, 2 centre, 3 right).
QRect TickBoxRect(const QRect& cell, int alignment, int margin);

// The view of a grid control's window; null for any other window.
GridView* ViewOf(HWND hwnd);

}  // namespace rt::grid
