// Sums per key from one statement: the accepted records in record order, gathered per key here,
// each key's row carrying its first record.
#include <cstring>
#include <unordered_map>

#include "runtime/table/table_impl.h"

namespace rt {

namespace {

// A key column's value as bytes that are equal exactly when SQLite's = holds: numbers by value
// (1 and 1.0 alike), texts and blobs by their bytes, each kind apart, NULL a kind of its own.
void AppendGroupKey(sqlite3_stmt* stmt, int col, std::string& key) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      double number = sqlite3_column_double(stmt, col);
      if (number == 0) number = 0;  // -0.0 equals 0
      char bytes[sizeof number];
      std::memcpy(bytes, &number, sizeof number);
      key += 'n';
      key.append(bytes, sizeof bytes);
      return;
    }
    case SQLITE_NULL:
      key += 'z';
      return;
    default: {
      const bool text = sqlite3_column_type(stmt, col) == SQLITE_TEXT;
      const void* data =
          text ? static_cast<const void*>(sqlite3_column_text(stmt, col)) : sqlite3_column_blob(stmt, col);
      const int size = sqlite3_column_bytes(stmt, col);
      const std::uint32_t length = static_cast<std::uint32_t>(size);
      char prefix[1 + sizeof length];
      prefix[0] = text ? 't' : 'b';
      std::memcpy(prefix + 1, &length, sizeof length);
      key.append(prefix, sizeof prefix);
      if (size > 0) key.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }
  }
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

  // One pass in record order: record number, keys, first fields, then each sum's value. The keys
  // are gathered here rather than by GROUP BY, whose sort of every accepted record cost more than
  // the pass itself; each key keeps its first record's fields and the sums add up in record order.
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
  sql += " FROM " + t.Qualified("records") + (where.empty() ? "" : " WHERE " + where) + " ORDER BY rid";
  Stmt stmt;
  int rc = stmt.Prepare(t.db, sql);
  if (rc != SQLITE_OK) {
    t.FailRc(rc);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < params.size(); ++i)
    table_detail::Bind(stmt.get(), static_cast<int>(i) + 1, params[i]);

  std::vector<GroupSumRow> rows;
  std::unordered_map<std::string, std::size_t> row_of_key;
  const int first_col = 1 + static_cast<int>(keys.size());
  const int sum_col = first_col + static_cast<int>(firsts.size());
  // A key's row, made from the record in hand, its first.
  const auto new_row = [&] {
    GroupSumRow row;
    row.first_record = sqlite3_column_int(stmt.get(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      row.keys.push_back(
          table_detail::ColumnValue(stmt.get(), 1 + static_cast<int>(i), t.fields[keys[i] - 1].type));
    }
    for (std::size_t i = 0; i < firsts.size(); ++i) {
      row.first.push_back(table_detail::ColumnValue(stmt.get(), first_col + static_cast<int>(i),
                                                    t.fields[firsts[i] - 1].type));
    }
    row.sums.assign(sums.size(), 0.0);
    return row;
  };
  std::string key;
  std::string last_key;
  std::size_t last_row = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    key.clear();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) AppendGroupKey(stmt.get(), 1 + i, key);
    // The lines of one document lie together and mostly share their key: no look-up for those.
    if (rows.empty() || key != last_key) {
      const auto [at, added] = row_of_key.try_emplace(key, rows.size());
      if (added) rows.push_back(new_row());
      last_key = key;
      last_row = at->second;
    }
    GroupSumRow& row = rows[last_row];
    ++row.count;
    for (std::size_t i = 0; i < sums.size(); ++i) {
      // As total(): NULLs are left out.
      const int col = sum_col + static_cast<int>(i);
      if (sqlite3_column_type(stmt.get(), col) != SQLITE_NULL)
        row.sums[i] += sqlite3_column_double(stmt.get(), col);
    }
  }
  if (rc != SQLITE_DONE) {
    t.FailRc(rc);
    return std::nullopt;
  }
  return rows;
}

}  // namespace rt
