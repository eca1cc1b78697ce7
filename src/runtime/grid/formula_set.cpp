#include "runtime/grid/formula_set.h"

#include <algorithm>

#include "runtime/grid/cell_range.h"

namespace rt::grid {
namespace {

// Re-keys a column map after a column entered or left; `keep` may change or reject an entry.
template <typename T, typename Keep>
std::map<int, T> Rekeyed(const std::map<int, T>& from, int at, int delta, Keep keep) {
  std::map<int, T> to;
  for (const auto& [key, entry] : from) {
    if (delta < 0 && key == at) continue;
    T value = entry;
    if (keep(value)) to.emplace(key >= at ? key + delta : key, value);
  }
  return to;
}

void MoveColumnForInsert(int& column, int at, int count) {
  if (column >= at) column += count;
}

// False when the column itself leaves.
bool MoveColumnForErase(int& column, int at) {
  if (column == at) return false;
  if (column > at) --column;
  return true;
}

// Moves a sum after row `row` left; false when the sum lost its result row or all its rows.
bool KeepAfterRowErase(ColumnSum& sum, int row) {
  if (sum.result_row == row) return false;
  if (sum.result_row > row) --sum.result_row;
  if (sum.first_row > sum.last_row) {  // an empty span only moves
    if (row < sum.first_row) {
      --sum.first_row;
      --sum.last_row;
    }
    return true;
  }
  return ShiftSpanForErase(sum.first_row, sum.last_row, row);
}

// Cuts a sum to the first `rows` rows; false when it lost its result row or all its rows.
bool KeepWithinRows(ColumnSum& sum, int rows) {
  if (sum.result_row >= rows) return false;
  if (sum.first_row > sum.last_row) return true;
  if (sum.first_row >= rows) return false;
  sum.last_row = std::min(sum.last_row, rows - 1);
  return true;
}

}  // namespace

void FormulaSet::Clear() {
  sums_.clear();
  formulas_.clear();
}

bool FormulaSet::IsSumCell(int row, int column) const {
  auto it = sums_.find(column);
  return it != sums_.end() && it->second.result_row == row;
}

bool FormulaSet::IsOperand(int column) const {
  return std::any_of(formulas_.begin(), formulas_.end(),
                     [&](const auto& f) { return f.second.left == column || f.second.right == column; });
}

bool FormulaSet::IsSummed(int row, int column) const {
  auto it = sums_.find(column);
  return it != sums_.end() && row >= it->second.first_row && row <= it->second.last_row &&
         row != it->second.result_row;
}

bool FormulaSet::IsResultRow(int row) const {
  return std::any_of(sums_.begin(), sums_.end(), [&](const auto& s) { return s.second.result_row == row; });
}

void FormulaSet::InsertRows(int at, int count) {
  for (auto& [column, sum] : sums_) {
    ShiftSpanForInsert(sum.first_row, sum.last_row, at, count);
    if (sum.result_row >= at) sum.result_row += count;
  }
}

void FormulaSet::EraseRow(int row) {
  for (auto it = sums_.begin(); it != sums_.end();) {
    it = KeepAfterRowErase(it->second, row) ? std::next(it) : sums_.erase(it);
  }
}

void FormulaSet::InsertColumns(int at, int count) {
  sums_ = Rekeyed(sums_, at, count, [](const ColumnSum&) { return true; });
  formulas_ = Rekeyed(formulas_, at, count, [&](RowFormula& f) {
    MoveColumnForInsert(f.left, at, count);
    MoveColumnForInsert(f.right, at, count);
    return true;
  });
}

void FormulaSet::EraseColumn(int column) {
  sums_ = Rekeyed(sums_, column, -1, [](const ColumnSum&) { return true; });
  formulas_ = Rekeyed(formulas_, column, -1, [&](RowFormula& f) {
    return MoveColumnForErase(f.left, column) && MoveColumnForErase(f.right, column);
  });
}

void FormulaSet::Clip(int rows, int columns) {
  for (auto it = sums_.begin(); it != sums_.end();) {
    it = it->first < columns && KeepWithinRows(it->second, rows) ? std::next(it) : sums_.erase(it);
  }
  std::erase_if(formulas_, [&](const auto& entry) {
    return entry.first >= columns || entry.second.left >= columns || entry.second.right >= columns;
  });
}

}  // namespace rt::grid
