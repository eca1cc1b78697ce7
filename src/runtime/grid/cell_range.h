#pragma once
// A block of cells, corners included. Structure changes move or shrink ranges through the
// helpers below, which say when a range has lost all its cells.
namespace rt::grid {

struct CellRange {
  int top = -1;
  int left = -1;
  int bottom = -1;
  int right = -1;

  bool Contains(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  bool Intersects(const CellRange& o) const {
    return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
  }
  bool IsSingleCell() const { return top == bottom && left == right; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// An index span [first, last] after `count` entries enter before `at`: an insertion inside the
// span widens it, one before it moves it.
inline void ShiftSpanForInsert(int& first, int& last, int at, int count) {
  if (at <= first) {
    first += count;
    last += count;
  } else if (at <= last) {
    last += count;
  }
}

// The span after entry `at` leaves; false when the span is gone.
inline bool ShiftSpanForErase(int& first, int& last, int at) {
  if (at < first) {
    --first;
    --last;
  } else if (at <= last) {
    if (first == last) return false;
    --last;
  }
  return true;
}

}  // namespace rt::grid
