#include "statistics/stats_totals.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>

#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "statistics/stats_views.h"

namespace tarvin {

namespace {

const std::vector<std::string> kUnitKeys = {"单位名"};
const std::vector<std::string> kUnitSums = {"金额", "利润"};
const std::vector<std::string> kGoodsKeys = {"大类名称", "编号"};
const std::vector<std::string> kGoodsFirst = {"名称", "单位", "实际编号"};
const std::vector<std::string> kGoodsSums = {"数量", "金额", "利润"};

// Positions in StatsTotalsGatherer::LineFields(): 单位名, then 大类名称 to 实际编号 (the goods row's
// keys and first fields), then the three sums.
constexpr std::size_t kUnitAt = 0;
constexpr std::size_t kGoodsAt = 1;
constexpr std::size_t kSumsAt = 6;

bool RemoveTable(const std::string& path) {
  rt::RemoveFile(path);
  rt::RemoveFile(rt::MemoCompanionPath(path));
  return !rt::FileExists(path);
}

// One record per grouped row: the keys, the first fields, then the sums, each field described as
// in the collected lines.
bool WriteTotals(const std::vector<rt::GroupSumRow>& rows, const std::vector<rt::FieldDesc>& line_fields,
                 std::string_view path, std::string_view password, const std::vector<std::string>& keys,
                 const std::vector<std::string>& first, const std::vector<std::string>& sums) {
  std::vector<rt::FieldDesc> fields;
  for (const auto* names : {&keys, &first, &sums}) {
    for (const std::string& name : *names) {
      for (const rt::FieldDesc& field : line_fields)
        if (field.name == name) fields.push_back(field);
    }
  }
  if (!rt::CreateTable(path, fields)) return false;
  rt::TableFile totals;
  if (!totals.Open(path, "")) return false;
  if (!password.empty() && !totals.ChangePassword(password)) return false;
  if (!totals.Begin()) return false;
  std::vector<rt::Value> values;
  for (const rt::GroupSumRow& row : rows) {
    values.assign(row.keys.begin(), row.keys.end());
    values.insert(values.end(), row.first.begin(), row.first.end());
    for (double sum : row.sums) values.emplace_back(sum);
    if (!totals.Append(values)) return false;
  }
  return totals.Commit();
}

// The records of a totals table the filter accepts, as grouped rows of `keys` keys, `first` first
// fields and the rest sums.
std::optional<std::vector<rt::GroupSumRow>> ReadTotals(std::string_view path, std::string_view password,
                                                       const std::vector<std::string>& fields,
                                                       std::size_t keys, std::size_t first,
                                                       const rt::TableFilter& filter = {}) {
  if (!rt::FileExists(path)) return std::nullopt;
  rt::TableFile totals;
  if (!totals.Open(path, password)) return std::nullopt;
  std::vector<rt::GroupSumRow> rows;
  const bool read = totals.VisitFields(fields, filter, [&](const rt::FieldRow& record) {
    rt::GroupSumRow row;
    row.first_record = record.record;
    row.count = 1;
    row.keys.assign(record.values.begin(), record.values.begin() + static_cast<long>(keys));
    row.first.assign(record.values.begin() + static_cast<long>(keys),
                     record.values.begin() + static_cast<long>(keys + first));
    for (std::size_t i = keys + first; i < record.values.size(); ++i)
      row.sums.push_back(record.values[i].ToNumber());
    rows.push_back(std::move(row));
    return true;
  });
  if (!read) return std::nullopt;
  return rows;
}

// A key's parts, each with its length in front, so that two parts never run together.
void AppendKeyPart(std::string& key, const rt::Value& part) {
  const std::string text = part.ToText();
  const auto length = static_cast<std::uint32_t>(text.size());
  key.append(reinterpret_cast<const char*>(&length), sizeof length);
  key += text;
}

std::uint64_t HashOf(const std::string& key) { return std::hash<std::string>{}(key); }

}  // namespace

bool RemoveStatsTotals(const StatsTablePaths& paths) {
  const bool units = RemoveTable(paths.sjkdw);
  const bool goods = RemoveTable(paths.sjksp);
  return units && goods;
}

const std::vector<std::string>& StatsTotalsGatherer::LineFields() {
  static const std::vector<std::string> fields = {"单位名",   "大类名称", "编号", "名称", "单位",
                                                  "实际编号", "数量",     "金额", "利润"};
  return fields;
}

std::size_t StatsTotalsGatherer::Grouping::Find(const std::string& key) {
  if (slot_row.empty()) return rows.size();
  const std::uint64_t hash = HashOf(key);
  const std::size_t mask = slot_row.size() - 1;
  for (std::size_t slot = hash & mask; slot_row[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t row = slot_row[slot] - 1;
    if (slot_hash[slot] == hash && key_of_row[row] == key) return row;
  }
  return rows.size();
}

void StatsTotalsGatherer::Grouping::Remember(const std::string& key, std::size_t row) {
  key_of_row.push_back(key);
  // At most half the slots in use.
  if (2 * key_of_row.size() > slot_row.size()) {
    std::size_t size = 1024;
    while (size < 4 * key_of_row.size()) size *= 2;
    slot_hash.assign(size, 0);
    slot_row.assign(size, 0);
    for (std::size_t r = 0; r < key_of_row.size(); ++r) {
      const std::uint64_t hash = HashOf(key_of_row[r]);
      std::size_t slot = hash & (size - 1);
      while (slot_row[slot] != 0) slot = (slot + 1) & (size - 1);
      slot_hash[slot] = hash;
      slot_row[slot] = static_cast<std::uint32_t>(r + 1);
    }
    return;
  }
  const std::uint64_t hash = HashOf(key);
  std::size_t slot = hash & (slot_row.size() - 1);
  while (slot_row[slot] != 0) slot = (slot + 1) & (slot_row.size() - 1);
  slot_hash[slot] = hash;
  slot_row[slot] = static_cast<std::uint32_t>(row + 1);
}

rt::GroupSumRow& StatsTotalsGatherer::Grouping::RowOf(const std::string& key, const rt::FieldRow& line,
                                                      std::size_t at, std::size_t keys, std::size_t first,
                                                      std::size_t sums) {
  // The lines of one document lie together and mostly share their key: no look-up for those.
  if (rows.empty() || key != last_key) {
    std::size_t found = Find(key);
    if (found == rows.size()) {
      const auto from = line.values.begin() + static_cast<long>(at);
      rt::GroupSumRow row;
      row.first_record = line.record;
      row.keys.assign(from, from + static_cast<long>(keys));
      row.first.assign(from + static_cast<long>(keys), from + static_cast<long>(keys + first));
      row.sums.assign(sums, 0.0);
      rows.push_back(std::move(row));
      Remember(key, found);
    }
    last_key = key;
    last_row = found;
  }
  rt::GroupSumRow& row = rows[last_row];
  ++row.count;
  return row;
}

void StatsTotalsGatherer::Add(const rt::FieldRow& line) {
  const std::vector<rt::Value>& v = line.values;
  // The lines of one document share their unit: its row is the last one's.
  rt::GroupSumRow* unit = nullptr;
  if (!units_.rows.empty() && v[kUnitAt] == units_.rows[units_.last_row].keys[0]) {
    unit = &units_.rows[units_.last_row];
    ++unit->count;
  } else {
    key_.clear();
    AppendKeyPart(key_, v[kUnitAt]);
    unit = &units_.RowOf(key_, line, kUnitAt, 1, 0, kUnitSums.size());
  }
  unit->sums[0] += v[kSumsAt + 1].ToNumber();
  unit->sums[1] += v[kSumsAt + 2].ToNumber();

  key_.clear();
  AppendKeyPart(key_, v[kGoodsAt]);
  AppendKeyPart(key_, v[kGoodsAt + 1]);
  rt::GroupSumRow& goods =
      goods_.RowOf(key_, line, kGoodsAt, kGoodsKeys.size(), kGoodsFirst.size(), kGoodsSums.size());
  for (std::size_t i = 0; i < kGoodsSums.size(); ++i) goods.sums[i] += v[kSumsAt + i].ToNumber();
}

bool StatsTotalsGatherer::Write(const StatsTablePaths& paths, std::string_view password,
                                const std::vector<rt::FieldDesc>& line_fields) const {
  const bool written =
      RemoveStatsTotals(paths) &&
      WriteTotals(units_.rows, line_fields, paths.sjkdw, password, kUnitKeys, {}, kUnitSums) &&
      WriteTotals(goods_.rows, line_fields, paths.sjksp, password, kGoodsKeys, kGoodsFirst, kGoodsSums);
  if (!written) RemoveStatsTotals(paths);
  return written;
}

std::optional<std::vector<rt::GroupSumRow>> UnitTotals(const StatsTablePaths& paths,
                                                       std::string_view password) {
  std::vector<std::string> fields = kUnitKeys;
  fields.insert(fields.end(), kUnitSums.begin(), kUnitSums.end());
  return ReadTotals(paths.sjkdw, password, fields, 1, 0);
}

std::optional<std::vector<rt::GroupSumRow>> CategoryGoodsTotals(const StatsTablePaths& paths,
                                                                std::string_view password,
                                                                std::string_view category_path) {
  std::vector<std::string> fields = {"编号"};
  fields.insert(fields.end(), kGoodsFirst.begin(), kGoodsFirst.end());
  fields.insert(fields.end(), kGoodsSums.begin(), kGoodsSums.end());
  std::optional<std::vector<rt::GroupSumRow>> rows =
      ReadTotals(paths.sjksp, password, fields, 1, kGoodsFirst.size(), CategoryLines(category_path));
  if (!rows) return std::nullopt;
  // Keys compare as stored bytes, as the grouped pass compared them.
  std::unordered_set<std::string> codes;
  for (const rt::GroupSumRow& row : *rows) {
    if (!codes.insert(row.keys[0].ToText()).second) return std::nullopt;
  }
  return rows;
}

}  // namespace tarvin
