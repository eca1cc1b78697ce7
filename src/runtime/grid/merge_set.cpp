/*
 * Keeps disjoint merged ranges and finds the one holding a cell. Row and column edits shift the
 * ranges in place, while a second list, matched by value, records those an insertion stretched.
 * Both lists must be shifted alike before UpdateBounds runs, since it discards stretched entries
 * that equal no range.
 */
#include "runtime/grid/merge_set.h"

#include <algorithm>

namespace rt::grid {

void MergeSet::Merge(const CellRange& range) {
  if (range.IsSingleCell()) return;
  std::erase_if(ranges_, [&](const CellRange& r) { return r.Intersects(range); });
  ranges_.push_back(range);
  UpdateBounds();
}

bool MergeSet::Split(int row, int column) {
  const auto before = ranges_.size();
  std::erase_if(ranges_, [&](const CellRange& r) { return r.Contains(row, column); });
  UpdateBounds();
  return ranges_.size() != before;
}

// The pointer is into ranges_, so it holds only until the set next changes.
const CellRange* MergeSet::Find(int row, int column) const {
  if (row < first_row_ || row > last_row_) return nullptr;
  for (const CellRange& r : ranges_) {
    if (r.Contains(row, column)) return &r;
  }
  return nullptr;
}

bool MergeSet::IsCovered(int row, int column) const {
  const CellRange* r = Find(row, column);
  return r && !(r->top == row && r->left == column);
}

bool MergeSet::Widened(const CellRange& range) const {
  return std::find(widened_.begin(), widened_.end(), range) != widened_.end();
}

void MergeSet::MarkWidened(const CellRange& range) {
  if (!Widened(range)) widened_.push_back(range);
}

void MergeSet::InsertRows(int at, int count) {
  // Existing marks shift first: one added in the loop below already has its new rows and would
  // otherwise be shifted twice.
  for (CellRange& w : widened_) ShiftSpanForInsert(w.top, w.bottom, at, count);
  for (CellRange& r : ranges_) {
    // Tested before the shift changes the span. For rows 2 to 4, inserting at 3 or 4 widens; at 2
    // or 5 does not.
    const bool widens = r.top < at && at <= r.bottom;
    ShiftSpanForInsert(r.top, r.bottom, at, count);
    if (widens) MarkWidened(r);
  }
  UpdateBounds();
}

void MergeSet::EraseRow(int row) {
  std::erase_if(widened_, [&](CellRange& w) { return !ShiftSpanForErase(w.top, w.bottom, row); });
  std::erase_if(ranges_, [&](CellRange& r) { return !ShiftSpanForErase(r.top, r.bottom, row); });
  DropSingleCells();
}

// The bounds cover rows only, so they stay valid here without UpdateBounds.
void MergeSet::InsertColumns(int at, int count) {
  for (CellRange& w : widened_) ShiftSpanForInsert(w.left, w.right, at, count);
  for (CellRange& r : ranges_) {
    const bool widens = r.left < at && at <= r.right;
    ShiftSpanForInsert(r.left, r.right, at, count);
    if (widens) MarkWidened(r);
  }
}

void MergeSet::EraseColumn(int column) {
  std::erase_if(widened_, [&](CellRange& w) { return !ShiftSpanForErase(w.left, w.right, column); });
  std::erase_if(ranges_, [&](CellRange& r) { return !ShiftSpanForErase(r.left, r.right, column); });
  DropSingleCells();
}

void MergeSet::Clip(int rows, int columns) {
  std::erase_if(ranges_, [&](const CellRange& r) { return r.top >= rows || r.left >= columns; });
  for (CellRange& r : ranges_) {
    // With 5 rows, a range over rows 3 to 7 now ends at 4; the removal above keeps bottom from
    // falling below top.
    r.bottom = std::min(r.bottom, rows - 1);
    r.right = std::min(r.right, columns - 1);
  }
  DropSingleCells();
}

void MergeSet::DropSingleCells() {
  std::erase_if(ranges_, [](const CellRange& r) { return r.IsSingleCell(); });
  UpdateBounds();
}

void MergeSet::UpdateBounds() {
  // Every change of the ranges ends here: a widening lasts only while its range stays merged.
  std::erase_if(widened_, [this](const CellRange& w) {
    return std::find(ranges_.begin(), ranges_.end(), w) == ranges_.end();
  });
  // The empty span 0 to -1 makes Find reject every row.
  first_row_ = 0;
  last_row_ = -1;
  if (ranges_.empty()) return;
  first_row_ = ranges_.front().top;
  last_row_ = ranges_.front().bottom;
  for (const CellRange& r : ranges_) {
    first_row_ = std::min(first_row_, r.top);
    last_row_ = std::max(last_row_, r.bottom);
  }
}

}  // namespace rt::grid
