/*
 * Turns a finished build plus the user's arrangement into the build that is shown. Arrange puts
 * the records in sorted order first, then moves and hides columns, working on a copy so the
 * fetched build stays as it was. Column numbers in the arrangement refer to the grid as defined,
 * so the sort reads the original build. The index lists returned beside the copy lead from a row
 * or column on screen back to the fetched record or defined column.
 */
#include "runtime/report/view_arrangement.h"

#include <algorithm>
#include <numeric>

#include "runtime/report/layout_flow.h"

namespace rt::report {
namespace {

// What a value sorts by: empty values first, then numbers and dates by value, then texts.
struct SortKey {
  // 0 for empty, 1 for a number or date, 2 for other text. Compare looks at number only for rank 1
  // and at text only for rank 2.
  int rank = 0;
  double number = 0;
  std::string text;
};

SortKey KeyOf(const Value& value) {
  SortKey key;
  switch (value.kind) {
    case Value::kNull:
      return key;
    case Value::kNumber:
    case Value::kDate:
    case Value::kBool:
      key.rank = 1;
      key.number = value.number;
      return key;
    case Value::kText:
      break;
  }
  // An empty text ranks with null, so both sort together ahead of everything else.
  if (value.text.empty()) return key;
  // Text fields often hold numbers and dates (a roster's fields are all texts).
  if (NumberOf(value, &key.number)) {
    key.rank = 1;
    return key;
  }
  // The number test comes first, so a text that reads both as a number and as a date sorts as a
  // number.
  const Value date = ValueFromText(value.text, FieldType::kDateTime);
  if (!date.IsNull()) {
    key.rank = 1;
    key.number = date.number;
    return key;
  }
  key.rank = 2;
  key.text = value.text;
  return key;
}

// Three-way result, so the caller can turn the direction round by testing for > 0 instead of < 0.
int Compare(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.rank == 1) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  const int c = a.text.compare(b.text);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<int> Identity(std::size_t count) {
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// Accepts the order only if it is a permutation of 0..count-1. With three columns {2,0,1} is kept,
// while {0,0,2}, an empty list or a list of another length falls back to {0,1,2}.
std::vector<int> ColumnOrder(const ViewArrangement& arrangement, std::size_t count) {
  std::vector<int> order = arrangement.order;
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  return sorted == Identity(count) ? order : Identity(count);
}

std::vector<int> SortedRecords(const ReportSnapshot& build, int column, bool descending) {
  const DetailGrid& grid = *build.definition.Grid;
  const int count = grid.Recordset.RecordCount();
  std::vector<int> order = Identity(count);
  const int field = grid.FieldOfColumn(column);
  // A column that shows no field has nothing to sort by, so the fetched order stays.
  if (field < 0) return order;
  // Running values and group runs as the layout sees them.
  layout::GridInstance instance;
  instance.snapshot = &build;
  layout::TextCache cache;
  layout::PrepareGrid(instance, 0, cache);
  // A record whose value can't be had keeps the default key and sorts with the empty ones.
  std::vector<SortKey> keys(count);
  for (int i = 0; i < count; ++i) {
    if (Value value; instance.ValueAt(i, field, &value)) keys[i] = KeyOf(value);
  }
  // The sort is stable, so records with equal keys keep their fetched order in both directions:
  // keys 5, 3, 5 descending give records 0, 2, 1.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // Group runs are compared before the key and don't depend on descending, so a record can't
    // leave its run.
    for (const std::vector<int>& run_of : instance.run_of)
      if (run_of[a] != run_of[b]) return run_of[a] < run_of[b];
    const int c = Compare(keys[a], keys[b]);
    return descending ? c > 0 : c < 0;
  });
  return order;
}

// The columns in their new order. Each keeps the field it showed (bound by position, since the
// k-th column of a name shows the k-th field of that name), and title cells over columns follow
// their columns.
void ArrangeColumns(DetailGrid& grid, const std::vector<int>& order, const std::vector<bool>& left_out) {
  std::deque<Column> arranged;
  // Indexed by the column as defined, holding its new place counted from 1. For order {2,0,1} it
  // becomes {2,3,1}, so a title cell over columns 1 and 2 then covers 2 and 3.
  std::vector<int> position(grid.Columns.size(), 0);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int defined = order[k];
    Column column = grid.Columns[defined];
    // The field is looked up while grid.Columns still has its defined order; that is why the new
    // list is only moved in at the end.
    const int field = grid.FieldOfColumn(defined);
    if (column.FieldPosition == 0 && field >= 0) column.BindField(field + 1);
    // A column left out is hidden, not removed, so positions in the grid keep matching
    // ArrangedBuild::columns. The list may be shorter than the columns; those beyond it stay as
    // they are.
    if (defined < static_cast<int>(left_out.size()) && left_out[defined]) column.Visible = false;
    arranged.push_back(std::move(column));
    position[defined] = static_cast<int>(k) + 1;
  }
  for (TitleGroupCell& cell : grid.ColumnTitle.GroupCells)
    for (int& number : cell.Columns)
      if (number >= 1 && number <= static_cast<int>(position.size())) number = position[number - 1];
  grid.Columns = std::move(arranged);
}

}  // namespace

std::vector<std::string> ColumnNames(const ReportSnapshot& snapshot) {
  std::vector<std::string> names;
  if (snapshot.definition.Grid)
    for (const Column& column : snapshot.definition.Grid->Columns) names.push_back(column.Name);
  return names;
}

ArrangedBuild Arrange(const std::shared_ptr<const ReportSnapshot>& build,
                      const ViewArrangement& arrangement) {
  ArrangedBuild arranged;
  arranged.snapshot = build;
  // Without a build or a grid, records and columns stay empty, so callers see no rows and no
  // columns.
  if (!build || !build->definition.Grid) return arranged;
  const DetailGrid& grid = *build->definition.Grid;
  const std::size_t columns = grid.Columns.size();
  const std::size_t records = grid.Recordset.Records().size();
  arranged.columns = ColumnOrder(arrangement, columns);
  arranged.records = Identity(records);
  const bool reordered = arranged.columns != Identity(columns);
  const bool left_out =
      std::find(arrangement.left_out.begin(), arrangement.left_out.end(), true) != arrangement.left_out.end();
  const bool sorted = arrangement.sort_column >= 0 && arrangement.sort_column < static_cast<int>(columns);
  // Nothing to change: the result shares the caller's build and no copy is made.
  if (!reordered && !left_out && !sorted) return arranged;

  auto copy = std::make_shared<ReportSnapshot>(*build);
  DetailGrid& target = *copy->definition.Grid;
  if (sorted) {
    arranged.records = SortedRecords(*build, arrangement.sort_column, arrangement.descending);
    std::vector<Record> by_row;
    by_row.reserve(records);
    for (int record : arranged.records) by_row.push_back(grid.Recordset.Records()[record]);
    target.Recordset.SetRecords(std::move(by_row));
    // Sub-reports go by record index, so they must move along with the records. They are
    // rearranged only when there is exactly one entry per record.
    if (copy->sub_reports.size() == records) {
      // Reads come from the old list while a second one is filled; writing in place would
      // overwrite entries still needed.
      auto sub_reports = copy->sub_reports;
      for (std::size_t row = 0; row < records; ++row)
        sub_reports[row] = copy->sub_reports[arranged.records[row]];
      copy->sub_reports = std::move(sub_reports);
    }
  }
  if (reordered || left_out) ArrangeColumns(target, arranged.columns, arrangement.left_out);
  arranged.snapshot = std::move(copy);
  return arranged;
}

}  // namespace rt::report
