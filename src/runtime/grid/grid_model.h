#pragma once
// The grid without a window: structure, cells and their typed values, formats, merges, column
// kinds, live formulas, cursor and block, look and print settings. The public grid calls are thin
// wrappers over this class; the view (when a grid has a window) draws from it.
//
// Live formulas: a write into a cell that a row formula reads recomputes that row at once; column
// sums follow every write into their rows and are brought up to date before any cell of their
// result row is read (so filling a summed column costs no more than filling any other column).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid/cell_format.h"
#include "runtime/grid/cell_range.h"
#include "runtime/grid/cell_row.h"
#include "runtime/grid/column_values.h"
#include "runtime/grid/formula_set.h"
#include "runtime/grid/grid_rows.h"
#include "runtime/grid/grid_types.h"
#include "runtime/grid/merge_set.h"

namespace rt::grid {

// Limits that keep a damaged file or a wild count from taking all memory.
inline constexpr int kMaxRows = 2'000'000;
inline constexpr int kMaxColumns = 4'096;
inline constexpr int kMaxFontSize = 1'000;
inline constexpr int kMaxMargin = 1'000;
// The display scale the view draws at when a smaller one (0 included) is set.
inline constexpr int kMinDisplayScale = 10;
inline constexpr int kMaxDisplayScale = 1'000;

// Per-row cell data beyond the texts, made only for rows that have some.
struct RowExtras {
  std::vector<std::uint32_t> formats;   // format id per column (missing entries: 0)
  std::vector<std::uint8_t> kinds;      // value kind per column: 0 text, 5 logical, 6 picture
  std::map<int, std::string> pictures;  // picture bytes by column
};

// An entry of a per-column vector of RowExtras: entries past its end read as the default, and
// setting the default there does not grow it.
template <typename T>
T EntryAt(const std::vector<T>& v, int column) {
  return column < static_cast<int>(v.size()) ? v[column] : T{};
}

template <typename T>
void SetEntry(std::vector<T>& v, int column, T value) {
  if (column >= static_cast<int>(v.size())) {
    if (value == T{}) return;
    v.resize(column + 1);
  }
  v[column] = value;
}

// A cell's own edit limit and declaration, which beat its column's (a card grid whose every cell
// shows another field). Kept only for cells that have one.
struct CellEntry {
  int max_length = -1;             // GBK bytes; -1: the column's limit applies
  FieldDeclaration field_binding;  // none: the column's declaration applies
};

struct Row {
  CellRow cells;
  std::unique_ptr<RowExtras> extras;
  int height = 20;
};

struct GridLook {
  int line_style = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
  std::uint32_t line_colour = 0xC0C0C0;
  std::uint32_t back_colour = 0xFFFFFF;
  std::uint32_t text_colour = 0x000000;
  std::uint32_t highlight_colour = 0xFAE6D5;  // 点燃: the cursor row
  std::uint32_t header_colour = 0xF0F0F0;     // fixed rows and columns
  std::uint32_t selection_text_colour = 0x000000;
  std::string font_name = "宋体";
  int font_size = 9;
  bool editable = true;
  bool block_selection = true;
  bool resize_rows = true;
  bool resize_columns = true;
  int zebra = 0;  // 0 none, 1 by rows, 2 by columns
  std::uint32_t zebra_odd = 0xFFFFFF;
  std::uint32_t zebra_even = 0xFFFFFF;
  int default_width = 64;
  int default_height = 20;
  // Display scale in percent, kept as set (0 included); drawing never goes below kMinDisplayScale.
  int display_scale = 100;

  friend bool operator==(const GridLook&, const GridLook&) = default;
};

struct PrintSettings {
  std::string title;
  std::string title_font = "黑体";
  int title_size = 18;
  bool title_bold = false;
  int title_alignment = 2;  // 0 none, 1 left, 2 centre, 3 right
  // 1 left, 2 right, 3 top, 4 bottom, 5 header, 6 footer, 7 gap between title and table.
  std::array<int, 7> margins{80, 30, 80, 20, 60, 60, 30};
  std::map<int, std::int64_t> options;

  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

class GridModel {
 public:
  GridModel();
  GridModel(GridModel&&) noexcept;
  GridModel& operator=(GridModel&&) noexcept;
  ~GridModel();

  // Structure. Counts beyond the limits and indexes outside the grid are refused (false).
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int FixedRows() const { return fixed_rows_; }
  int FixedColumns() const { return fixed_columns_; }
  // Fixed counts are kept as set; views use them up to the row and column counts.
  int EffectiveFixedRows() const { return std::min(fixed_rows_, RowCount()); }
  int EffectiveFixedColumns() const { return std::min(fixed_columns_, ColumnCount()); }
  bool SetRowCount(int count);
  bool SetColumnCount(int count);
  bool SetFixedRows(int count);
  bool SetFixedColumns(int count);
  // Empty rows or columns enter before `at`; `at` equal to the count appends.
  bool InsertRows(int at, int count = 1);
  bool EraseRow(int row);
  bool InsertColumns(int at, int count = 1);
  bool EraseColumn(int column);
  // Empties every cell and drops merges and cell formats; structure, sizes, column kinds, look,
  // formulas and print settings stay.
  void Clear();

  bool InGrid(int row, int column) const {
    return row >= 0 && column >= 0 && row < RowCount() && column < ColumnCount();
  }
  // The part of a block inside the grid; none when a corner is negative, the block is reversed or
  // it lies wholly outside.
  std::optional<CellRange> ClipRange(int top, int left, int bottom, int right) const;

  // Sizes in pixels; 0 hides a row or column.
  int RowHeight(int row) const;
  bool SetRowHeight(int row, int height);
  int ColumnWidth(int column) const;
  bool SetColumnWidth(int column, int width);
  // The size new rows and columns get; setting it also resizes every existing one.
  int UniformRowHeight() const { return look_.default_height; }
  bool SetUniformRowHeight(int height);
  int UniformColumnWidth() const { return look_.default_width; }
  bool SetUniformColumnWidth(int width);

  // Cells. A merge-covered cell reads empty and takes no writes; logical cells read "真"/"假",
  // picture cells read empty.
  std::string CellText(int row, int column);
  int CellValueKind(int row, int column) const;  // 1, 5 or 6; 0 outside
  const std::string* CellPicture(int row, int column) const;
  bool SetCellText(int row, int column, std::string_view text);
  bool SetCellLogical(int row, int column, bool value);
  bool SetCellPicture(int row, int column, std::string_view bytes);
  // A block of gathered rows from first_row on, as its writes made one by one would leave them;
  // false when any write was refused.
  bool SetRows(int first_row, const GridRows& rows);
  // The text the cell shows in its column (number decimals, dates, currency prefix).
  std::string DisplayText(int row, int column);
  // A tick-box cell (logical value, or any value in a check-box column) shows ticked.
  bool IsTicked(int row, int column);

  // Formats.
  const CellFormat& FormatAt(int row, int column) const;
  bool ApplyFormat(const CellRange& range, const std::function<void(CellFormat&)>& change);
  // Borders: every cell of the range takes the edges `mask` gives it (print/border_mask.h), its
  // other edges going; a mask outside 0 … 63 is refused.
  bool SetBorders(const CellRange& range, int mask);
  // Whether a border runs between two rows drawn one above the other in a column (-1 or the row
  // count standing for the grid's outer side): the bottom edge of the upper cell or the top edge
  // of the lower one, never inside a merged range. Likewise between two columns drawn side by side.
  bool BorderBetweenRows(int upper, int lower, int column) const {
    return BorderBetween(upper, column, lower, column, kGridBorderBottom, kGridBorderTop);
  }
  bool BorderBetweenColumns(int row, int left, int right) const {
    return BorderBetween(row, left, row, right, kGridBorderRight, kGridBorderLeft);
  }
  bool HasBorders() const { return formats_.AnyBorders(); }
  // Merging clears the covered cells; a merge of one cell does nothing.
  bool Merge(const CellRange& range);
  bool Split(int row, int column);
  const MergeSet& Merges() const { return merges_; }
  // Effective values: the cell's own, else the grid's (back colour: zebra stripes, header colour).
  std::uint32_t TextColour(int row, int column) const;
  std::uint32_t BackColour(int row, int column) const;
  int Alignment(int row, int column) const;  // -1 outside the grid
  std::string FontName(int row, int column) const;
  int FontSize(int row, int column) const;
  bool IsReadOnly(int row, int column) const;

  // A row height or column width as the view lays it out at the display scale.
  int ScaledLength(int length) const {
    const int scale = look_.display_scale < kMinDisplayScale ? kMinDisplayScale : look_.display_scale;
    return scale == 100 ? length : static_cast<int>(static_cast<long long>(length) * scale / 100);
  }
  // The picture placement of a cell: its own mode, else its column's.
  int PictureModeAt(int row, int column) const;
  GridLook& Look() { return look_; }
  const GridLook& Look() const { return look_; }
  PrintSettings& Print() { return print_; }
  const PrintSettings& Print() const { return print_; }
  FormatTable& Formats() { return formats_; }
  const FormatTable& Formats() const { return formats_; }

  // Cells' own limits and declarations (CellEntry); the limit a cell's editor takes is the cell's
  // own, else its column's. Kept through Clear, moved with their cells by inserts and deletes.
  const CellEntry* CellEntryAt(int row, int column) const;
  bool SetCellMaxLength(int row, int column, int bytes);
  bool SetCellFieldBinding(int row, int column, FieldDeclaration binding);
  int EditLimit(int row, int column) const;
  // The declaration a cell's editor carries: the cell's own, else its column's.
  const FieldDeclaration& EditDeclaration(int row, int column) const;

  // Column kinds; outside the grid: a scratch column whose changes go nowhere.
  Column& ColumnAt(int column);
  const Column& ColumnAt(int column) const;
  std::vector<std::string>& List() { return list_; }
  const std::vector<std::string>& List() const { return list_; }

  // Formulas.
  bool SetColumnSum(int column, int first_row, int last_row, int result_row);
  bool RemoveColumnSum(int column);
  bool SetColumnFormula(int target, int left, FormulaOp op, int right);
  bool RemoveColumnFormula(int target);
  const FormulaSet& Formulas() const { return formulas_; }
  // Sums rows first … last of a column once and writes the total into a cell; the total.
  double SumIntoCell(int column, int first_row, int last_row, int row, int target_column);
  void Recalculate();
  // Brings pending column sums up to date (before saving, printing, drawing).
  void Settle();
  // The sides of merged blocks that insertions widened, drawn whole, become lines of their cells,
  // so a saved file (which knows no widening) draws them the same.
  void SettleWidenedSides();

  // Cursor and block. (-1, -1) clears the cursor; a cursor on a merge-covered cell goes to the
  // merge's top-left cell. Selecting a block puts the cursor on its top-left cell.
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  bool MoveCursor(int row, int column);
  GridBlock Block() const { return block_; }
  bool SelectBlock(const CellRange& range);
  void SelectAll();

  // Changes with every change of the rows or columns (counts, inserts, deletes) and is never the
  // same for two grids, so a view notices a grid replaced by a loaded file too.
  std::uint64_t StructureRevision() const { return revision_; }

  // Raw access for the file writer and the view.
  const Row& RowAt(int row) const { return rows_[row]; }
  std::string_view StoredText(int row, int column) const { return rows_[row].cells.Text(column); }
  // Builds a row straight from packed texts (file loading); no formulas run.
  void AssignRow(int row, std::string_view packed, const std::uint32_t* ends, int columns);
  RowExtras& ExtrasOf(int row);
  std::size_t HeapBytes() const;

 private:
  // Cell a's edge `edge_a` or cell b's `edge_b`, the two cells drawn side by side.
  bool BorderBetween(int row_a, int column_a, int row_b, int column_b, int edge_a, int edge_b) const;
  // The cell's edge as drawn: its own, or for a merged block that an insertion widened, the side's
  // when any cell along it carries it.
  bool DrawnEdge(int row, int column, int edge) const;
  bool SideCarried(const CellRange& block, int edge) const;
  // The text a cell reads as, without bringing sums up to date first.
  std::string_view ReadableText(int row, int column) const;
  void StoreText(int row, int column, std::string_view text);
  void SetValueKind(int row, int column, int kind);
  void ClearCell(int row, int column);
  bool SetRowsCellByCell(int first_row, const GridRows& rows);
  void AfterWrite(int row, int column);
  void EvaluateRowFormulas(int row);
  std::string FormulaValue(int row, const RowFormula& formula);
  void MarkSummed(int row, int column);
  void MarkAllSumsDirty();
  double ColumnTotal(int column, int first_row, int last_row, int skip_row);
  void AfterStructureChange();
  Row NewRow() const;
  // Moves the cell entries at or past `at` along rows or columns by `delta`; a delta of -1 drops
  // those at `at` (its row or column erased).
  void ShiftCellEntries(bool rows, int at, int delta);
  void ClipCellEntries();

  std::vector<Row> rows_;
  std::vector<Column> columns_;
  int fixed_rows_ = 1;
  int fixed_columns_ = 1;
  FormatTable formats_;
  MergeSet merges_;
  FormulaSet formulas_;
  std::set<int> dirty_sums_;  // columns whose sum waits to be recomputed
  GridLook look_;
  PrintSettings print_;
  std::vector<std::string> list_;
  int cursor_row_ = -1;
  int cursor_column_ = -1;
  GridBlock block_;
  Column scratch_column_;
  std::map<std::pair<int, int>, CellEntry> cell_entries_;  // by (row, column)
  std::uint64_t revision_ = 0;
};

}  // namespace rt::grid
