// Sums per key in one pass over the accepted records: SQLite evaluates the selection and each
// sum's filter, the keys are grouped here in a hash table. A GROUP BY sorted every record of the
// table first, which cost more than the scan itself on a year of voucher lines.
#include <algorithm>
#include <unordered_map>

#include "runtime/table/table_impl.h"

namespace rt {

namespace {

// Appends the stored value's identity as GROUP BY compares it: numbers by value (an integer and a
// real of the same value are one key, as are 0 and -0), texts and blobs by their bytes, NULLs alike.
void AppendKeyBytes(sqlite3_stmt* stmt, int col, std::string& out) {
  const int type = sqlite3_column_type(stmt, col);
  double number = 0;
  if (type == SQLITE_INTEGER) {
    const sqlite3_int64 i = sqlite3_column_int64(stmt, col);
    number = static_cast<double>(i);
    if (static_cast<sqlite3_int64>(number) != i) {
      out += 'i';
      out.append(reinterpret_cast<const char*>(&i), sizeof i);
      return;
    }
  } else if (type == SQLITE_FLOAT) {
    number = sqlite3_column_double(stmt, col);
  } else if (type == SQLITE_NULL) {
    out += '0';
    return;
  } else {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    const std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, col));
    out += type == SQLITE_TEXT ? 't' : 'b';
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    if (n > 0) out.append(bytes, n);
    return;
  }
  if (number == 0) number = 0;  // -0 groups with 0
  out += 'n';
  out.append(reinterpret_cast<const char*>(&number), sizeof number);
}

}  // namespace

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

  // Result columns: record number, keys, first fields, sums' terms.
  std::string sql = "SELECT rid";
  for (int s : keys) sql += ", " + ColumnName(s);
  for (int s : firsts) sql += ", " + ColumnName(s);
  std::vector<Param> params;
  for (std::size_t i = 0; i < sums.size(); ++i) {
    std::string when;
    if (!t.CompileFilter(spec.sums[i].filter, when, params)) return std::nullopt;
    const std::string column = ColumnName(sums[i]);
    sql += when.empty() ? ", " + column : ", CASE WHEN " + when + " THEN " + column + " ELSE 0 END";
  }
  std::string where;
  if (!t.CompileFilter(selection.filter(), where, params)) return std::nullopt;
  sql += " FROM " + t.Qualified("records") + (where.empty() ? "" : " WHERE " + where);
  Stmt stmt;
  int rc = stmt.Prepare(t.db, sql);
  if (rc != SQLITE_OK) {
    t.FailRc(rc);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < params.size(); ++i)
    table_detail::Bind(stmt.get(), static_cast<int>(i) + 1, params[i]);

  std::vector<GroupSumRow> rows;
  std::unordered_map<std::string, std::size_t> index;
  std::string key;
  const int first_col = 1 + static_cast<int>(keys.size());
  const int sum_col = first_col + static_cast<int>(firsts.size());
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const int rid = sqlite3_column_int(stmt.get(), 0);
    key.clear();
    for (std::size_t k = 0; k < keys.size(); ++k) AppendKeyBytes(stmt.get(), 1 + static_cast<int>(k), key);
    auto [at, is_new] = index.try_emplace(key, rows.size());
    if (is_new) {
      rows.emplace_back();
      rows.back().sums.assign(sums.size(), 0);
    }
    GroupSumRow& row = rows[at->second];
    // An index may hand the records over out of order; the row shows its key's first record.
    if (is_new || rid < row.first_record) {
      row.first_record = rid;
      row.keys.clear();
      row.first.clear();
      for (std::size_t k = 0; k < keys.size(); ++k)
        row.keys.push_back(
            table_detail::ColumnValue(stmt.get(), 1 + static_cast<int>(k), t.fields[keys[k] - 1].type));
      for (std::size_t f = 0; f < firsts.size(); ++f)
        row.first.push_back(table_detail::ColumnValue(stmt.get(), first_col + static_cast<int>(f),
                                                      t.fields[firsts[f] - 1].type));
    }
    ++row.count;
    for (std::size_t i = 0; i < sums.size(); ++i)
      row.sums[i] += sqlite3_column_double(stmt.get(), sum_col + static_cast<int>(i));
  }
  if (rc != SQLITE_DONE) {
    t.FailRc(rc);
    return std::nullopt;
  }
  std::stable_sort(rows.begin(), rows.end(), [](const GroupSumRow& a, const GroupSumRow& b) {
    return a.first_record < b.first_record;
  });
  return rows;
}

}  // namespace rt
