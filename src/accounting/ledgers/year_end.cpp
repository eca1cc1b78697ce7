#include "accounting/ledgers/year_end.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/balance_aggregation.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

const std::vector<std::string> kCarryGeneralFields = {"年",       "月",   "总账科目", "借方金额",
                                                      "贷方金额", "余额", "方向"};
const std::vector<std::string> kCarryDetailFields = {"年",       "月",       "总账科目", "明细科目",
                                                     "借方金额", "贷方金额", "余额",     "方向"};

bool IsCarrySide(std::string_view side) { return side == kDebitSide || side == kCreditSide; }

// The chart's directions, read once when the first key without one asks.
class CarryChartDirections {
 public:
  CarryChartDirections(const AccountingModule& module, std::string_view password)
      : module_(module), password_(password) {}

  std::string General(const std::string& account) {
    Load();
    const auto found = general_.find(account);
    return found == general_.end() ? std::string() : found->second;
  }
  std::string Detail(const std::string& account, const std::string& detail) {
    Load();
    const auto found = details_.find({account, detail});
    return found != details_.end() ? found->second : General(account);
  }
  // The chart table that could not be read and why; empty when every one was read.
  const std::string& Failure() const { return failure_; }

 private:
  void Load() {
    if (loaded_) return;
    loaded_ = true;
    Read("zzkm.edb", false);
    Read("slkm.edb", true);
    Read("dlkm.edb", true);
  }
  // The first record with a direction wins; a missing table has none.
  void Read(std::string_view name, bool detail) {
    const std::string path = module_.UnitTable(name);
    if (!rt::FileExists(path)) return;
    rt::TableFile table;
    std::optional<std::vector<rt::FieldRow>> rows;
    if (table.Open(path, password_)) {
      rows = detail ? table.ReadFields({"总账科目", "明细科目", "方向"})
                    : table.ReadFields({"总账科目", "方向"});
    }
    if (!rows) {
      if (failure_.empty()) failure_ = TableUnread(path).Reason();
      return;
    }
    for (const rt::FieldRow& row : *rows) {
      const std::string side = row.values.back().ToText();
      if (!IsCarrySide(side)) continue;
      if (detail)
        details_.emplace(std::make_pair(row.values[0].ToText(), row.values[1].ToText()), side);
      else
        general_.emplace(row.values[0].ToText(), side);
    }
  }

  const AccountingModule& module_;
  std::string_view password_;
  bool loaded_ = false;
  std::string failure_;
  std::map<std::string, std::string, std::less<>> general_;
  std::map<std::pair<std::string, std::string>, std::string> details_;
};

rt::TableFilter CarryPeriodRecords(double year, double month) {
  rt::TableFilter filter;
  filter.NumberEquals("年", year).NumberEquals("月", month);
  return filter;
}

rt::TableFilter CarriedLines(double year, double month) {
  rt::TableFilter filter;
  filter.NumberEquals("年", year).NumberAtMost("月", month);
  return filter;
}

// `to` made anew with the fields of `layout` (lssnzz or lssnmx: bb's or mxbb's), holding one row
// per key: 年, 月, the key, the sums, 余额 by the key's direction, the direction.
bool WriteCarriedRows(const std::string& layout, const std::string& to, BalanceGathering& sums, double year,
                      double month, std::string_view password) {
  rt::TableFile table;
  if (!table.Open(layout, password) || !table.CreateEmptyCopy(to, password) || !table.Open(to, password) ||
      !table.Begin())
    return false;
  for (const BalanceSums& row : sums.Sums()) {
    std::vector<rt::Value> record = {year, month};
    record.insert(record.end(), row.key.begin(), row.key.end());
    record.insert(record.end(),
                  {row.debit, row.credit, BalanceBySide(row.side, row.debit, row.credit), row.side});
    if (!table.Append(record)) return false;
  }
  return table.Commit();
}

std::vector<std::string> KeyTexts(const BalanceSums& sums) {
  std::vector<std::string> texts;
  for (const rt::Value& value : sums.key) texts.push_back(value.ToText());
  return texts;
}

std::string KeyWords(const std::vector<std::string>& key) {
  return key.size() == 1 ? key[0] : key[0] + "（" + key[1] + "）";
}

// The stored rows of the period whose key `sums` has no figures for, as KeyWords; nullopt when a
// table cannot be read.
std::optional<std::vector<std::string>> RowsTheRunDrops(const std::string& path, std::string_view password,
                                                        const std::vector<std::string>& key_fields,
                                                        BalanceGathering& sums, double year, double month) {
  std::set<std::vector<std::string>> carried;
  for (const BalanceSums& row : sums.Sums()) carried.insert(KeyTexts(row));
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  const auto rows = table.ReadFields(key_fields, CarryPeriodRecords(year, month));
  if (!rows) return std::nullopt;
  std::vector<std::string> dropped;
  for (const rt::FieldRow& row : *rows) {
    std::vector<std::string> key;
    for (const rt::Value& value : row.values) key.push_back(value.ToText());
    if (carried.contains(key)) continue;
    const std::string words = KeyWords(key);
    if (std::find(dropped.begin(), dropped.end(), words) == dropped.end()) dropped.push_back(words);
  }
  return dropped;
}

// `reason`: the table that failed and why.
YearEndResult CarryFailed(std::string_view reason) {
  return {YearEndResult::Outcome::kFailed, std::string(kYearEndFailed) + std::string(reason), {}};
}

YearEndResult CarryUnread(std::string_view path) { return CarryFailed(TableUnread(path).Reason()); }

}  // namespace

bool ValidCarryPeriod(double year, double month) {
  return year == std::trunc(year) && year >= 1900 && year <= 9999 && month == std::trunc(month) &&
         month >= 1 && month <= 12;
}

YearEndResult CarryForwardBalances(const AccountingModule& module, double year, double month,
                                   const YearEndProbe& probe, YearEndDrops drops) {
  if (!ValidCarryPeriod(year, month))
    return {YearEndResult::Outcome::kBadPeriod, std::string(kYearEndBadPeriod), {}};
  int step = 0;
  auto next = [&] { return !probe || probe(++step); };

  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string prior_general = rt::JoinPath(lsk, "lssnzz.edb");
  const std::string prior_detail = rt::JoinPath(lsk, "lssnmx.edb");
  const std::string general = rt::JoinPath(lsk, "lsbyzz.edb");
  const std::string detail = rt::JoinPath(lsk, "lsbymx.edb");
  const std::string balances = module.UnitTable("bb.edb");
  const std::string detail_balances = module.UnitTable("mxbb.edb");
  const rt::ScopedSecret secret = module.TablePassword();
  const std::string_view password = secret.View();

  // Last December's rows are copied as they are; the year's lines are summed where they lie (one
  // grouped read for both kinds) and only the sums are stored: copying 300,000 lines into lsbyzz and
  // lsbymx first tripled the time.
  BalanceGathering general_sums, detail_sums, prior_general_sums, prior_detail_sums;
  {
    rt::TableFile table;
    const rt::TableFilter prior = CarryPeriodRecords(year - 1, 12);
    // Each step names the table it read, or the copy it wrote.
    if (!next() || !table.Open(balances, password) ||
        !table.CopyTo(prior_general, prior, kCarryGeneralFields, password))
      return CarryFailed(TablesUnopened({balances}, password, prior_general));
    if (!next() || !table.Open(detail_balances, password) ||
        !table.CopyTo(prior_detail, prior, kCarryDetailFields, password))
      return CarryFailed(TablesUnopened({detail_balances}, password, prior_detail));
    // The year's lines stay ahead of last year's rows, so a line's direction comes first.
    if (!next() || !table.Open(module.VoucherTablePath(), password) ||
        !BalanceGathering::AddInOnePass(
            table, {{&general_sums, {"总账科目"}}, {&detail_sums, {"核算科目", "明细科目"}}},
            InBookOrder(CarriedLines(year, month))))
      return CarryUnread(module.VoucherTablePath());
    if (!next() || !table.Open(prior_general, password) || !general_sums.Add(table, {"总账科目"}) ||
        !prior_general_sums.Add(table, {"总账科目"}))
      return CarryUnread(prior_general);
    if (!table.Open(prior_detail, password) || !detail_sums.Add(table, {"总账科目", "明细科目"}) ||
        !prior_detail_sums.Add(table, {"总账科目", "明细科目"}))
      return CarryUnread(prior_detail);
  }
  // A key whose first line of the year has no direction takes last December's row's.
  for (auto [sums, prior] :
       {std::pair{&general_sums, &prior_general_sums}, std::pair{&detail_sums, &prior_detail_sums}}) {
    std::map<std::vector<std::string>, std::string> sides;
    for (const BalanceSums& row : prior->Sums())
      if (IsCarrySide(row.side)) sides.emplace(KeyTexts(row), row.side);
    for (BalanceSums& row : sums->Sums()) {
      if (IsCarrySide(row.side)) continue;
      if (const auto found = sides.find(KeyTexts(row)); found != sides.end()) row.side = found->second;
    }
  }

  CarryChartDirections chart(module, password);
  std::vector<std::string> undirected;
  for (BalanceSums& sums : general_sums.Sums()) {
    if (IsCarrySide(sums.side)) continue;
    sums.side = chart.General(sums.key[0].ToText());
    if (!IsCarrySide(sums.side)) undirected.push_back(sums.key[0].ToText());
  }
  for (BalanceSums& sums : detail_sums.Sums()) {
    if (IsCarrySide(sums.side)) continue;
    sums.side = chart.Detail(sums.key[0].ToText(), sums.key[1].ToText());
    if (!IsCarrySide(sums.side)) undirected.push_back(KeyWords(KeyTexts(sums)));
  }
  if (!chart.Failure().empty()) return CarryFailed(chart.Failure());
  if (!undirected.empty()) {
    std::string message(kYearEndNoDirection);
    for (std::size_t i = 0; i < undirected.size(); ++i) message += (i == 0 ? "" : "、") + undirected[i];
    return {YearEndResult::Outcome::kNoDirection, WithWayForward(std::move(message), kYearEndNoDirectionWay),
            std::move(undirected)};
  }
  // A run for the wrong period (last December, whose rows 上年初始化 typed) would replace stored
  // balances by nothing: say which before any goes.
  if (drops == YearEndDrops::kAsk) {
    const auto general_drops = RowsTheRunDrops(balances, password, {"总账科目"}, general_sums, year, month);
    if (!general_drops) return CarryUnread(balances);
    const auto detail_drops =
        RowsTheRunDrops(detail_balances, password, {"总账科目", "明细科目"}, detail_sums, year, month);
    if (!detail_drops) return CarryUnread(detail_balances);
    std::vector<std::string> dropped = *general_drops;
    dropped.insert(dropped.end(), detail_drops->begin(), detail_drops->end());
    if (!dropped.empty()) {
      std::string message(kYearEndDrops);
      for (std::size_t i = 0; i < dropped.size(); ++i) message += (i == 0 ? "" : "、") + dropped[i];
      message += "\n";
      message += kYearEndDropsQuestion;
      return {YearEndResult::Outcome::kWouldDrop, std::move(message), std::move(dropped)};
    }
  }
  if (!next() || !WriteCarriedRows(prior_general, general, general_sums, year, month, password))
    return CarryFailed(TablesUnopened({prior_general}, password, general));
  if (!next() || !WriteCarriedRows(prior_detail, detail, detail_sums, year, month, password))
    return CarryFailed(TablesUnopened({prior_detail}, password, detail));

  // Old rows out and new rows in, as one change over both tables.
  std::optional<rt::TableChange> change(std::in_place);
  // Said once the change is given up: a table it still held would be passed over.
  const auto change_failed = [&] {
    change.reset();
    return CarryFailed(TablesUnopened({balances, detail_balances}, password));
  };
  if (!next() || !change->Open({{balances, password}, {detail_balances, password}})) return change_failed();
  const rt::TableFilter carried = CarryPeriodRecords(year, month);
  for (const std::string* path : {&balances, &detail_balances}) {
    rt::TableFile& table = change->Table(*path);
    if (!next() || !table.MarkDeleted(carried)) return change_failed();
    if (!next() || !table.Purge()) return change_failed();
  }
  if (!next() || !change->Table(balances).AppendFrom(general, password)) return change_failed();
  if (!next() || !change->Table(detail_balances).AppendFrom(detail, password)) return change_failed();
  if (!next() || !change->Commit()) return change_failed();
  return {YearEndResult::Outcome::kDone, std::string(kYearEndDone), {}};
}

}  // namespace tarvin
