/*
 * Turns the grouped sums of a statistics run into two lsk tables, one per unit and one per
 * category and goods item, and reads them back for the views. The run groups by StatsTotalsSpecs,
 * rounds with RoundStatsTotals, then calls WriteStatsTotals; all three rely on units coming first
 * and goods second. A failed write removes both tables. The readers return nullopt when totals
 * cannot be used, which differs from an empty list, where no record matched.
 */
#include "statistics/stats_totals.h"

#include <string>
#include <unordered_set>

#include "core/money.h"
#include "core/read_result.h"
#include "core/table_schema.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "statistics/stats_views.h"

namespace tarvin {

namespace {

// These lists shape the grouping, the table layout and the reads alike. Values travel by position,
// so a reordered list stays consistent, but UnitTotals and CategoryGoodsTotals pass their key
// count as a literal 1.
const std::vector<std::string> kUnitKeys = {"单位名"};
const std::vector<std::string> kUnitSums = {"金额", "利润"};
const std::vector<std::string> kGoodsKeys = {"大类名称", "编号"};
const std::vector<std::string> kGoodsFirst = {"名称", "单位", "实际编号"};
const std::vector<std::string> kGoodsSums = {"数量", "金额", "利润"};

// Success means the table file is gone afterwards, so one that never existed counts as removed.
// The memo companion's removal does not affect the result.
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
  std::vector<std::string> names = keys;
  names.insert(names.end(), first.begin(), first.end());
  names.insert(names.end(), sums.begin(), sums.end());
  const std::vector<rt::FieldDesc> fields = SourceFields(line_fields, names);
  if (!rt::CreateTable(path, fields)) return false;
  rt::TableFile totals;
  if (!totals.Open(path, "")) return false;
  // The password is set before the first record goes in; an empty one skips the step.
  if (!password.empty() && !totals.ChangePassword(password)) return false;
  // An early return from here on leaves the transaction uncommitted; WriteStatsTotals then removes
  // the table.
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
    // A stored record already stands for a whole group, so this is its number in the totals table,
    // not that of a document line, and the count is 1.
    row.first_record = record.record;
    row.count = 1;
    // The values are split by position. With keys = 1 and first = 3, as CategoryGoodsTotals
    // passes, value 0 is the key, 1 to 3 are the first fields and 4 to 6 the sums.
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

// Every row's 编号 differs from the others', compared as stored bytes, as the grouped pass compared
// them.
bool CodesOnce(const std::vector<rt::GroupSumRow>& rows) {
  std::unordered_set<std::string> codes;
  for (const rt::GroupSumRow& row : rows) {
    // Expects 编号 as the first key, so callers leave out or drop 大类名称 beforehand.
    if (!codes.insert(row.keys[0].ToText()).second) return false;
  }
  return true;
}

}  // namespace

bool RemoveStatsTotals(const StatsTablePaths& paths) {
  // Both removals run before the results are combined, so a failure on the first table does not
  // spare the second.
  const bool units = RemoveTable(paths.sjkdw);
  const bool goods = RemoveTable(paths.sjksp);
  return units && goods;
}

std::string RemoveStatsTotalsSaid(const StatsTablePaths& paths) {
  // The result is ignored because the loop below checks the files again to name the first one
  // still there.
  RemoveStatsTotals(paths);
  for (const std::string& path : {paths.sjkdw, paths.sjksp}) {
    if (rt::FileExists(path)) return "无法删除 " + ShownFileName(path);
  }
  return {};
}

const std::vector<rt::GroupSumSpec>& StatsTotalsSpecs() {
  static const std::vector<rt::GroupSumSpec> specs = [] {
    // The position is the contract: WriteStatsTotals sends grouping 0 to sjkdw.edb and grouping 1
    // to sjksp.edb.
    std::vector<rt::GroupSumSpec> out(2);
    out[0].keys = kUnitKeys;
    for (const std::string& sum : kUnitSums) out[0].sums.push_back({sum, {}});
    out[1].keys = kGoodsKeys;
    for (const std::string& sum : kGoodsSums) out[1].sums.push_back({sum, {}});
    out[1].first_fields = kGoodsFirst;
    return out;
  }();
  return specs;
}

void RoundStatsTotals(std::vector<std::vector<rt::GroupSumRow>>& groupings) {
  const std::vector<rt::GroupSumSpec>& specs = StatsTotalsSpecs();
  for (std::size_t g = 0; g < groupings.size() && g < specs.size(); ++g) {
    for (rt::GroupSumRow& row : groupings[g]) {
      for (std::size_t i = 0; i < row.sums.size() && i < specs[g].sums.size(); ++i) {
        // Only 数量 is rounded as a quantity; 金额 and 利润 are rounded as money. The field name comes
        // from the spec at the same position as the sum.
        row.sums[i] = specs[g].sums[i].field == "数量" ? RoundQuantity(row.sums[i]) : Cents(row.sums[i]);
      }
    }
  }
}

std::string WriteStatsTotals(const std::vector<std::vector<rt::GroupSumRow>>& groupings,
                             const StatsTablePaths& paths, std::string_view password,
                             const std::vector<rt::FieldDesc>& line_fields) {
  if (groupings.size() != 2) return FileUnwritten(paths.sjkdw, {});
  // Old tables go first, so totals of an earlier run cannot remain beside new ones.
  if (std::string unremoved = RemoveStatsTotalsSaid(paths); !unremoved.empty()) return unremoved;
  std::string failure;
  if (!WriteTotals(groupings[0], line_fields, paths.sjkdw, password, kUnitKeys, {}, kUnitSums)) {
    failure = TableUnwritten(paths.sjkdw);
  } else if (!WriteTotals(groupings[1], line_fields, paths.sjksp, password, kGoodsKeys, kGoodsFirst,
                          kGoodsSums)) {
    failure = TableUnwritten(paths.sjksp);
  }
  // If the goods table fails after the units table was written, both are removed, so the views
  // never pair one with a missing other.
  if (!failure.empty()) RemoveStatsTotals(paths);
  return failure;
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
  // 大类名称 serves only in the filter and is not read, which makes 编号 the first key, as CodesOnce
  // needs.
  std::vector<std::string> fields = {"编号"};
  fields.insert(fields.end(), kGoodsFirst.begin(), kGoodsFirst.end());
  fields.insert(fields.end(), kGoodsSums.begin(), kGoodsSums.end());
  std::optional<std::vector<rt::GroupSumRow>> rows =
      ReadTotals(paths.sjksp, password, fields, 1, kGoodsFirst.size(), CategoryLines(category_path));
  // An item stored under two categories within the path comes back as two rows with the same 编号;
  // the result is then nullopt instead of a split item.
  if (!rows || !CodesOnce(*rows)) return std::nullopt;
  return rows;
}

std::optional<std::vector<rt::GroupSumRow>> AllGoodsTotalsOf(std::vector<rt::GroupSumRow> goods) {
  int record = 0;
  for (rt::GroupSumRow& row : goods) {
    // Gives the rows in memory the shape ReadTotals produces: keys {大类名称, 编号} become {编号}, and
    // records are numbered from 1 in the order they were written.
    row.keys.erase(row.keys.begin());
    row.first_record = ++record;
    row.count = 1;
  }
  // Without the category, an item grouped under two categories appears twice, and no list is
  // returned.
  if (!CodesOnce(goods)) return std::nullopt;
  return goods;
}

}  // namespace tarvin
