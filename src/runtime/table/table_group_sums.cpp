// Sums per key from one statement: the accepted records in record order, gathered per key here,
// each key's row carrying its first record. Records of later parts wait for the pass to end, so
// the sums add up part by part without a second read.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>
#include <string_view>

#include "runtime/table/table_impl.h"

namespace rt {

namespace {

// A key column's value as bytes that are equal exactly when SQLite's = holds: numbers by value
// (1 and 1.0 alike), texts and blobs by their bytes, each kind apart, NULL a kind of its own.
// `as_text` gets the view a visit takes of a text field's column, the bytes just read (kind Empty when
// the column holds a number, which the visit must read as text itself).
void AppendGroupKey(sqlite3_stmt* stmt, int col, std::string& key, ValueView& as_text) {
  as_text = {Value::Kind::Text, 0, {}};
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      double number = sqlite3_column_double(stmt, col);
      if (number == 0) number = 0;  // -0.0 equals 0
      as_text.kind = Value::Kind::Empty;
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
      if (size > 0) {
        key.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        if (data != nullptr) as_text.bytes = {static_cast<const char*>(data), static_cast<std::size_t>(size)};
      }
    }
  }
}

// A grouping's rows by key: open addressing over the keys' bytes kept one after the other, so that
// each of a year's lines finds its key's row without chasing a node per key. A slot is 8 bytes (a
// part of the hash and the row): over tens of thousands of keys the probe misses the cache more
// often than not, and half the table misses less.
class KeyRows {
 public:
  static std::uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  // Asks for the slot where a look-up of `hash` starts, so that work done meanwhile hides the wait.
  void Prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  // The row of `key` (whose Hash is `hash`), made as row `Size()` when the key is new (then `added`
  // is true).
  std::uint32_t Find(std::string_view key, std::uint64_t hash, bool& added) {
    if (2 * (key_end_.size() + 1) > slots_.size()) Grow();
    const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.row == 0) {
        keys_ += key;
        key_end_.push_back(keys_.size());
        hashes_.push_back(hash);
        slot = {tag, static_cast<std::uint32_t>(key_end_.size())};
        added = true;
        return slot.row - 1;
      }
      if (slot.tag == tag && KeyOf(slot.row - 1) == key) {
        added = false;
        return slot.row - 1;
      }
    }
  }
  std::size_t Size() const { return key_end_.size(); }

 private:
  struct Slot {
    std::uint32_t tag = 0;  // the hash's upper half
    std::uint32_t row = 0;  // row + 1; 0 is an empty slot
  };
  std::string_view KeyOf(std::uint32_t row) const {
    const std::size_t begin = row == 0 ? 0 : key_end_[row - 1];
    return std::string_view(keys_).substr(begin, key_end_[row] - begin);
  }
  void Grow() {
    slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t row = 0; row < hashes_.size(); ++row) {
      std::size_t at = hashes_[row] & mask;
      while (slots_[at].row != 0) at = (at + 1) & mask;
      slots_[at] = {static_cast<std::uint32_t>(hashes_[row] >> 32), static_cast<std::uint32_t>(row + 1)};
    }
  }

  std::vector<Slot> slots_;
  std::string keys_;
  std::vector<std::size_t> key_end_;
  std::vector<std::uint64_t> hashes_;  // each row's key's hash, for growing
};

// One grouping of the pass: its columns in the statement and the rows made so far.
struct Grouping {
  std::vector<int> keys, firsts, sums;              // storage columns
  std::vector<int> key_cols, first_cols, sum_cols;  // their columns in the statement
  std::vector<ValueView> key_texts;                 // the record's keys as AppendGroupKey saw them
  std::vector<GroupSumRow> rows;                    // keys, first fields and first record; the rest below
  KeyRows row_of_key;
  std::string key, last_key;  // the record's key, the last record's
  std::uint64_t hash = 0;     // the record's key's, when it differs from the last
  bool same_key = false;
  std::uint32_t last_row = 0;
  // What each line changes, apart from the rows: counts and the part of each row's first record,
  // and the sums, row by row.
  struct Tally {
    int count = 0;
    int first_part = 0;
  };
  std::vector<Tally> tallies;
  std::vector<double> sum_values;
  // The values of a later part's records, added to their row's sums once the earlier parts are in:
  // per part, each record's row, then its values (NaN for a NULL), in record order. In chunks, so
  // that a year of them never needs one large block, nor a copy of it.
  std::vector<std::deque<double>> later;
};

double Negated(double x) { return std::fabs(x) > TableFilter::kTolerance ? -x : x; }

}  // namespace

using table_detail::ColumnName;
using table_detail::Param;
using table_detail::Stmt;

std::optional<std::vector<GroupSumRow>> TableFile::GroupSums(const GroupSumSpec& spec,
                                                             const Selection& selection) const {
  auto groupings = GroupSums(std::vector<GroupSumSpec>{spec}, {GroupPart{}}, selection);
  if (!groupings) return std::nullopt;
  return std::move(groupings->front());
}

std::optional<std::vector<std::vector<GroupSumRow>>> TableFile::GroupSums(
    const std::vector<GroupSumSpec>& specs, const std::vector<GroupPart>& parts,
    const Selection& selection) const {
  return GroupSums(specs, parts, selection, GroupVisit{});
}

std::optional<std::vector<std::vector<GroupSumRow>>> TableFile::GroupSums(
    const std::vector<GroupSumSpec>& specs, const std::vector<GroupPart>& parts, const Selection& selection,
    const GroupVisit& visit) const {
  Impl& t = *impl_;
  if (!t.RequireOpen()) return std::nullopt;
  if (selection.condition()) {
    t.Fail("分组求和只能用声明式条件，不能用条件过程：" + t.path);
    return std::nullopt;
  }
  if (parts.empty()) {
    t.Fail("分组求和没有记录部分：" + t.path);
    return std::nullopt;
  }
  std::vector<Grouping> groupings(specs.size());
  for (std::size_t g = 0; g < specs.size(); ++g) {
    const GroupSumSpec& spec = specs[g];
    Grouping& grouping = groupings[g];
    if (spec.keys.empty() || spec.keys.size() > 2) {
      t.Fail("分组求和需要一个或两个分组字段：" + t.path);
      return std::nullopt;
    }
    for (const std::string& name : spec.keys) grouping.keys.push_back(t.ColumnOf(name));
    for (const std::string& name : spec.first_fields) grouping.firsts.push_back(t.ColumnOf(name));
    for (const GroupSumSpec::SumOf& sum : spec.sums) {
      const int s = t.ColumnOf(sum.field);
      if (s != 0 && table_detail::IsTextField(t.fields[s - 1].type)) {
        t.Fail("求和字段不是数值字段：" + sum.field);
        return std::nullopt;
      }
      grouping.sums.push_back(s);
    }
    for (const auto* list : {&grouping.keys, &grouping.firsts, &grouping.sums}) {
      for (int s : *list) {
        if (s == 0) return std::nullopt;
      }
    }
    grouping.later.resize(parts.size());
  }

  // One pass in record order: record number, part, then per grouping its keys, first fields and
  // each sum's value. The keys are gathered here rather than by GROUP BY, whose sort of every
  // accepted record cost more than the pass itself; each key keeps its first record's fields.
  std::vector<Param> params;
  // The part of a record: the index of the first part accepting it, or NULL for a record of none
  // (passed over here rather than tested again in the WHERE clause).
  std::string part_of;
  std::vector<Param> part_params;
  if (parts.size() > 1 || !parts.front().filter.IsEmpty()) {
    part_of = "CASE";
    for (std::size_t p = 0; p < parts.size(); ++p) {
      std::string accepts;
      if (!t.CompileFilter(parts[p].filter, accepts, part_params)) return std::nullopt;
      part_of += " WHEN " + (accepts.empty() ? std::string("1") : "(" + accepts + ")") + " THEN " +
                 std::to_string(p);
    }
    part_of += " END";
    params = part_params;
  }
  std::string sql = "SELECT rid, " + (part_of.empty() ? std::string("0") : part_of);
  // A field read as a value of its type (a first field, a sum, the visit) is selected once however
  // many read it: each column of the statement costs SQLite a step per record. Keys keep columns
  // of their own, read by their stored type, which reading a value of another type would convert;
  // the visit, which reads last, shares them.
  int col = 2;
  std::vector<int> plain_col(t.fields.size() + 1, 0);
  const auto plain = [&](int s) {
    int& at = plain_col[static_cast<std::size_t>(s)];
    if (at == 0) {
      sql += ", " + ColumnName(s);
      at = col++;
    }
    return at;
  };
  for (Grouping& grouping : groupings) {
    for (int s : grouping.keys) {
      sql += ", " + ColumnName(s);
      grouping.key_cols.push_back(col++);
    }
    for (int s : grouping.firsts) grouping.first_cols.push_back(plain(s));
  }
  for (std::size_t g = 0; g < groupings.size(); ++g) {
    for (std::size_t i = 0; i < groupings[g].sums.size(); ++i) {
      std::string when;
      if (!t.CompileFilter(specs[g].sums[i].filter, when, params)) return std::nullopt;
      if (when.empty()) {
        groupings[g].sum_cols.push_back(plain(groupings[g].sums[i]));
      } else {
        sql += ", CASE WHEN " + when + " THEN " + ColumnName(groupings[g].sums[i]) + " ELSE 0 END";
        groupings[g].sum_cols.push_back(col++);
      }
    }
  }
  // Each sum's column is read once a record, whichever groupings sum it or the visit views it.
  std::vector<int> number_cols;
  for (const Grouping& grouping : groupings) {
    for (int c : grouping.sum_cols) {
      if (std::find(number_cols.begin(), number_cols.end(), c) == number_cols.end()) number_cols.push_back(c);
    }
  }
  std::vector<int> visited, visit_cols;
  // Where a view comes from: a text key's bytes as the key read them (grouping, key), a number as
  // read for the sums (-1, column), or the column read for the view (-1, 0).
  std::vector<std::pair<int, int>> view_from;
  const bool visiting = visit.visit || visit.view;
  if (visiting) {
    for (const std::string& name : visit.fields) {
      const int s = t.ColumnOf(name);
      if (s == 0) return std::nullopt;
      visited.push_back(s);
      const FieldType type = t.fields[static_cast<std::size_t>(s) - 1].type;
      const bool text = type == FieldType::Text || type == FieldType::Memo;
      int at = 0;
      std::pair<int, int> from{-1, 0};
      for (std::size_t g = 0; g < groupings.size(); ++g) {
        for (std::size_t k = 0; k < groupings[g].keys.size(); ++k) {
          if (groupings[g].keys[k] != s) continue;
          at = groupings[g].key_cols[k];
          if (text) from = {static_cast<int>(g), static_cast<int>(k)};
        }
      }
      visit_cols.push_back(at != 0 ? at : plain(s));
      const bool number = type == FieldType::Double || type == FieldType::Float;
      if (number && std::find(number_cols.begin(), number_cols.end(), visit_cols.back()) != number_cols.end())
        from = {-1, visit_cols.back()};
      view_from.push_back(from);
    }
  }
  for (Grouping& grouping : groupings) grouping.key_texts.resize(grouping.keys.size());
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

  sqlite3_stmt* row_in = stmt.get();
  // The grouping's fields of the record in hand, as its key's first record.
  const auto take_first = [&](const Grouping& grouping, GroupSumRow& row) {
    row.first_record = sqlite3_column_int(row_in, 0);
    row.first.clear();
    for (std::size_t i = 0; i < grouping.firsts.size(); ++i) {
      row.first.push_back(
          table_detail::ColumnValue(row_in, grouping.first_cols[i], t.fields[grouping.firsts[i] - 1].type));
    }
  };
  FieldRow visited_row;
  visited_row.values.resize(visited.size());
  std::vector<ValueView> visited_views(visited.size());
  std::vector<std::uint32_t> visited_rows(groupings.size());
  // The record's numbers by statement column, NaN for a NULL.
  std::vector<double> number_at(static_cast<std::size_t>(col), 0.0);
  while ((rc = sqlite3_step(row_in)) == SQLITE_ROW) {
    if (sqlite3_column_type(row_in, 1) == SQLITE_NULL) continue;
    const int part = sqlite3_column_int(row_in, 1);
    const bool negated = parts[static_cast<std::size_t>(part)].negated;
    // The keys first, their look-ups asked for; the views are taken while the slots arrive (over a
    // year's goods items the look-up misses the cache more often than not). The lines of one
    // document lie together and mostly share their key: no look-up for those.
    for (Grouping& grouping : groupings) {
      grouping.key.clear();
      for (std::size_t i = 0; i < grouping.keys.size(); ++i)
        AppendGroupKey(row_in, grouping.key_cols[i], grouping.key, grouping.key_texts[i]);
      grouping.same_key = !grouping.rows.empty() && grouping.key == grouping.last_key;
      if (!grouping.same_key) {
        grouping.hash = KeyRows::Hash(grouping.key);
        grouping.row_of_key.Prefetch(grouping.hash);
      }
    }
    for (const int c : number_cols) {
      number_at[static_cast<std::size_t>(c)] =
          sqlite3_column_type(row_in, c) == SQLITE_NULL ? std::nan("") : sqlite3_column_double(row_in, c);
    }
    // After the keys: a key's column is read by its stored type first, and only then as a value.
    if (visit.view) {
      for (std::size_t i = 0; i < visited.size(); ++i) {
        const auto [g, k] = view_from[i];
        if (g >= 0 && groupings[static_cast<std::size_t>(g)].key_texts[static_cast<std::size_t>(k)].kind ==
                          Value::Kind::Text) {
          visited_views[i] = groupings[static_cast<std::size_t>(g)].key_texts[static_cast<std::size_t>(k)];
        } else if (g < 0 && k != 0) {
          const double number = number_at[static_cast<std::size_t>(k)];
          visited_views[i] = {Value::Kind::Real, std::isnan(number) ? 0.0 : number, {}};
        } else {
          visited_views[i] = table_detail::ColumnView(row_in, visit_cols[i], t.fields[visited[i] - 1].type);
        }
      }
    }
    for (Grouping& grouping : groupings) {
      if (!grouping.same_key) {
        bool added = false;
        grouping.last_row = grouping.row_of_key.Find(grouping.key, grouping.hash, added);
        std::swap(grouping.last_key, grouping.key);
        if (added) {
          GroupSumRow row;
          for (std::size_t i = 0; i < grouping.keys.size(); ++i) {
            row.keys.push_back(
                table_detail::ColumnValue(row_in, grouping.key_cols[i], t.fields[grouping.keys[i] - 1].type));
          }
          take_first(grouping, row);
          grouping.rows.push_back(std::move(row));
          grouping.tallies.push_back({0, part});
          grouping.sum_values.resize(grouping.sum_values.size() + grouping.sums.size(), 0.0);
        }
      }
      const std::uint32_t r = grouping.last_row;
      Grouping::Tally& tally = grouping.tallies[r];
      ++tally.count;
      // Within a part the records come in record order, so only an earlier part's record comes
      // before the key's first one so far.
      if (part < tally.first_part) {
        take_first(grouping, grouping.rows[r]);
        tally.first_part = part;
      }
      double* sums = grouping.sum_values.data() + static_cast<std::size_t>(r) * grouping.sums.size();
      std::deque<double>* later = part == 0 ? nullptr : &grouping.later[static_cast<std::size_t>(part)];
      if (later != nullptr) later->push_back(r);
      for (std::size_t i = 0; i < grouping.sums.size(); ++i) {
        // As total(): NULLs are left out.
        double value = number_at[static_cast<std::size_t>(grouping.sum_cols[i])];
        if (negated && !std::isnan(value)) value = Negated(value);
        if (later != nullptr) {
          later->push_back(value);
        } else if (!std::isnan(value)) {
          sums[i] += value;
        }
      }
    }
    if (visit.visit) {
      visited_row.record = sqlite3_column_int(row_in, 0);
      for (std::size_t i = 0; i < visited.size(); ++i) {
        visited_row.values[i] =
            table_detail::ColumnValue(row_in, visit_cols[i], t.fields[visited[i] - 1].type);
      }
      visit.visit(visited_row, part);
    } else if (visit.view) {
      for (std::size_t g = 0; g < groupings.size(); ++g) visited_rows[g] = groupings[g].last_row;
      visit.view(sqlite3_column_int(row_in, 0), visited_views, part, visited_rows);
    }
  }
  if (rc != SQLITE_DONE) {
    t.FailRc(rc);
    return std::nullopt;
  }
  std::vector<std::vector<GroupSumRow>> out;
  for (Grouping& grouping : groupings) {
    const std::size_t n = grouping.sums.size();
    for (const std::deque<double>& part : grouping.later) {
      for (auto at = part.begin(); at != part.end(); at += static_cast<long>(n) + 1) {
        double* sums = grouping.sum_values.data() + static_cast<std::size_t>(*at) * n;
        for (std::size_t i = 0; i < n; ++i) {
          if (!std::isnan(at[static_cast<long>(i) + 1])) sums[i] += at[static_cast<long>(i) + 1];
        }
      }
    }
    for (std::size_t r = 0; r < grouping.rows.size(); ++r) {
      grouping.rows[r].count = grouping.tallies[r].count;
      grouping.rows[r].sums.assign(grouping.sum_values.begin() + static_cast<long>(r * n),
                                   grouping.sum_values.begin() + static_cast<long>((r + 1) * n));
    }
    // What the pass kept aside goes before the rows are put in order (a year's lines: several MB).
    grouping.later = {};
    grouping.sum_values = {};
    grouping.row_of_key = {};
    if (parts.size() > 1) {
      // The rows in the order of their first records, part by part.
      std::vector<std::size_t> order(grouping.rows.size());
      std::iota(order.begin(), order.end(), std::size_t{0});
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(grouping.tallies[a].first_part, grouping.rows[a].first_record) <
               std::pair(grouping.tallies[b].first_part, grouping.rows[b].first_record);
      });
      std::vector<GroupSumRow> ordered;
      ordered.reserve(order.size());
      for (std::size_t r : order) ordered.push_back(std::move(grouping.rows[r]));
      grouping.rows = std::move(ordered);
    }
    out.push_back(std::move(grouping.rows));
  }
  return out;
}

}  // namespace rt
