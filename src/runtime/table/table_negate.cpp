// Negating numeric fields of the accepted records in one UPDATE.
#include <set>

#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Param;
using table_detail::Stmt;

namespace table_detail {

// -x for |x| > 1e-7, x otherwise; integer types stay within their range as a write would keep them.
std::string NegatedSql(const std::string& c, FieldType type) {
  const std::string negated = "CASE WHEN abs(" + c + ") > ? THEN -" + c + " ELSE " + c + " END";
  switch (type) {
    case FieldType::Short:
      return "min(" + negated + ", 32767)";
    case FieldType::Integer:
      return "min(" + negated + ", 2147483647)";
    case FieldType::Long:
      return "CASE WHEN " + c + " = -9223372036854775807 - 1 THEN 9223372036854775807 ELSE " + negated +
             " END";
    default:
      return negated;
  }
}

bool Negatable(FieldType type) {
  return type == FieldType::Short || type == FieldType::Integer || type == FieldType::Long ||
         type == FieldType::Float || type == FieldType::Double;
}

}  // namespace table_detail

using table_detail::Negatable;
using table_detail::NegatedSql;

bool TableFile::NegateFields(const std::vector<std::string>& names, const Selection& selection) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  if (selection.condition()) return t.Fail("取反只能用声明式条件，不能用条件过程");
  std::string assignments;
  std::vector<Param> params;
  std::set<int> seen;
  for (const std::string& name : names) {
    const int s = t.ColumnOf(name);
    if (s == 0) return false;
    if (!Negatable(t.fields[s - 1].type)) return t.Fail("取反的字段不是数值字段：" + name);
    if (!seen.insert(s).second) continue;
    assignments += (assignments.empty() ? "" : ", ") + ColumnName(s) + " = " +
                   NegatedSql(ColumnName(s), t.fields[s - 1].type);
    params.push_back(TableFilter::kTolerance);
  }
  if (assignments.empty()) return true;
  std::string where;
  if (!t.CompileFilter(selection.filter(), where, params) || !t.BeforeWrite()) return false;
  Stmt stmt(t.db, "UPDATE " + t.Qualified("records") + " SET " + assignments +
                      (where.empty() ? std::string() : " WHERE " + where));
  if (!stmt) return t.FailRc(sqlite3_errcode(t.db));
  for (std::size_t i = 0; i < params.size(); ++i)
    table_detail::Bind(stmt.get(), static_cast<int>(i) + 1, params[i]);
  // One statement: atomic on its own, and one of the writes of an open write group or change.
  const int rc = sqlite3_step(stmt.get());
  return rc == SQLITE_DONE || t.FailRc(rc);
}

}  // namespace rt
