// Several fields of the accepted records in one statement, for listings that would otherwise visit
// each record and read its fields one by one; in record order, or sorted in a given order.
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Stmt;

bool TableFile::Impl::ReadSorted(const Selection& selection, const std::string& list, int key_column,
                                 table_detail::SortedRows& rows, const std::vector<int>& payload) {
  std::vector<int> keys;
  if (!OrderColumns(selection.order(), keys, key_column)) return false;
  std::string columns = "rid";
  for (const int s : keys) columns += ", " + ColumnName(s);
  if (!list.empty()) columns += ", " + list;
  const std::int64_t n = Count();
  if (count_stale) return false;
  Stmt stmt;
  // No ORDER BY: the rows are sorted here, so SQLite neither sorts them by number first nor walks
  // an index in the order, fetching each record from wherever it lies.
  if (!PrepareSelect(stmt, columns, selection.filter(), 1, "")) return false;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::int64_t rid = sqlite3_column_int64(stmt.get(), 0);
    if (rid < 1 || rid > n) return FailRc(SQLITE_CORRUPT);
    const int not_a_number = rows.Add(stmt.get());
    if (not_a_number >= 0) {
      const int s = payload[static_cast<std::size_t>(not_a_number)];
      return Fail(table_detail::NotANumberText(fields[static_cast<std::size_t>(s) - 1].name, rid));
    }
  }
  if (rc != SQLITE_DONE) return FailRc(rc);
  rows.Sort();
  return true;
}

bool TableFile::VisitFields(const std::vector<std::string>& fields, const Selection& selection,
                            const std::function<bool(const FieldRow&)>& visit) const {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  if (selection.condition()) return t.Fail("读取字段只能用声明式条件，不能用条件过程");
  std::vector<int> columns;
  std::vector<FieldType> types;
  std::string list;
  for (const std::string& name : fields) {
    const int s = t.ColumnOf(name);
    if (s == 0) return false;
    columns.push_back(s);
    types.push_back(t.fields[s - 1].type);
    list += (list.empty() ? "" : ", ") + ColumnName(s);
  }
  FieldRow row;
  row.values.resize(columns.size());
  if (!selection.order().IsRecordOrder()) {
    std::vector<int> keys;
    if (!t.OrderColumns(selection.order(), keys)) return false;
    table_detail::SortedRows rows(static_cast<int>(keys.size()), types, static_cast<int>(types.size()));
    // A listing hands its figures on to sums and views, in any order: one that is no number stops it.
    if (!t.ReadSorted(selection, list, 0, rows, columns)) return false;
    for (std::size_t i = 0; i < rows.Size(); ++i) {
      row.record = static_cast<int>(rows.Record(i));
      rows.Read(i, row.values);
      if (!visit(row)) return true;
    }
    return true;
  }
  const std::int64_t n = t.Count();
  if (t.count_stale) return false;
  Stmt stmt;
  if (!t.PrepareSelect(stmt, list.empty() ? "rid" : "rid, " + list, selection.filter(), 1, "rid"))
    return false;
  // As in every visit: a number outside 1 … N is damage, and so is a gap in an unfiltered read.
  const bool consecutive = selection.filter().IsEmpty();
  std::int64_t expected = 1;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::int64_t rid = sqlite3_column_int64(stmt.get(), 0);
    if (rid < 1 || rid > n || (consecutive && rid != expected++)) return t.FailRc(SQLITE_CORRUPT);
    row.record = static_cast<int>(rid);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int col = static_cast<int>(i) + 1;
      // A listing hands its figures on to sums and views: one that is no number stops it.
      if (table_detail::ColumnNotANumber(stmt.get(), col, t.fields[columns[i] - 1].type))
        return t.Fail(table_detail::NotANumberText(t.fields[columns[i] - 1].name, rid));
      row.values[i] = table_detail::ColumnValue(stmt.get(), col, t.fields[columns[i] - 1].type);
    }
    if (!visit(row)) return true;
  }
  return rc == SQLITE_DONE || t.FailRc(rc);
}

std::optional<std::vector<FieldRow>> TableFile::ReadFields(const std::vector<std::string>& fields,
                                                           const Selection& selection) const {
  std::vector<FieldRow> rows;
  if (!VisitFields(fields, selection, [&rows](const FieldRow& row) {
        rows.push_back(row);
        return true;
      }))
    return std::nullopt;
  return rows;
}

}  // namespace rt
