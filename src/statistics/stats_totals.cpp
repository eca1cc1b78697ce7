#include "statistics/stats_totals.h"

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

void RemoveTable(const std::string& path) {
  rt::RemoveFile(path);
  rt::RemoveFile(rt::MemoCompanionPath(path));
}

// Groups the lines and writes one record per key: the keys, the first fields, then the sums, each
// field described as in sjk.edb.
bool WriteTotals(const rt::TableFile& lines, std::string_view path, std::string_view password,
                 const std::vector<std::string>& keys, const std::vector<std::string>& first,
                 const std::vector<std::string>& sums) {
  rt::GroupSumSpec spec;
  spec.keys = keys;
  for (const std::string& sum : sums) spec.sums.push_back({sum, {}});
  spec.first_fields = first;
  const std::optional<std::vector<rt::GroupSumRow>> rows = lines.GroupSums(spec);
  if (!rows) return false;
  std::vector<rt::FieldDesc> fields;
  for (const auto* names : {&keys, &first, &sums}) {
    for (const std::string& name : *names) {
      for (const rt::FieldDesc& field : lines.Fields())
        if (field.name == name) fields.push_back(field);
    }
  }
  if (!rt::CreateTable(path, fields)) return false;
  rt::TableFile totals;
  if (!totals.Open(path, "")) return false;
  if (!password.empty() && !totals.ChangePassword(password)) return false;
  if (!totals.Begin()) return false;
  std::vector<rt::Value> values;
  for (const rt::GroupSumRow& row : *rows) {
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

}  // namespace

void RemoveStatsTotals(const StatsTablePaths& paths) {
  RemoveTable(paths.sjkdw);
  RemoveTable(paths.sjksp);
}

bool WriteStatsTotals(const StatsTablePaths& paths, std::string_view password) {
  RemoveStatsTotals(paths);
  rt::TableFile lines;
  const bool written = lines.Open(paths.sjk, password) &&
                       WriteTotals(lines, paths.sjkdw, password, kUnitKeys, {}, kUnitSums) &&
                       WriteTotals(lines, paths.sjksp, password, kGoodsKeys, kGoodsFirst, kGoodsSums);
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
