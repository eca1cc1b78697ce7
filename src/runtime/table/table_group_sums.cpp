// Sums per key in one statement: GROUP BY over the accepted records, each key's row carrying its
// first record (SQLite takes the bare columns of a query with one min() from the row of the min).
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Param;
using table_detail::Stmt;

std::optional<std::vector<GroupSumRow>> TableFile::GroupSums(const GroupSumSpec& spec,
                                                             const Selection& selection) const {
  Impl& t = *impl_;
  if (!t.RequireOpen()) return std::nullopt;
  if (selection.condition()) {
    t.Fail("分组求和只能用声明式条件，不能用条件过程：" + t.path);
    return std::nullopt;
  }
  if (spec.keys.empty() || spec.keys.size() > 2) {
    t.Fail("分组求和需要一个或两个分组字段：" + t.path);
    return std::nullopt;
  }
  std::vector<int> keys, firsts, sums;
  for (const std::string& name : spec.keys) keys.push_back(t.ColumnOf(name));
  for (const std::string& name : spec.first_fields) firsts.push_back(t.ColumnOf(name));
  for (const GroupSumSpec::SumOf& sum : spec.sums) {
    const int s = t.ColumnOf(sum.field);
    if (s != 0 && table_detail::IsTextField(t.fields[s - 1].type)) {
      t.Fail("求和字段不是数值字段：" + sum.field);
      return std::nullopt;
    }
    sums.push_back(s);
  }
  for (const auto* list : {&keys, &firsts, &sums}) {
    for (int s : *list) {
      if (s == 0) return std::nullopt;
    }
  }

  // Result columns: first record, count, keys, first fields, sums.
  std::string sql = "SELECT min(rid), count(*)";
  std::string group;
  for (int s : keys) {
    sql += ", " + ColumnName(s);
    group += (group.empty() ? "" : ", ") + ColumnName(s);
  }
  for (int s : firsts) sql += ", " + ColumnName(s);
  std::vector<Param> params;
  for (std::size_t i = 0; i < sums.size(); ++i) {
    std::string when;
    if (!t.CompileFilter(spec.sums[i].filter, when, params)) return std::nullopt;
    const std::string column = ColumnName(sums[i]);
    sql += when.empty() ? ", total(" + column + ")"
                        : ", total(CASE WHEN " + when + " THEN " + column + " ELSE 0 END)";
  }
  std::string where;
  if (!t.CompileFilter(selection.filter(), where, params)) return std::nullopt;
  sql += " FROM " + t.Qualified("records") + (where.empty() ? "" : " WHERE " + where) + " GROUP BY " + group +
         " ORDER BY 1";
  Stmt stmt;
  int rc = stmt.Prepare(t.db, sql);
  if (rc != SQLITE_OK) {
    t.FailRc(rc);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < params.size(); ++i)
    table_detail::Bind(stmt.get(), static_cast<int>(i) + 1, params[i]);

  std::vector<GroupSumRow> rows;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    GroupSumRow row;
    row.first_record = sqlite3_column_int(stmt.get(), 0);
    row.count = sqlite3_column_int(stmt.get(), 1);
    int col = 2;
    for (int s : keys) row.keys.push_back(table_detail::ColumnValue(stmt.get(), col++, t.fields[s - 1].type));
    for (int s : firsts)
      row.first.push_back(table_detail::ColumnValue(stmt.get(), col++, t.fields[s - 1].type));
    for (std::size_t i = 0; i < sums.size(); ++i)
      row.sums.push_back(sqlite3_column_double(stmt.get(), col++));
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    t.FailRc(rc);
    return std::nullopt;
  }
  return rows;
}

}  // namespace rt
