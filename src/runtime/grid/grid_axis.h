#pragma once
// Run-time internal: the rows or the columns of a grid as its view lays them out, one code for
// both directions. Fixed lines come first from 0; after them the view shows the lines from
// `first` on, as far as `room` reaches. Lines of size 0 are hidden. Every walk starts at a fixed
// line or at `first` and stops where the view ends (or at the line asked for), so it costs the
// same wherever the grid is scrolled.
#include "runtime/grid/grid_model.h"

namespace rt::grid {

struct GridAxis {
  const GridModel& model;
  bool rows;
  int first;  // the first line after the fixed ones in view
  int room;   // the view's extent in this direction, in pixels

  int Count() const { return rows ? model.RowCount() : model.ColumnCount(); }
  int Fixed() const { return rows ? model.EffectiveFixedRows() : model.EffectiveFixedColumns(); }
  int Size(int line) const {
    return model.ScaledLength(rows ? model.RowHeight(line) : model.ColumnWidth(line));
  }
  // The sizes of lines from..to, both included.
  int Extent(int from, int to) const {
    int extent = 0;
    for (int i = from; i <= to; ++i) extent += Size(i);
    return extent;
  }
  int FixedExtent() const { return Extent(0, Fixed() - 1); }

  // Where a line begins in the view (negative above or left of the view for lines scrolled off,
  // walking the lines between it and `first`).
  int Start(int line) const {
    if (line < Fixed()) return Extent(0, line - 1);
    return line >= first ? FixedExtent() + Extent(first, line - 1) : FixedExtent() - Extent(line, first - 1);
  }

  // Calls f(line, start, size) for every shown line in view, fixed ones or the others.
  template <typename F>
  void ForShown(bool fixed, F&& f) const {
    int start = fixed ? 0 : FixedExtent();
    const int last = fixed ? Fixed() : Count();
    for (int i = fixed ? 0 : first; i < last && start < room; ++i) {
      const int size = Size(i);
      if (size > 0) f(i, start, size);
      start += size;
    }
  }

  // The line under a point, -1 past the last line in view.
  int At(int point) const {
    int found = -1;
    auto under = [&](int line, int start, int size) {
      if (found < 0 && point >= start && point < start + size) found = line;
    };
    ForShown(true, under);
    if (found < 0 && point >= FixedExtent()) ForShown(false, under);
    return found;
  }

  // The shown line whose far edge lies within `grip` of a point (a sizing drag takes it).
  bool BorderAt(int point, int grip, int* line) const {
    bool found = false;
    auto near = [&](int i, int start, int size) {
      if (!found && point - (start + size) <= grip && start + size - point <= grip) {
        *line = i;
        found = true;
      }
    };
    ForShown(true, near);
    if (!found) ForShown(false, near);
    return found;
  }

  // The greatest first line that still fills the view with the lines after it.
  int LastFirst() const {
    const int room_left = room - FixedExtent();
    int used = 0;
    int line = Count();
    while (line > Fixed()) {
      const int size = Size(line - 1);
      if (used + size > room_left && used > 0) break;
      used += size;
      --line;
    }
    return line < Fixed() ? Fixed() : line;
  }

  // The first line that shows `line` whole (or at the view's start when it cannot fit).
  int FirstShowing(int line) const {
    if (line < Fixed()) return first;
    if (line < first) return line;
    int top = first;
    int end = Extent(first, line);
    while (top < line && end > room - FixedExtent()) end -= Size(top++);
    return top;
  }
};

}  // namespace rt::grid
