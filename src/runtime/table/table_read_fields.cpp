// Several fields of the accepted records in one statement, for listings that would otherwise visit
// each record and read its fields one by one.
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Stmt;

bool TableFile::VisitFields(const std::vector<std::string>& fields, const Selection& selection,
                            const std::function<bool(const FieldRow&)>& visit) const {
  table_detail::ClearLastError();
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  if (selection.condition()) return t.Fail("读取字段只能用声明式条件，不能用条件过程");
  std::vector<int> columns;
  std::string list = "rid";
  for (const std::string& name : fields) {
    const int s = t.ColumnOf(name);
    if (s == 0) return false;
    columns.push_back(s);
    list += ", " + ColumnName(s);
  }
  std::string order;
  if (!t.OrderClause(selection.order(), order)) return false;
  const std::int64_t n = t.Count();
  if (t.count_stale) return false;
  Stmt stmt;
  if (!t.PrepareSelect(stmt, list, selection.filter(), 1, order)) return false;
  // As in every visit: a number outside 1 … N is damage, and so is a gap in an unfiltered read in
  // record order.
  const bool consecutive = selection.filter().IsEmpty() && selection.order().IsRecordOrder();
  std::int64_t expected = 1;
  FieldRow row;
  row.values.resize(columns.size());
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::int64_t rid = sqlite3_column_int64(stmt.get(), 0);
    if (rid < 1 || rid > n || (consecutive && rid != expected++)) return t.FailRc(SQLITE_CORRUPT);
    row.record = static_cast<int>(rid);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      row.values[i] =
          table_detail::ColumnValue(stmt.get(), static_cast<int>(i) + 1, t.fields[columns[i] - 1].type);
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
