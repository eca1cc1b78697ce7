/*
 * Turns voucher line records into stored records, works out voucher numbers, and builds the
 * filters and file names vouchers are found by. ChartDirections reads a chart into a map,
 * ChartSides holds that map, and StoredVoucherLine consults it while composing the values that
 * WriteVoucherLine appends. Both NextVoucherNumber overloads take the largest 号 of a filtered
 * month and leave the step past it to VoucherNumberAfter. Read failures come back as -1 or
 * nullopt, apart from "none" or "not taken", except in ChartDirections, where a failure looks like
 * an empty chart.
 */
#include "accounting/chart/voucher_line.h"

#include <algorithm>
#include <cmath>

#include "core/number_after.h"
#include "runtime/files/files.h"

namespace tarvin {

std::map<std::string, std::string> ChartDirections(std::string_view chart_path, std::string_view password) {
  std::map<std::string, std::string> directions;
  // A missing or unopenable chart yields an empty map, so each line then keeps the side its writer
  // gave it.
  if (!rt::FileExists(chart_path)) return directions;
  rt::TableFile chart;
  if (!chart.Open(chart_path, password)) return directions;
  for (bool more = chart.First(); more; more = chart.Next()) {
    const std::string direction = chart.ReadText("方向");
    // emplace keeps the entry already there, so a duplicate account name never overrides an
    // earlier side. A record with an empty 方向 is skipped entirely, so a later record of the same
    // name can still supply one.
    if (!direction.empty()) directions.emplace(chart.ReadText("总账科目"), direction);
  }
  return directions;
}

ChartSides ChartSides::OfUnit(std::string_view unit_folder, std::string_view password) {
  return ChartSides(ChartDirections(rt::JoinPath(unit_folder, "zzkm.edb"), password));
}

std::string ChartSides::Of(const std::string& account, std::string_view fallback) const {
  const auto charted = sides_.find(account);
  return charted != sides_.end() ? charted->second : std::string(fallback);
}

std::vector<rt::Value> StoredVoucherLine(const ChartSides& chart, const VoucherLineRecord& line) {
  // A detail line of the voucher window leaves 总账科目 empty; 核算科目 names its account.
  const std::string& account = line.核算科目.empty() ? line.总账科目 : line.核算科目;
  // Values are matched to fields by position, so this order must follow the table's. The 方向 slot
  // takes the chart's answer, with line.方向 only as the fallback.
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
          chart.Of(account, line.方向),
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

bool WriteVoucherLine(rt::TableFile& vouchers, const ChartSides& chart, const VoucherLineRecord& line) {
  return vouchers.Append(StoredVoucherLine(chart, line));
}

int VoucherNumberAfter(double largest) {
  // No room is reported as 0, which is never a valid new number: a largest of 2147483647 gives 0,
  // a largest of 41 gives 42.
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
  // If the month holds 7 and 8 and the lines of 8 belong to the replaced set, the largest left is
  // 7 and the set gets 8 again.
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
  // Without a number the filter stays at the whole month.
  if (number) filter.NumberBetween("号", *number, *number);
  return filter;
}

std::optional<bool> VoucherKeyTaken(const rt::TableFile& vouchers, const VoucherKey& key) {
  const int lines = vouchers.Count(VoucherKeyFilter(key.年, key.月, key.号));
  // A negative count is a failed read and must not pass for "not taken".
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

std::string AllocationTablePath(const std::string& unit_folder, const std::string& account,
                                std::string_view suffix) {
  // The empty test must come first, because front() and back() below need at least one character.
  // ".." is refused anywhere in the name, so "a..b" fails too.
  if (account.empty() || account == "." || account.find("..") != std::string::npos) return {};
  const char first = account.front();
  const char last = account.back();
  if (first == '.' || first == ' ' || last == '.' || last == ' ') return {};
  // GBK trail bytes are 0x40 and above, so none of these ASCII bytes can hide inside a character
  // except \ and |, which a byte walk that skips trail bytes tells apart.
  for (std::size_t i = 0; i < account.size(); ++i) {
    const auto byte = static_cast<unsigned char>(account[i]);
    // A lead byte takes the next byte with it: in the pair 0x81 0x5C the second byte equals a
    // backslash but is skipped. A lead byte at the very end has no partner and goes through the
    // tests below.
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
