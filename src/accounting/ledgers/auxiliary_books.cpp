#include "accounting/ledgers/auxiliary_books.h"

#include <algorithm>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/balance_aggregation.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/files/files.h"

namespace tarvin {

namespace {

// The period's lines with a 总账科目, both sides.
rt::TableFilter PeriodLines(TrialBalanceKind kind, double year, double month) {
  rt::TableFilter filter;
  filter.NotEquals("总账科目", "").NumberEquals("年", year);
  if (kind == TrialBalanceKind::kMonth) filter.NumberEquals("月", month);
  if (kind == TrialBalanceKind::kYearToDate) filter.NumberAtMost("月", month);
  return filter;
}

// Both halves keyed by (方向, 总账科目), so one grouped pass serves the two sides.
rt::GroupSumSpec BySideAndAccount() {
  return {{"方向", "总账科目"}, {{"借方金额", {}}, {"贷方金额", {}}}, {}, Cents};
}

void AddRows(const std::vector<rt::GroupSumRow>& rows, TrialBalanceSide* halves[2]) {
  for (const rt::GroupSumRow& row : rows) {
    const std::string side = row.keys[0].ToText();
    TrialBalanceSide* half = side == kDebitSide ? halves[0] : side == kCreditSide ? halves[1] : nullptr;
    if (half == nullptr) continue;
    const std::string account = row.keys[1].ToText();
    const double debit = Cents(row.sums[0]);
    const double credit = Cents(row.sums[1]);
    auto found = std::find_if(half->rows.begin(), half->rows.end(),
                              [&](const TrialBalanceRow& r) { return r.account == account; });
    if (found == half->rows.end()) {
      half->rows.push_back({account, debit, credit, 0});
    } else {
      found->debit = Cents(found->debit + debit);
      found->credit = Cents(found->credit + credit);
    }
  }
}

void Finish(TrialBalanceSide& half, std::string_view side) {
  for (TrialBalanceRow& row : half.rows) {
    row.balance = BalanceBySide(side, row.debit, row.credit);
    half.total.debit = Cents(half.total.debit + row.debit);
    half.total.credit = Cents(half.total.credit + row.credit);
  }
  half.total.account = "累计：";
  half.total.balance = BalanceBySide(side, half.total.debit, half.total.credit);
}

}  // namespace

std::string TrialBalanceTitle(TrialBalanceKind kind, const std::string& year_text,
                              const std::string& month_text) {
  const char* words = kind == TrialBalanceKind::kMonth  ? "月当月实际发生余额表(不含上年结转)"
                      : kind == TrialBalanceKind::kYear ? "月本年实际发生平衡表"
                                                        : "月本年累计试算平衡表";
  return year_text + "年" + month_text + words;
}

std::optional<TrialBalance> ComputeTrialBalance(const AccountingModule& module, TrialBalanceKind kind,
                                                double year, double month, ReadResult* read) {
  const auto unread = [read](const std::string& path) -> std::optional<TrialBalance> {
    if (read != nullptr) *read = TableUnread(path);
    return std::nullopt;
  };
  // Earlier builds summed each half from a side table copied into lsk; copying a year's lines cost
  // more than the whole computation and nothing read the copies, so they are no longer written, and
  // an earlier run's are removed rather than left showing old figures in the table viewer.
  const std::string lsk = module.ProgramArea("lsk");
  for (const char* name : {"byjfbb.edb", "bydsbb.edb"}) rt::RemoveFile(rt::JoinPath(lsk, name));
  const rt::ScopedSecret password = module.TablePassword();
  TrialBalance balance;
  TrialBalanceSide* halves[2] = {&balance.asset, &balance.liability};
  {
    // One grouped pass over the books in their order, so an account comes where its first line of
    // the period stands by year, month and number, however late it was written.
    rt::TableFile vouchers;
    if (!vouchers.Open(module.VoucherTablePath(), password.View())) return unread(module.VoucherTablePath());
    const auto lines =
        vouchers.GroupSums({BySideAndAccount()}, {{PeriodLines(kind, year, month), false}}, InBookOrder());
    if (!lines) return unread(module.VoucherTablePath());
    AddRows(lines->front(), halves);
  }
  const std::string balances = module.UnitTable("bb.edb");
  if (kind == TrialBalanceKind::kYearToDate && rt::FileExists(balances)) {
    // Last December's openings after the year's lines.
    rt::TableFilter opening;
    opening.NotEquals("总账科目", "").NumberEquals("年", year - 1).NumberEquals("月", 12);
    rt::TableFile table;
    if (!module.OpenAccountingTable(balances, table)) return unread(balances);
    const auto rows = table.GroupSums(BySideAndAccount(), opening);
    if (!rows) return unread(balances);
    AddRows(*rows, halves);
  }
  Finish(balance.asset, kDebitSide);
  Finish(balance.liability, kCreditSide);
  return balance;
}

std::optional<std::vector<CounterpartyRow>> ComputeCounterpartyBalances(const AccountingModule& module,
                                                                        const std::string& account,
                                                                        const std::string& side, double year,
                                                                        double month, ReadResult* read) {
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string scratch = rt::JoinPath(lsk, "wl.edb");
  const rt::ScopedSecret password = module.TablePassword();
  using Rows = std::optional<std::vector<CounterpartyRow>>;
  const auto unread = [read](const std::string& path) -> Rows {
    if (read != nullptr) *read = TableUnread(path);
    return std::nullopt;
  };
  // The scratch table is the one written: a failure there is no table of the books unread.
  const auto unwritten = [read, &scratch]() -> Rows {
    if (read != nullptr) *read = ReadResult::Failed(TableUnwritten(scratch));
    return std::nullopt;
  };
  {
    rt::TableFile vouchers;
    if (!vouchers.Open(module.VoucherTablePath(), password.View())) return unread(module.VoucherTablePath());
    rt::TableFilter lines;
    lines.NumberEquals("年", year)
        .NumberAtMost("月", month)
        .Equals("核算科目", account)
        .NotEquals("明细科目", "");
    if (!vouchers.CopyTo(scratch, InBookOrder(lines),
                         {"核算科目", "明细科目", "借方金额", "贷方金额", "余额", "方向"}, password.View())) {
      return unwritten();
    }
  }
  {
    rt::TableFile table;
    if (!table.Open(scratch, password.View())) return unread(scratch);
    if (!table.RenameField("核算科目", "总账科目")) return unwritten();
    const std::string balances = module.UnitTable("mxbb.edb");
    if (rt::FileExists(balances)) {
      rt::TableFilter opening;
      opening.Equals("总账科目", account).NumberEquals("年", year - 1).NumberEquals("月", 12);
      if (!table.AppendFrom(balances, password.View(), opening)) {
        // The opening rows come from mxbb.edb: it is named when it is what does not open.
        if (read != nullptr) *read = ReadResult::Failed(TablesUnopened({balances}, password.View(), scratch));
        return std::nullopt;
      }
    }
  }
  if (!AggregateDetailBalances(scratch, password.View(), year, month, side)) return unwritten();
  rt::TableFile table;
  if (!table.Open(scratch, password.View())) return unread(scratch);
  const auto rows = table.ReadFields({"总账科目", "明细科目", "余额"});
  if (!rows) return unread(scratch);
  std::vector<CounterpartyRow> result;
  for (const rt::FieldRow& row : *rows)
    result.push_back({row.values[0].ToText(), row.values[1].ToText(), row.values[2].ToNumber()});
  return result;
}

}  // namespace tarvin
