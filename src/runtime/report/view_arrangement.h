#pragma once
// Run-time internal: how the user of a viewer control has arranged a report on screen (and for
// printing from the viewer): the order of the grid's columns, the columns left out and the order
// of the records by one column. It is never saved; it applies to copies of builds while the
// grid's columns stay the same.
#include <memory>
#include <string>
#include <vector>

#include "runtime/report/snapshot.h"

namespace rt::report {

struct ViewArrangement {
  std::vector<int> order;      // the grid's columns as defined (from 0), left to right; empty: as defined
  std::vector<bool> left_out;  // per column as defined
  int sort_column = -1;        // a column as defined; -1 keeps the records as fetched
  bool descending = false;
};

struct ArrangedBuild {
  std::shared_ptr<const ReportSnapshot> snapshot;  // the build itself when nothing changes it
  std::vector<int> records;                        // per row, top to bottom: its record as fetched
  std::vector<int> columns;                        // per column of the arranged grid: as defined
};

// The names of the grid's columns as defined: an arrangement fits a later build with the same.
std::vector<std::string> ColumnNames(const ReportSnapshot& snapshot);

// A column order that is no order of all the columns counts as the order defined. Sorting keeps
// the records of each group run together (the runs stay in their order) and orders numbers and
// dates by value, also when a text field holds them, other texts by their bytes, empty first.
ArrangedBuild Arrange(const std::shared_ptr<const ReportSnapshot>& build, const ViewArrangement& arrangement);

}  // namespace rt::report
