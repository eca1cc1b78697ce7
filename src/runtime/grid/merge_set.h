#pragma once
// The merged ranges of a grid. A merged range shows its top-left cell over the whole range; the
// other cells are covered: they read empty and take no writes.
#include <vector>

#include "runtime/grid/cell_range.h"

namespace rt::grid {

class MergeSet {
 public:
  // Adds a range of at least two cells; merged ranges it overlaps are removed first.
  void Merge(const CellRange& range);
  // Removes the merged range that holds the cell; false when there is none.
  bool Split(int row, int column);
  void Clear() {
    ranges_.clear();
    widened_.clear();
  }

  // The merged range holding the cell, or nullptr.
  const CellRange* Find(int row, int column) const;
  bool IsCovered(int row, int column) const;
  const std::vector<CellRange>& Ranges() const { return ranges_; }
  // Whether rows or columns inserted inside the merged range widened it (since it was merged).
  bool Widened(const CellRange& range) const;
  // Forgets every widening, once the ranges' sides are held by their cells.
  void ForgetWidening() { widened_.clear(); }

  void InsertRows(int at, int count);
  void EraseRow(int row);
  void InsertColumns(int at, int count);
  void EraseColumn(int column);
  // Drops or cuts what lies beyond the new counts.
  void Clip(int rows, int columns);

 private:
  void DropSingleCells();
  void MarkWidened(const CellRange& range);
  std::vector<CellRange> ranges_;
  // Ranges of ranges_ that an insertion widened, moved with them; one no longer merged is dropped.
  std::vector<CellRange> widened_;
  // Bounding rows of all ranges, so most lookups end at once.
  int first_row_ = 0;
  int last_row_ = -1;
  void UpdateBounds();
};

}  // namespace rt::grid
