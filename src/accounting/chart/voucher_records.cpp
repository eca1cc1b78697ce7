// Where a voucher's lines lie in pz.edb (and the tables keyed the same way): the books' order
// readers go by, and writes that touch only the voucher's own records and, for a removal, the
// file's last records.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "accounting/chart/voucher_line.h"

namespace tarvin {

rt::Selection InBookOrder(rt::TableFilter filter) {
  return rt::Selection(std::move(filter), rt::RecordOrder{"年", "月", "号"});
}

namespace {

std::vector<rt::FieldValue> FieldsOf(const std::vector<rt::Value>& values) {
  std::vector<rt::FieldValue> fields;
  for (std::size_t f = 0; f < values.size(); ++f) fields.emplace_back(static_cast<int>(f) + 1, values[f]);
  return fields;
}

// Writes a record whole, with the deletion mark it is to have.
bool WriteRecordAt(rt::TableFile& table, int record, const std::vector<rt::Value>& values, bool marked) {
  if (!table.Goto(record) || !table.Write(FieldsOf(values))) return false;
  if (table.IsDeleted() == marked) return true;
  return marked ? table.MarkDeleted() : table.Recall();
}

using Key = std::tuple<int, int, int>;  // 年, 月, 号 as read

Key KeyAt(const rt::TableFile& table) {
  return {static_cast<int>(std::lround(table.ReadNumber("年"))),
          static_cast<int>(std::lround(table.ReadNumber("月"))), static_cast<int>(table.ReadInt("号"))};
}

// Removes the records `gone` without renumbering the records after them, as a purge would (every
// record after the first one removed: several copies of a year's table). The file's last records
// take their places: the vouchers those belong to are written again over their other records and
// the freed ones, in their order, so each voucher's lines keep their order; then the last records
// go, which renumbers nothing.
bool RemoveRecords(rt::TableFile& table, const std::vector<int>& gone) {
  if (gone.empty()) return true;
  const int count = table.RecordCount();
  const int tail = count - static_cast<int>(gone.size()) + 1;
  const std::set<int> removed(gone.begin(), gone.end());
  std::vector<int> holes;
  for (const int record : removed)
    if (record < tail) holes.push_back(record);
  // The vouchers of the last records that stay; each is written again over its records below the
  // tail and as many holes as it has records in the tail.
  std::map<Key, int> movers;
  for (int record = tail; record <= count; ++record) {
    if (removed.count(record) != 0) continue;
    if (!table.Goto(record)) return false;
    ++movers[KeyAt(table)];
  }
  std::vector<std::string> names;
  for (const rt::FieldDesc& field : table.Fields()) names.push_back(field.name);
  std::size_t next_hole = 0;
  for (const auto& [key, moving] : movers) {
    const auto [year, month, number] = key;
    const std::optional<std::vector<rt::FieldRow>> rows =
        table.ReadFields(names, VoucherKeyFilter(year, month, number));
    if (!rows) return false;
    std::vector<int> places;
    std::vector<const rt::FieldRow*> lines;
    std::vector<bool> marks;
    for (const rt::FieldRow& row : *rows) {
      if (removed.count(row.record) != 0) continue;
      if (!table.Goto(row.record)) return false;
      lines.push_back(&row);
      marks.push_back(table.IsDeleted());
      if (row.record < tail) places.push_back(row.record);
    }
    for (int n = 0; n < moving && next_hole < holes.size(); ++n) places.push_back(holes[next_hole++]);
    std::sort(places.begin(), places.end());
    if (places.size() != lines.size()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!WriteRecordAt(table, places[i], lines[i]->values, marks[i])) return false;
  }
  for (int record = tail; record <= count; ++record)
    if (!table.Goto(record) || !table.MarkDeleted()) return false;
  return table.Purge();
}

}  // namespace

bool DeleteVoucherLines(rt::TableFile& vouchers, const VoucherKey& key) {
  const std::optional<std::vector<rt::FieldRow>> records =
      vouchers.ReadFields({}, VoucherKeyFilter(key.年, key.月, key.号));
  if (!records) return false;
  std::vector<int> gone;
  for (const rt::FieldRow& record : *records) gone.push_back(record.record);
  return RemoveRecords(vouchers, gone);
}

bool ReplaceVoucherRecords(rt::TableFile& table, const rt::TableFilter& old_records,
                           const std::vector<std::vector<rt::Value>>& records) {
  const std::optional<std::vector<rt::FieldRow>> old_rows = table.ReadFields({}, old_records);
  if (!old_rows) return false;
  const std::size_t kept = std::min(records.size(), old_rows->size());
  for (std::size_t i = 0; i < kept; ++i)
    if (!WriteRecordAt(table, (*old_rows)[i].record, records[i], false)) return false;
  for (std::size_t i = kept; i < records.size(); ++i)
    if (!table.Append(records[i])) return false;
  std::vector<int> gone;
  for (std::size_t left = kept; left < old_rows->size(); ++left) gone.push_back((*old_rows)[left].record);
  return RemoveRecords(table, gone);
}

bool ReplaceVoucherLines(rt::TableFile& vouchers, const ChartSides& chart, const rt::TableFilter& old_lines,
                         const std::vector<VoucherLineRecord>& lines) {
  std::vector<std::vector<rt::Value>> records;
  for (const VoucherLineRecord& line : lines) records.push_back(StoredVoucherLine(chart, line));
  return ReplaceVoucherRecords(vouchers, old_lines, records);
}

}  // namespace tarvin
