#include "accounting/chart/voucher_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/number_after.h"
#include "runtime/files/files.h"

namespace tarvin {

std::map<std::string, std::string> ChartDirections(std::string_view chart_path, std::string_view password) {
  std::map<std::string, std::string> directions;
  if (!rt::FileExists(chart_path)) return directions;
  rt::TableFile chart;
  if (!chart.Open(chart_path, password)) return directions;
  for (bool more = chart.First(); more; more = chart.Next()) {
    const std::string direction = chart.ReadText("方向");
    if (!direction.empty()) directions.emplace(chart.ReadText("总账科目"), direction);
  }
  return directions;
}

std::vector<rt::Value> VoucherLineValues(const VoucherLineRecord& line) {
  return {static_cast<double>(line.年),
          static_cast<double>(line.月),
          static_cast<double>(line.日),
          line.号,
          line.行次,
          line.颜色,
          line.摘要,
          line.总账科目,
          line.核算科目,
          line.明细科目,
          line.借方金额,
          line.贷方金额,
          line.方向,
          line.备用金额一,
          line.备用金额二,
          line.附件,
          line.会计主管,
          line.出纳,
          line.审核,
          line.制单,
          line.余额,
          line.对账信息,
          line.单据编号,
          line.工资结构,
          line.系统生成};
}

bool WriteVoucherLine(rt::TableFile& vouchers, const VoucherLineRecord& line) {
  return vouchers.Append(VoucherLineValues(line));
}

int VoucherNumberAfter(double largest) {
  return static_cast<int>(NumberAfter(largest, kLastVoucherNumber).value_or(0));
}

int NextVoucherNumber(const rt::TableFile& vouchers, int year, int month) {
  rt::TableFilter month_lines;
  month_lines.Equals("年", static_cast<double>(year)).Equals("月", static_cast<double>(month));
  const std::optional<double> largest = vouchers.Max("号", month_lines);
  if (!largest) return -1;
  return VoucherNumberAfter(*largest);
}

int NextVoucherNumber(const rt::TableFile& vouchers, int year, int month, std::string_view replaced_set) {
  // The replaced lines are those of the month with that 工资结构, so the others give the number
  // a delete of them would leave.
  rt::TableFilter month_lines;
  month_lines.Equals("年", static_cast<double>(year))
      .Equals("月", static_cast<double>(month))
      .NotEquals("工资结构", std::string(replaced_set));
  const std::optional<double> largest = vouchers.Max("号", month_lines);
  if (!largest) return -1;
  return VoucherNumberAfter(*largest);
}

rt::TableFilter VoucherKeyFilter(int year, int month, std::optional<int> number) {
  // Ranges of one value compare as NumberEquals does, and reach the engine's (年, 月) index, so a
  // voucher is found without reading the year's lines.
  rt::TableFilter filter;
  filter.NumberBetween("年", year, year).NumberBetween("月", month, month);
  if (number) filter.NumberBetween("号", *number, *number);
  return filter;
}

std::optional<bool> VoucherKeyTaken(const rt::TableFile& vouchers, const VoucherKey& key) {
  const int lines = vouchers.Count(VoucherKeyFilter(key.年, key.月, key.号));
  if (lines < 0) return std::nullopt;
  return lines > 0;
}

std::optional<std::vector<std::string>> VoucherMultiColumnAccounts(const rt::TableFile& vouchers,
                                                                   const VoucherKey& key) {
  rt::TableFilter filter = VoucherKeyFilter(key.年, key.月, key.号);
  filter.Equals("颜色", std::string("真假"));
  const std::optional<std::vector<rt::GroupSumRow>> groups =
      vouchers.GroupSums({.keys = {"总账科目"}, .sums = {}, .first_fields = {}}, filter);
  if (!groups) return std::nullopt;
  std::vector<std::string> accounts;
  for (const rt::GroupSumRow& group : *groups) accounts.push_back(group.keys.front().ToText());
  return accounts;
}

bool DeleteVoucherLines(rt::TableFile& vouchers, const VoucherKey& key) {
  return vouchers.MarkDeleted(VoucherKeyFilter(key.年, key.月, key.号)) && vouchers.Purge();
}

namespace {

std::vector<rt::FieldValue> LineFields(const VoucherLineRecord& line) {
  const std::vector<rt::Value> values = VoucherLineValues(line);
  std::vector<rt::FieldValue> fields;
  for (std::size_t f = 0; f < values.size(); ++f) fields.emplace_back(static_cast<int>(f) + 1, values[f]);
  return fields;
}

// A written record keeps its mark, and a new line has none.
bool WriteLineAt(rt::TableFile& vouchers, int record, const VoucherLineRecord& line) {
  return vouchers.Goto(record) && vouchers.Write(LineFields(line)) && vouchers.Recall();
}

// Makes room for `count` records right after record `after`: every record behind it moves down by
// `count` with its mark, last first, so the freed records can take a voucher's further lines.
bool OpenRecordsAfter(rt::TableFile& vouchers, int after, int count) {
  const int last = vouchers.RecordCount();
  for (int n = 0; n < count; ++n)
    if (!vouchers.AppendBlank()) return false;
  std::vector<rt::FieldValue> fields;
  for (int record = last; record > after; --record) {
    if (!vouchers.Goto(record)) return false;
    const bool marked = vouchers.IsDeleted();
    fields.clear();
    for (int f = 1; f <= vouchers.FieldCount(); ++f) fields.emplace_back(f, vouchers.Read(f));
    if (!vouchers.Goto(record + count) || !vouchers.Write(fields)) return false;
    if (vouchers.IsDeleted() != marked && !(marked ? vouchers.MarkDeleted() : vouchers.Recall()))
      return false;
  }
  return true;
}

// The body of ReplaceVoucherLines over the old lines' records, read in record order.
bool ReplaceRecords(rt::TableFile& vouchers, const std::vector<rt::FieldRow>& old_records,
                    const std::vector<VoucherLineRecord>& lines) {
  const std::size_t kept = std::min(lines.size(), old_records.size());
  for (std::size_t i = 0; i < kept; ++i)
    if (!WriteLineAt(vouchers, old_records[i].record, lines[i])) return false;
  if (kept < old_records.size()) {
    for (std::size_t left = kept; left < old_records.size(); ++left)
      if (!vouchers.Goto(old_records[left].record) || !vouchers.MarkDeleted()) return false;
    return vouchers.Purge();
  }
  if (old_records.empty()) {
    for (const VoucherLineRecord& line : lines)
      if (!WriteVoucherLine(vouchers, line)) return false;
    return true;
  }
  // Further lines join the voucher's others where it stands: appended, they would follow later
  // vouchers, and every reader in record order (printouts, ledgers) would meet it out of turn.
  const int after = old_records.back().record;
  const int more = static_cast<int>(lines.size() - kept);
  if (more == 0) return true;
  if (!OpenRecordsAfter(vouchers, after, more)) return false;
  for (int n = 0; n < more; ++n)
    if (!WriteLineAt(vouchers, after + 1 + n, lines[kept + static_cast<std::size_t>(n)])) return false;
  return true;
}

}  // namespace

bool ReplaceVoucherLines(rt::TableFile& vouchers, const rt::TableFilter& old_lines,
                         const std::vector<VoucherLineRecord>& lines) {
  const std::optional<std::vector<rt::FieldRow>> old_records = vouchers.ReadFields({}, old_lines);
  return old_records && ReplaceRecords(vouchers, *old_records, lines);
}

std::optional<VoucherPlace> FindVoucherPlace(const rt::TableFile& vouchers, const VoucherKey& key) {
  // The month's highest number answers the usual case, a number above the others, in one
  // statement; only a number below it needs the month's records.
  const std::optional<double> highest = vouchers.Max("号", VoucherKeyFilter(key.年, key.月));
  if (!highest) return std::nullopt;
  VoucherPlace place;
  if (*highest < key.号) return place;
  const bool read =
      vouchers.VisitFields({"号"}, VoucherKeyFilter(key.年, key.月), [&](const rt::FieldRow& row) {
        const std::int64_t number = row.values.front().ToInt();
        if (number == key.号) place.taken = true;
        if (number > key.号 && place.before == 0) place.before = row.record;
        return true;
      });
  if (!read) return std::nullopt;
  return place;
}

bool InsertVoucherLines(rt::TableFile& vouchers, const std::vector<VoucherLineRecord>& lines, int before) {
  if (before == 0) {
    for (const VoucherLineRecord& line : lines)
      if (!WriteVoucherLine(vouchers, line)) return false;
    return true;
  }
  // The records from `before` on move down to make room.
  if (!OpenRecordsAfter(vouchers, before - 1, static_cast<int>(lines.size()))) return false;
  for (std::size_t n = 0; n < lines.size(); ++n)
    if (!WriteLineAt(vouchers, before + static_cast<int>(n), lines[n])) return false;
  return true;
}

bool InsertVoucherLines(rt::TableFile& vouchers, const std::vector<VoucherLineRecord>& lines) {
  if (lines.empty()) return true;
  const VoucherLineRecord& first = lines.front();
  const std::optional<VoucherPlace> place = FindVoucherPlace(vouchers, {first.年, first.月, first.号});
  return place && InsertVoucherLines(vouchers, lines, place->before);
}

bool ResaveVoucherLines(rt::TableFile& vouchers, const rt::TableFilter& old_lines,
                        const std::vector<VoucherLineRecord>& lines) {
  const std::optional<std::vector<rt::FieldRow>> old_records = vouchers.ReadFields({"号"}, old_lines);
  if (!old_records) return false;
  const int number = lines.empty() ? 0 : lines.front().号;
  const bool same_number =
      std::all_of(old_records->begin(), old_records->end(),
                  [number](const rt::FieldRow& row) { return row.values.front().ToInt() == number; });
  if (same_number) return ReplaceRecords(vouchers, *old_records, lines);
  for (const rt::FieldRow& old : *old_records)
    if (!vouchers.Goto(old.record) || !vouchers.MarkDeleted()) return false;
  return vouchers.Purge() && InsertVoucherLines(vouchers, lines);
}

std::string AllocationTablePath(const std::string& unit_folder, const std::string& account,
                                std::string_view suffix) {
  if (account.empty() || account == "." || account.find("..") != std::string::npos) return {};
  const char first = account.front();
  const char last = account.back();
  if (first == '.' || first == ' ' || last == '.' || last == ' ') return {};
  // GBK trail bytes are 0x40 and above, so none of these ASCII bytes can hide inside a character
  // except \ and |, which a byte walk that skips trail bytes tells apart.
  for (std::size_t i = 0; i < account.size(); ++i) {
    const auto byte = static_cast<unsigned char>(account[i]);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < account.size()) {
      ++i;
      continue;
    }
    if (byte < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos) {
      return {};
    }
  }
  return rt::JoinPath(unit_folder, account + std::string(suffix) + ".edb");
}

}  // namespace tarvin
