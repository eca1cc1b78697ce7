// Sums per key from one statement: the accepted records in record order, gathered per key here,
// each key's row carrying its first record. Records of later parts wait for the pass to end, so
// the sums add up part by part without a second read. With an order, each record's order key is
// read too and a key's first record is the one that comes first in it: the rows follow their first
// records in that order without the records being sorted.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>
#include <string_view>

#include "runtime/table/table_impl.h"
#include "runtime/text/hash_slots.h"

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

// A grouping's rows by key, the keys' bytes kept one after the other, so that each of a year's
// lines finds its key's row without chasing a node per key.
class KeyRows {
 public:
  static std::uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  void Prefetch(std::uint64_t hash) const { rows_.Prefetch(hash); }
  // The row of `key` (whose Hash is `hash`), made as row `Size()` when the key is new (then `added`
  // is true).
  std::uint32_t Find(std::string_view key, std::uint64_t hash, bool& added) {
    const HashSlots::Look look = rows_.Find(hash, [&](std::uint32_t row) { return KeyOf(row) == key; });
    added = !look.found;
    if (look.found) return look.value;
    const auto row = static_cast<std::uint32_t>(key_end_.size());
    keys_ += key;
    key_end_.push_back(keys_.size());
    rows_.Add(look, hash, row);
    return row;
  }
  std::size_t Size() const { return key_end_.size(); }

 private:
  std::string_view KeyOf(std::uint32_t row) const {
    const std::size_t begin = row == 0 ? 0 : key_end_[row - 1];
    return std::string_view(keys_).substr(begin, key_end_[row] - begin);
  }

  HashSlots rows_;
  std::string keys_;
  std::vector<std::size_t> key_end_;
};

// One grouping of the pass: its columns in the statement and the rows made so far.
struct Grouping {
  std::vector<int> keys, firsts, sums;              // storage columns
  std::vector<int> key_cols, first_cols, sum_cols;  // their columns in the statement
  std::vector<ValueView> key_texts;                 // the record's keys as AppendGroupKey saw them
  double (*read_as)(double) = nullptr;              // the spec's reading of each summed value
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
  // Each row's first record's order key, with an order: the order's width of cells per row.
  std::vector<table_detail::KeptOrderCell> first_keys;
  std::vector<double> sum_values;
  // The values of a later part's records, added to their row's sums once the earlier parts are in:
  // per part, each record's row, then its values (NaN for a NULL), in record order. In chunks, so
  // that a year of them never needs one large block, nor a copy of it.
  std::vector<std::deque<double>> later;
};

double Negated(double x) { return std::fabs(x) > TableFilter::kTolerance ? -x : x; }

using table_detail::ColumnName;
using table_detail::Param;
using table_detail::Stmt;

// One grouped pass: the statement built from the groupings, the records read in record order into
// their rows (and handed to the visit), then the rows finished. Each step is a method so that the
// per-record work reads as what it does; they are all inlined into the one loop.
class GroupedPass {
 public:
  GroupedPass(TableFile::Impl& t, const std::vector<GroupPart>& parts, const TableFile::GroupVisit& visit)
      : t_(t), parts_(parts), visit_(visit) {}

  // The groupings' storage columns, or false when a field is missing or of the wrong type.
  bool ResolveFields(const std::vector<GroupSumSpec>& specs);
  // The statement of the pass, prepared and bound.
  bool Prepare(const std::vector<GroupSumSpec>& specs, const Selection& selection);
  // Reads every record; false on a read error.
  bool Run();
  // Each grouping's rows, with the later parts' values added.
  std::vector<std::vector<GroupSumRow>> Rows();

 private:
  // The statement's columns, in this order: record number, part, then per grouping its keys and
  // first fields, the sums, and what the visit reads beside them.
  bool PartColumn(std::string& part_of, std::vector<Param>& part_params) const;
  int PlainColumn(int s);
  bool AddVisitedColumns();
  // The steps of one record.
  void ReadKeys();
  // False, with the engine's reason, when a figure the pass hands on is no number.
  bool ReadNumbers();
  void TakeViews();
  void AddToRow(Grouping& grouping, int part, bool negated);
  void TakeFirst(const Grouping& grouping, GroupSumRow& row) const;
  void HandOver(int part);
  bool Ordered() const { return !order_cols_.empty(); }
  // After the pass.
  static void AddLaterParts(Grouping& grouping);
  void Finish(Grouping& grouping) const;

  FieldType TypeOf(int s) const { return t_.fields[static_cast<std::size_t>(s) - 1].type; }

  TableFile::Impl& t_;
  const std::vector<GroupPart>& parts_;
  const TableFile::GroupVisit& visit_;
  std::vector<Grouping> groupings_;

  std::string sql_;
  std::vector<Param> params_;
  int col_ = 2;                 // the statement's next column
  std::vector<int> plain_col_;  // per storage column, its column read as a value (0: none yet)
  // Each sum's column is read once a record, whichever groupings sum it or the visit views it.
  std::vector<int> number_cols_;
  // The number columns read as values besides the sums (keys, first fields, the visit's), with
  // their storage columns: each is checked for a figure that is no number, as the sums are.
  std::vector<std::pair<int, int>> other_number_cols_;
  std::vector<int> number_fields_;  // the storage column of each of number_cols_
  std::vector<int> visited_, visit_cols_;
  // Where a view comes from: a text key's bytes as the key read them (grouping, key), a number as
  // read for the sums (-1, column), or the column read for the view (-1, 0).
  std::vector<std::pair<int, int>> view_from_;

  Stmt stmt_;
  sqlite3_stmt* row_in_ = nullptr;
  // The record's numbers by statement column, NaN for a NULL.
  std::vector<double> number_at_;
  FieldRow visited_row_;
  std::vector<ValueView> visited_views_;
  std::vector<std::uint32_t> visited_rows_;
  // The order's columns in the statement, and the record's key in it (table_order.h), compared
  // cell by cell: building comparable bytes for every record cost a year's pass a tenth more.
  std::vector<int> order_cols_;
  std::vector<table_detail::OrderCellView> order_key_;
  // Whether the record's key comes before row r's first record's.
  bool OrderBefore(const Grouping& grouping, std::uint32_t r) const {
    return table_detail::CompareOrderCells(
               order_key_.data(), grouping.first_keys.data() + r * order_key_.size(), order_key_.size()) < 0;
  }
  void KeepOrderKey(Grouping& grouping, std::uint32_t r) const {
    table_detail::KeptOrderCell* kept = grouping.first_keys.data() + r * order_key_.size();
    for (std::size_t i = 0; i < order_key_.size(); ++i) {
      kept[i].rank = order_key_[i].rank;
      kept[i].number = order_key_[i].number;
      if (order_key_[i].rank > 1) kept[i].bytes.assign(order_key_[i].bytes);
    }
  }
};

bool GroupedPass::ResolveFields(const std::vector<GroupSumSpec>& specs) {
  groupings_.resize(specs.size());
  for (std::size_t g = 0; g < specs.size(); ++g) {
    const GroupSumSpec& spec = specs[g];
    Grouping& grouping = groupings_[g];
    if (spec.keys.empty() || spec.keys.size() > 2) {
      t_.Fail("分组求和需要一个或两个分组字段");
      return false;
    }
    grouping.read_as = spec.read_as;
    for (const std::string& name : spec.keys) grouping.keys.push_back(t_.ColumnOf(name));
    for (const std::string& name : spec.first_fields) grouping.firsts.push_back(t_.ColumnOf(name));
    for (const GroupSumSpec::SumOf& sum : spec.sums) {
      const int s = t_.ColumnOf(sum.field);
      if (s != 0 && table_detail::IsTextField(TypeOf(s))) {
        t_.Fail("求和字段不是数值字段：" + sum.field);
        return false;
      }
      grouping.sums.push_back(s);
    }
    for (const auto* list : {&grouping.keys, &grouping.firsts, &grouping.sums}) {
      for (int s : *list) {
        if (s == 0) return false;
      }
    }
    grouping.later.resize(parts_.size());
  }
  return true;
}

// The part of a record: the index of the first part accepting it, or NULL for a record of none
// (passed over here rather than tested again in the WHERE clause). Empty when one part takes all.
bool GroupedPass::PartColumn(std::string& part_of, std::vector<Param>& part_params) const {
  if (parts_.size() > 1 || !parts_.front().filter.IsEmpty()) {
    part_of = "CASE";
    for (std::size_t p = 0; p < parts_.size(); ++p) {
      std::string accepts;
      if (!t_.CompileFilter(parts_[p].filter, accepts, part_params)) return false;
      part_of += " WHEN " + (accepts.empty() ? std::string("1") : "(" + accepts + ")") + " THEN " +
                 std::to_string(p);
    }
    part_of += " END";
  }
  return true;
}

// A field read as a value of its type (a first field, a sum, the visit) is selected once however
// many read it: each column of the statement costs SQLite a step per record.
int GroupedPass::PlainColumn(int s) {
  int& at = plain_col_[static_cast<std::size_t>(s)];
  if (at == 0) {
    sql_ += ", " + ColumnName(s);
    at = col_++;
  }
  return at;
}

// The visit's fields: a key's column where a grouping reads the field as key (the visit reads
// last, so the key has been read by its stored type first), else a plain column.
bool GroupedPass::AddVisitedColumns() {
  for (const std::string& name : visit_.fields) {
    const int s = t_.ColumnOf(name);
    if (s == 0) return false;
    visited_.push_back(s);
    const FieldType type = TypeOf(s);
    const bool text = type == FieldType::Text || type == FieldType::Memo;
    int at = 0;
    std::pair<int, int> from{-1, 0};
    for (std::size_t g = 0; g < groupings_.size(); ++g) {
      for (std::size_t k = 0; k < groupings_[g].keys.size(); ++k) {
        if (groupings_[g].keys[k] != s) continue;
        at = groupings_[g].key_cols[k];
        if (text) from = {static_cast<int>(g), static_cast<int>(k)};
      }
    }
    visit_cols_.push_back(at != 0 ? at : PlainColumn(s));
    const bool number = type == FieldType::Double || type == FieldType::Float;
    if (number &&
        std::find(number_cols_.begin(), number_cols_.end(), visit_cols_.back()) != number_cols_.end())
      from = {-1, visit_cols_.back()};
    view_from_.push_back(from);
  }
  return true;
}

// The keys are gathered by the pass rather than by GROUP BY, whose sort of every accepted record
// cost more than the pass itself; each key keeps its first record's fields.
bool GroupedPass::Prepare(const std::vector<GroupSumSpec>& specs, const Selection& selection) {
  std::string part_of;
  std::vector<Param> part_params;
  if (!PartColumn(part_of, part_params)) return false;
  params_ = part_params;
  sql_ = "SELECT rid, " + (part_of.empty() ? std::string("0") : part_of);
  plain_col_.assign(t_.fields.size() + 1, 0);
  // Keys keep columns of their own, read by their stored type, which reading a value of another
  // type would convert.
  for (Grouping& grouping : groupings_) {
    for (int s : grouping.keys) {
      sql_ += ", " + ColumnName(s);
      grouping.key_cols.push_back(col_++);
    }
    for (int s : grouping.firsts) grouping.first_cols.push_back(PlainColumn(s));
  }
  for (std::size_t g = 0; g < groupings_.size(); ++g) {
    Grouping& grouping = groupings_[g];
    for (std::size_t i = 0; i < grouping.sums.size(); ++i) {
      std::string when;
      if (!t_.CompileFilter(specs[g].sums[i].filter, when, params_)) return false;
      if (when.empty()) {
        grouping.sum_cols.push_back(PlainColumn(grouping.sums[i]));
      } else {
        sql_ += ", CASE WHEN " + when + " THEN " + ColumnName(grouping.sums[i]) + " ELSE 0 END";
        grouping.sum_cols.push_back(col_++);
      }
    }
  }
  for (const Grouping& grouping : groupings_) {
    for (std::size_t i = 0; i < grouping.sum_cols.size(); ++i) {
      const int c = grouping.sum_cols[i];
      if (std::find(number_cols_.begin(), number_cols_.end(), c) != number_cols_.end()) continue;
      number_cols_.push_back(c);
      number_fields_.push_back(grouping.sums[i]);
    }
  }
  if ((visit_.visit || visit_.view) && !AddVisitedColumns()) return false;
  if (!selection.order().IsRecordOrder()) {
    // The visit hands records over as the pass reads them, in record order.
    if (visit_.visit || visit_.view) return t_.Fail("逐条交出记录的分组求和不能另指顺序");
    std::vector<int> order;
    if (!t_.OrderColumns(selection.order(), order)) return false;
    for (const int s : order) {
      sql_ += ", " + ColumnName(s);
      order_cols_.push_back(col_++);
    }
    order_key_.resize(order_cols_.size());
  }
  const auto check_other = [&](int c, int s) {
    const bool number =
        TypeOf(s) == FieldType::Double || TypeOf(s) == FieldType::Float || TypeOf(s) == FieldType::DateTime;
    const auto same = [c](const std::pair<int, int>& other) { return other.first == c; };
    if (number && std::find(number_cols_.begin(), number_cols_.end(), c) == number_cols_.end() &&
        std::none_of(other_number_cols_.begin(), other_number_cols_.end(), same))
      other_number_cols_.emplace_back(c, s);
  };
  for (const Grouping& grouping : groupings_) {
    for (std::size_t i = 0; i < grouping.keys.size(); ++i)
      check_other(grouping.key_cols[i], grouping.keys[i]);
    for (std::size_t i = 0; i < grouping.firsts.size(); ++i)
      check_other(grouping.first_cols[i], grouping.firsts[i]);
  }
  for (std::size_t i = 0; i < visited_.size(); ++i) check_other(visit_cols_[i], visited_[i]);
  for (Grouping& grouping : groupings_) grouping.key_texts.resize(grouping.keys.size());
  std::string where;
  if (!t_.CompileFilter(selection.filter(), where, params_)) return false;
  sql_ += " FROM " + t_.Qualified("records") + (where.empty() ? "" : " WHERE " + where) + " ORDER BY rid";
  const int rc = stmt_.Prepare(t_.db, sql_);
  if (rc != SQLITE_OK) {
    t_.FailRc(rc);
    return false;
  }
  for (std::size_t i = 0; i < params_.size(); ++i)
    table_detail::Bind(stmt_.get(), static_cast<int>(i) + 1, params_[i]);
  row_in_ = stmt_.get();
  return true;
}

// The keys first, their look-ups asked for; the views are taken while the slots arrive (over a
// year's goods items the look-up misses the cache more often than not). The lines of one document
// lie together and mostly share their key: no look-up for those.
void GroupedPass::ReadKeys() {
  for (Grouping& grouping : groupings_) {
    grouping.key.clear();
    for (std::size_t i = 0; i < grouping.keys.size(); ++i)
      AppendGroupKey(row_in_, grouping.key_cols[i], grouping.key, grouping.key_texts[i]);
    grouping.same_key = !grouping.rows.empty() && grouping.key == grouping.last_key;
    if (!grouping.same_key) {
      grouping.hash = KeyRows::Hash(grouping.key);
      grouping.row_of_key.Prefetch(grouping.hash);
    }
  }
}

bool GroupedPass::ReadNumbers() {
  for (std::size_t i = 0; i < number_cols_.size(); ++i) {
    const int c = number_cols_[i];
    const int stored = sqlite3_column_type(row_in_, c);
    const double number = stored == SQLITE_NULL ? std::nan("") : sqlite3_column_double(row_in_, c);
    // A sum would carry an infinity on, and two of opposite signs would add up to nothing; a text
    // that is no figure would add as 0.
    if (std::isinf(number) ||
        ((stored == SQLITE_TEXT || stored == SQLITE_BLOB) &&
         table_detail::NotANumber(sqlite3_column_value(row_in_, c),
                                  t_.fields[static_cast<std::size_t>(number_fields_[i]) - 1].type))) {
      t_.Fail(table_detail::NotANumberText(t_.fields[static_cast<std::size_t>(number_fields_[i]) - 1].name,
                                           sqlite3_column_int64(row_in_, 0)));
      return false;
    }
    number_at_[static_cast<std::size_t>(c)] = number;
  }
  for (const auto& [c, s] : other_number_cols_) {
    if (!table_detail::ColumnNotANumber(row_in_, c, t_.fields[static_cast<std::size_t>(s) - 1].type))
      continue;
    t_.Fail(table_detail::NotANumberText(t_.fields[static_cast<std::size_t>(s) - 1].name,
                                         sqlite3_column_int64(row_in_, 0)));
    return false;
  }
  return true;
}

// After the keys: a key's column is read by its stored type first, and only then as a value.
void GroupedPass::TakeViews() {
  for (std::size_t i = 0; i < visited_.size(); ++i) {
    const auto [g, k] = view_from_[i];
    if (g >= 0 && groupings_[static_cast<std::size_t>(g)].key_texts[static_cast<std::size_t>(k)].kind ==
                      Value::Kind::Text) {
      visited_views_[i] = groupings_[static_cast<std::size_t>(g)].key_texts[static_cast<std::size_t>(k)];
    } else if (g < 0 && k != 0) {
      const double number = number_at_[static_cast<std::size_t>(k)];
      visited_views_[i] = {Value::Kind::Real, std::isnan(number) ? 0.0 : number, {}};
    } else {
      visited_views_[i] = table_detail::ColumnView(row_in_, visit_cols_[i], TypeOf(visited_[i]));
    }
  }
}

// The grouping's fields of the record in hand, as its key's first record.
void GroupedPass::TakeFirst(const Grouping& grouping, GroupSumRow& row) const {
  row.first_record = sqlite3_column_int(row_in_, 0);
  row.first.clear();
  for (std::size_t i = 0; i < grouping.firsts.size(); ++i)
    row.first.push_back(
        table_detail::ColumnValue(row_in_, grouping.first_cols[i], TypeOf(grouping.firsts[i])));
}

void GroupedPass::AddToRow(Grouping& grouping, int part, bool negated) {
  if (!grouping.same_key) {
    bool added = false;
    grouping.last_row = grouping.row_of_key.Find(grouping.key, grouping.hash, added);
    std::swap(grouping.last_key, grouping.key);
    if (added) {
      GroupSumRow row;
      for (std::size_t i = 0; i < grouping.keys.size(); ++i)
        row.keys.push_back(
            table_detail::ColumnValue(row_in_, grouping.key_cols[i], TypeOf(grouping.keys[i])));
      TakeFirst(grouping, row);
      grouping.rows.push_back(std::move(row));
      grouping.tallies.push_back({0, part});
      if (Ordered()) {
        grouping.first_keys.resize(grouping.first_keys.size() + order_key_.size());
        KeepOrderKey(grouping, static_cast<std::uint32_t>(grouping.rows.size() - 1));
      }
      grouping.sum_values.resize(grouping.sum_values.size() + grouping.sums.size(), 0.0);
    }
  }
  const std::uint32_t r = grouping.last_row;
  Grouping::Tally& tally = grouping.tallies[r];
  ++tally.count;
  // Within a part the records come in record order, so only an earlier part's record comes before
  // the key's first one so far; with an order, also one of the same part whose key is below it (an
  // equal key keeps the earlier record).
  if (part < tally.first_part || (Ordered() && part == tally.first_part && OrderBefore(grouping, r))) {
    TakeFirst(grouping, grouping.rows[r]);
    tally.first_part = part;
    if (Ordered()) KeepOrderKey(grouping, r);
  }
  // The first part's values are added now; a later part's wait until the earlier parts are in, so
  // that each sum adds up part by part.
  double* sums = grouping.sum_values.data() + static_cast<std::size_t>(r) * grouping.sums.size();
  std::deque<double>* later = part == 0 ? nullptr : &grouping.later[static_cast<std::size_t>(part)];
  if (later != nullptr) later->push_back(r);
  for (std::size_t i = 0; i < grouping.sums.size(); ++i) {
    // As total(): NULLs are left out.
    double value = number_at_[static_cast<std::size_t>(grouping.sum_cols[i])];
    if (grouping.read_as != nullptr && !std::isnan(value)) value = grouping.read_as(value);
    if (negated && !std::isnan(value)) value = Negated(value);
    if (later != nullptr) {
      later->push_back(value);
    } else if (!std::isnan(value)) {
      sums[i] += value;
    }
  }
}

void GroupedPass::HandOver(int part) {
  if (visit_.visit) {
    visited_row_.record = sqlite3_column_int(row_in_, 0);
    for (std::size_t i = 0; i < visited_.size(); ++i)
      visited_row_.values[i] = table_detail::ColumnValue(row_in_, visit_cols_[i], TypeOf(visited_[i]));
    visit_.visit(visited_row_, part);
  } else if (visit_.view) {
    for (std::size_t g = 0; g < groupings_.size(); ++g) visited_rows_[g] = groupings_[g].last_row;
    visit_.view(sqlite3_column_int(row_in_, 0), visited_views_, part, visited_rows_);
  }
}

bool GroupedPass::Run() {
  visited_row_.values.resize(visited_.size());
  visited_views_.resize(visited_.size());
  visited_rows_.resize(groupings_.size());
  number_at_.assign(static_cast<std::size_t>(col_), 0.0);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(row_in_)) == SQLITE_ROW) {
    if (sqlite3_column_type(row_in_, 1) == SQLITE_NULL) continue;
    const int part = sqlite3_column_int(row_in_, 1);
    const bool negated = parts_[static_cast<std::size_t>(part)].negated;
    if (Ordered()) {
      for (std::size_t i = 0; i < order_cols_.size(); ++i)
        table_detail::ReadOrderCell(row_in_, order_cols_[i], order_key_[i]);
    }
    ReadKeys();
    if (!ReadNumbers()) return false;
    if (visit_.view) TakeViews();
    for (Grouping& grouping : groupings_) AddToRow(grouping, part, negated);
    HandOver(part);
  }
  if (rc != SQLITE_DONE) {
    t_.FailRc(rc);
    return false;
  }
  return true;
}

// Per part, each record's row then its values, in record order: added part after part.
void GroupedPass::AddLaterParts(Grouping& grouping) {
  const std::size_t n = grouping.sums.size();
  for (const std::deque<double>& part : grouping.later) {
    for (auto at = part.begin(); at != part.end(); at += static_cast<long>(n) + 1) {
      double* sums = grouping.sum_values.data() + static_cast<std::size_t>(*at) * n;
      for (std::size_t i = 0; i < n; ++i) {
        if (!std::isnan(at[static_cast<long>(i) + 1])) sums[i] += at[static_cast<long>(i) + 1];
      }
    }
  }
}

void GroupedPass::Finish(Grouping& grouping) const {
  const std::size_t n = grouping.sums.size();
  for (std::size_t r = 0; r < grouping.rows.size(); ++r) {
    grouping.rows[r].count = grouping.tallies[r].count;
    grouping.rows[r].sums.assign(grouping.sum_values.begin() + static_cast<long>(r * n),
                                 grouping.sum_values.begin() + static_cast<long>((r + 1) * n));
  }
  // What the pass kept aside goes before the rows are put in order (a year's lines: several MB).
  grouping.later = {};
  grouping.sum_values = {};
  grouping.row_of_key = {};
  if (parts_.size() > 1 || Ordered()) {
    // The rows in the order of their first records, part by part.
    std::vector<std::size_t> order(grouping.rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::size_t width = order_key_.size();
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (grouping.tallies[a].first_part != grouping.tallies[b].first_part)
        return grouping.tallies[a].first_part < grouping.tallies[b].first_part;
      const int c = table_detail::CompareOrderCells(grouping.first_keys.data() + a * width,
                                                    grouping.first_keys.data() + b * width, width);
      if (c != 0) return c < 0;
      return grouping.rows[a].first_record < grouping.rows[b].first_record;
    });
    std::vector<GroupSumRow> ordered;
    ordered.reserve(order.size());
    for (std::size_t r : order) ordered.push_back(std::move(grouping.rows[r]));
    grouping.rows = std::move(ordered);
  }
}

std::vector<std::vector<GroupSumRow>> GroupedPass::Rows() {
  std::vector<std::vector<GroupSumRow>> out;
  for (Grouping& grouping : groupings_) {
    AddLaterParts(grouping);
    Finish(grouping);
    out.push_back(std::move(grouping.rows));
  }
  return out;
}

}  // namespace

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
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return std::nullopt;
  if (selection.condition()) {
    t.Fail("分组求和只能用声明式条件，不能用条件过程");
    return std::nullopt;
  }
  if (parts.empty()) {
    t.Fail("分组求和没有记录部分");
    return std::nullopt;
  }
  GroupedPass pass(t, parts, visit);
  if (!pass.ResolveFields(specs) || !pass.Prepare(specs, selection) || !pass.Run()) return std::nullopt;
  return pass.Rows();
}

}  // namespace rt
