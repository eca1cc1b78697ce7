/*
 * Keeps the structure of a grid: its rows and columns, their sizes, the per-cell limits and
 * declarations, and the cursor with its selected block. A change of the row or column count has to
 * reach several stores that go by position: rows_, columns_, each row's extras, cell_entries_,
 * merges_ and formulas_. The methods that make such a change check their arguments first, update
 * those stores, shift the cursor where needed and finish in AfterStructureChange. That last call
 * takes a new revision, clamps the cursor, reduces the block to it and marks the column sums for
 * recomputing.
 */
#include "runtime/grid/grid_model.h"

#include <algorithm>

namespace rt::grid {
namespace {

// Inserts `count` default entries into a per-column vector at `at` (when it reaches that far).
template <typename T>
void InsertEntries(std::vector<T>& v, int at, int count) {
  // A vector that ends at or before `at` needs no change, since its absent entries already read as
  // the default. With 3 entries, at 3 does nothing, while at 1 with count 2 leaves 5.
  if (static_cast<int>(v.size()) > at) v.insert(v.begin() + at, count, T{});
}

template <typename T>
void EraseEntry(std::vector<T>& v, int at) {
  if (static_cast<int>(v.size()) > at) v.erase(v.begin() + at);
}

// Builds a second map because the keys of a map cannot be changed in place. Erasing column 2
// (delta -1) drops its picture and turns keys 1, 2, 4 into 1, 3; inserting 2 columns at 2 turns
// keys 1, 2 into 1, 4.
std::map<int, std::string> RekeyPictures(std::map<int, std::string> from, int at, int delta) {
  std::map<int, std::string> to;
  for (auto& [column, bytes] : from) {
    if (delta < 0 && column == at) continue;
    to.emplace(column >= at ? column + delta : column, std::move(bytes));
  }
  return to;
}

// With a count of 0 the minimum is -1, so an emptied grid loses its cursor without a case of its
// own. Index 7 with 5 rows gives 4.
int ClampCursor(int index, int count) { return index < 0 ? -1 : std::min(index, count - 1); }

// One counter serves all grids, so two structure changes never get the same number, whichever
// grids they happen in.
std::uint64_t NextRevision() {
  static std::uint64_t revision = 0;
  return ++revision;
}

}  // namespace

GridModel::GridModel() {
  SetColumnCount(2);
  SetRowCount(2);
}

// A move carries revision_ along with the contents, so a grid that is assigned another one reports
// that grid's revision although no structure method ran on it.
GridModel::GridModel(GridModel&&) noexcept = default;
GridModel& GridModel::operator=(GridModel&&) noexcept = default;
GridModel::~GridModel() = default;

Row GridModel::NewRow() const {
  Row row;
  row.height = look_.default_height;
  return row;
}

bool GridModel::SetRowCount(int count) {
  if (count < 0 || count > kMaxRows) return false;
  if (count < RowCount()) {
    rows_.resize(count);
    // Has to follow the resize, because InGrid tests each entry against the current row count.
    ClipCellEntries();
    merges_.Clip(count, ColumnCount());
    formulas_.Clip(count, ColumnCount());
  } else {
    // Rows are made one by one because Row owns its extras through a unique_ptr and cannot be
    // copied. An unchanged count also comes here, adds nothing and still gets a new revision.
    rows_.reserve(count);
    while (RowCount() < count) rows_.push_back(NewRow());
  }
  AfterStructureChange();
  return true;
}

bool GridModel::SetColumnCount(int count) {
  if (count < 0 || count > kMaxColumns) return false;
  if (count < ColumnCount()) {
    for (Row& row : rows_) {
      row.cells.Truncate(count);
      if (row.extras) {
        // Resized only when longer than the new count; a shorter vector would otherwise grow with
        // defaults it does not need.
        if (static_cast<int>(row.extras->formats.size()) > count) row.extras->formats.resize(count);
        if (static_cast<int>(row.extras->kinds.size()) > count) row.extras->kinds.resize(count);
        std::erase_if(row.extras->pictures, [&](const auto& p) { return p.first >= count; });
      }
    }
    columns_.resize(count);
    ClipCellEntries();
    merges_.Clip(RowCount(), count);
    formulas_.Clip(RowCount(), count);
  } else {
    Column column;
    column.width = look_.default_width;
    columns_.resize(count, column);
  }
  AfterStructureChange();
  return true;
}

bool GridModel::SetFixedRows(int count) {
  if (count < 0 || count > kMaxRows) return false;
  fixed_rows_ = count;
  return true;
}

bool GridModel::SetFixedColumns(int count) {
  if (count < 0 || count > kMaxColumns) return false;
  fixed_columns_ = count;
  return true;
}

bool GridModel::InsertRows(int at, int count) {
  if (at < 0 || at > RowCount() || count < 1 || RowCount() + count > kMaxRows) return false;
  std::vector<Row> fresh;
  fresh.reserve(count);
  for (int i = 0; i < count; ++i) fresh.push_back(NewRow());
  // `at` may equal the row count, which appends. The rows are moved in, as they cannot be copied.
  rows_.insert(rows_.begin() + at, std::make_move_iterator(fresh.begin()),
               std::make_move_iterator(fresh.end()));
  ShiftCellEntries(true, at, count);
  merges_.InsertRows(at, count);
  formulas_.InsertRows(at, count);
  // Done before AfterStructureChange, which builds the block from the cursor. A cursor on row 3
  // goes to 5 when 2 rows enter at 3; an unset cursor (-1) is below every valid `at`.
  if (cursor_row_ >= at) cursor_row_ += count;
  AfterStructureChange();
  return true;
}

bool GridModel::EraseRow(int row) {
  if (row < 0 || row >= RowCount()) return false;
  rows_.erase(rows_.begin() + row);
  ShiftCellEntries(true, row, -1);
  merges_.EraseRow(row);
  formulas_.EraseRow(row);
  // A cursor on the erased row keeps its index and so lands on the row that moved up. If that was
  // the last row, AfterStructureChange clamps it.
  if (cursor_row_ > row) --cursor_row_;
  AfterStructureChange();
  return true;
}

bool GridModel::InsertColumns(int at, int count) {
  if (at < 0 || at > ColumnCount() || count < 1 || ColumnCount() + count > kMaxColumns) return false;
  for (Row& row : rows_) {
    for (int i = 0; i < count; ++i) row.cells.InsertColumn(at);
    if (row.extras) {
      InsertEntries(row.extras->formats, at, count);
      InsertEntries(row.extras->kinds, at, count);
      row.extras->pictures = RekeyPictures(std::move(row.extras->pictures), at, count);
    }
  }
  Column column;
  column.width = look_.default_width;
  columns_.insert(columns_.begin() + at, count, column);
  ShiftCellEntries(false, at, count);
  merges_.InsertColumns(at, count);
  formulas_.InsertColumns(at, count);
  if (cursor_column_ >= at) cursor_column_ += count;
  AfterStructureChange();
  return true;
}

bool GridModel::EraseColumn(int column) {
  if (column < 0 || column >= ColumnCount()) return false;
  for (Row& row : rows_) {
    row.cells.EraseColumn(column);
    if (row.extras) {
      EraseEntry(row.extras->formats, column);
      EraseEntry(row.extras->kinds, column);
      row.extras->pictures = RekeyPictures(std::move(row.extras->pictures), column, -1);
    }
  }
  columns_.erase(columns_.begin() + column);
  ShiftCellEntries(false, column, -1);
  merges_.EraseColumn(column);
  formulas_.EraseColumn(column);
  if (cursor_column_ > column) --cursor_column_;
  AfterStructureChange();
  return true;
}

void GridModel::Clear() {
  for (Row& row : rows_) {
    row.cells.Clear();
    row.extras.reset();
  }
  merges_.Clear();
  // The format ids in the rows' extras refer to this table, so both are dropped together.
  formats_ = FormatTable();
  MarkAllSumsDirty();
}

// The pointer leads into cell_entries_ and must not be kept across inserts or deletes, which move
// the entries into a new map.
const CellEntry* GridModel::CellEntryAt(int row, int column) const {
  const auto found = cell_entries_.find({row, column});
  return found == cell_entries_.end() ? nullptr : &found->second;
}

bool GridModel::SetCellMaxLength(int row, int column, int bytes) {
  if (!InGrid(row, column) || bytes < 0) return false;
  // Creates the entry on first use. A limit of 0 is a real one; only the default of -1 defers to
  // the column.
  cell_entries_[{row, column}].max_length = bytes;
  return true;
}

bool GridModel::SetCellFieldBinding(int row, int column, FieldDeclaration binding) {
  if (!InGrid(row, column)) return false;
  cell_entries_[{row, column}].field_binding = std::move(binding);
  return true;
}

const FieldDeclaration& GridModel::EditDeclaration(int row, int column) const {
  const CellEntry* own = CellEntryAt(row, column);
  return own != nullptr && own->field_binding.Declared() ? own->field_binding
                                                         : ColumnAt(column).field_binding;
}

int GridModel::EditLimit(int row, int column) const {
  const CellEntry* own = CellEntryAt(row, column);
  return own != nullptr && own->max_length >= 0 ? own->max_length : ColumnAt(column).max_length;
}

void GridModel::ShiftCellEntries(bool rows, int at, int delta) {
  if (cell_entries_.empty()) return;
  std::map<std::pair<int, int>, CellEntry> shifted;
  for (auto& [cell, entry] : cell_entries_) {
    auto [row, column] = cell;
    // Refers to the local copy of the key, so one loop serves both directions. After an erase at
    // 2, an entry at 2 is gone and one at 5 sits at 4, so no two entries meet on one key.
    int& index = rows ? row : column;
    if (delta < 0 && index == at) continue;
    if (index >= at) index += delta;
    shifted.emplace(std::pair{row, column}, std::move(entry));
  }
  cell_entries_ = std::move(shifted);
}

void GridModel::ClipCellEntries() {
  std::erase_if(cell_entries_, [&](const auto& e) { return !InGrid(e.first.first, e.first.second); });
}

// Expects rows_ and columns_ in their final size. A selection of several cells does not survive:
// the block becomes the cursor's cell, or empty when either direction has nothing left.
void GridModel::AfterStructureChange() {
  revision_ = NextRevision();
  // The cursor stays on its index while that still exists, else on the new last row or column.
  if (cursor_row_ >= 0 || cursor_column_ >= 0) {
    cursor_row_ = ClampCursor(cursor_row_, RowCount());
    cursor_column_ = ClampCursor(cursor_column_, ColumnCount());
    if (cursor_row_ < 0 || cursor_column_ < 0) cursor_row_ = cursor_column_ = -1;
  }
  block_ =
      cursor_row_ < 0 ? GridBlock{} : GridBlock{cursor_row_, cursor_column_, cursor_row_, cursor_column_};
  MarkAllSumsDirty();
}

std::optional<CellRange> GridModel::ClipRange(int top, int left, int bottom, int right) const {
  if (top < 0 || left < 0 || top > bottom || left > right) return std::nullopt;
  if (top >= RowCount() || left >= ColumnCount()) return std::nullopt;
  // Only the far corner is cut back. In a grid of 10 rows and 4 columns, (8, 2) to (20, 9) becomes
  // (8, 2) to (9, 3).
  return CellRange{top, left, std::min(bottom, RowCount() - 1), std::min(right, ColumnCount() - 1)};
}

int GridModel::RowHeight(int row) const { return row >= 0 && row < RowCount() ? rows_[row].height : 0; }

bool GridModel::SetRowHeight(int row, int height) {
  if (row < 0 || row >= RowCount() || height < 0) return false;
  rows_[row].height = height;
  return true;
}

int GridModel::ColumnWidth(int column) const {
  return column >= 0 && column < ColumnCount() ? columns_[column].width : 0;
}

bool GridModel::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= ColumnCount() || width < 0) return false;
  columns_[column].width = width;
  return true;
}

bool GridModel::SetUniformRowHeight(int height) {
  if (height < 0) return false;
  // NewRow reads this, so rows added later match the ones resized here.
  look_.default_height = height;
  for (Row& row : rows_) row.height = height;
  return true;
}

bool GridModel::SetUniformColumnWidth(int width) {
  if (width < 0) return false;
  look_.default_width = width;
  for (Column& column : columns_) column.width = width;
  return true;
}

Column& GridModel::ColumnAt(int column) {
  if (column < 0 || column >= ColumnCount()) {
    // Reset on each such call, so that changes made through an earlier reference are not read
    // back.
    scratch_column_ = Column{};
    return scratch_column_;
  }
  return columns_[column];
}

const Column& GridModel::ColumnAt(int column) const {
  static const Column kNone;
  return column >= 0 && column < ColumnCount() ? columns_[column] : kNone;
}

bool GridModel::MoveCursor(int row, int column) {
  // Handled before the InGrid test, which would refuse the pair. A single -1 is still refused.
  if (row == -1 && column == -1) {
    cursor_row_ = cursor_column_ = -1;
    block_ = GridBlock{};
    return true;
  }
  if (!InGrid(row, column)) return false;
  if (const CellRange* merged = merges_.Find(row, column)) {
    row = merged->top;
    column = merged->left;
  }
  cursor_row_ = row;
  cursor_column_ = column;
  // The block is the one top-left cell even when the cursor stands on a merge, not the merge's
  // whole range.
  block_ = GridBlock{row, column, row, column};
  return true;
}

// Sets the cursor straight to the top-left cell, without the redirection to a merge's first cell
// that MoveCursor does.
bool GridModel::SelectBlock(const CellRange& range) {
  if (!InGrid(range.top, range.left) || !InGrid(range.bottom, range.right)) return false;
  cursor_row_ = range.top;
  cursor_column_ = range.left;
  block_ = GridBlock{range.top, range.left, range.bottom, range.right};
  return true;
}

void GridModel::SelectAll() {
  if (RowCount() == 0 || ColumnCount() == 0) return;
  SelectBlock(CellRange{0, 0, RowCount() - 1, ColumnCount() - 1});
}

// An estimate that goes by capacity rather than size, since reserved room takes memory too. Map
// nodes, merges, formulas and the format table are not counted.
std::size_t GridModel::HeapBytes() const {
  std::size_t bytes = rows_.capacity() * sizeof(Row) + columns_.capacity() * sizeof(Column);
  for (const Row& row : rows_) {
    bytes += row.cells.HeapBytes();
    if (row.extras) {
      bytes += sizeof(RowExtras) + row.extras->formats.capacity() * sizeof(std::uint32_t) +
               row.extras->kinds.capacity();
      for (const auto& [column, picture] : row.extras->pictures) bytes += picture.capacity();
    }
  }
  for (const auto& [cell, entry] : cell_entries_)
    bytes += sizeof(cell) + sizeof(entry) + entry.field_binding.fieldless.capacity() +
             entry.field_binding.fields.capacity() * sizeof(DeclaredField);
  return bytes;
}

}  // namespace rt::grid
