#include "accounting/ledgers/auxiliary_books.h"

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/balance_aggregation.h"
#include "core/money.h"
#include "runtime/files/files.h"

namespace tarvin {

namespace {

// The key of the books beside the three fields, so a half reads its lines in their order.
const std::vector<std::string> kSideFields = {"年", "月", "号", "总账科目", "借方金额", "贷方金额"};

rt::TableFilter SideLines(TrialBalanceKind kind, std::string_view side, double year, double month) {
  rt::TableFilter filter;
  filter.NotEquals("总账科目", "").NumberEquals("年", year).Equals("方向", std::string(side));
  if (kind == TrialBalanceKind::kMonth) filter.NumberEquals("月", month);
  if (kind == TrialBalanceKind::kYearToDate) filter.NumberAtMost("月", month);
  return filter;
}

}  // namespace

std::string TrialBalanceTitle(TrialBalanceKind kind, const std::string& year_text,
                              const std::string& month_text) {
  const char* words = kind == TrialBalanceKind::kMonth  ? "月当月实际发生余额表(不含上年结转)"
                      : kind == TrialBalanceKind::kYear ? "月本年实际发生平衡表"
                                                        : "月本年累计试算平衡表";
  return year_text + "年" + month_text + words;
}

int CountDistinctAccounts(const AccountingModule& module, const std::string& path) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return -1;
  const auto rows = table.GroupSums({{"总账科目"}, {}, {}});
  return rows ? static_cast<int>(rows->size()) : -1;
}

std::optional<TrialBalanceSide> ReadTrialBalanceSide(const AccountingModule& module, const std::string& path,
                                                     int kind, double year) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return std::nullopt;
  // The year's lines first, in the books' order, then last December's openings.
  rt::TableFilter lines;
  lines.NumberEquals("年", year);
  const auto parts = table.GroupSums({{{"总账科目"}, {{"借方金额", {}}, {"贷方金额", {}}}, {}, Cents}},
                                     {{lines, false}, {}}, InBookOrder());
  if (!parts) return std::nullopt;
  const std::vector<rt::GroupSumRow>* rows = &parts->front();
  const std::string_view side = kind == 1 ? kDebitSide : kCreditSide;
  TrialBalanceSide half;
  for (const rt::GroupSumRow& row : *rows) {
    const double debit = Cents(row.sums[0]);
    const double credit = Cents(row.sums[1]);
    half.rows.push_back({row.keys[0].ToText(), debit, credit, BalanceBySide(side, debit, credit)});
    half.total.debit = Cents(half.total.debit + debit);
    half.total.credit = Cents(half.total.credit + credit);
  }
  half.total.account = "累计：";
  half.total.balance = BalanceBySide(side, half.total.debit, half.total.credit);
  return half;
}

std::optional<TrialBalance> ComputeTrialBalance(const AccountingModule& module, TrialBalanceKind kind,
                                                double year, double month) {
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string paths[2] = {rt::JoinPath(lsk, "byjfbb.edb"), rt::JoinPath(lsk, "bydsbb.edb")};
  const std::string_view sides[2] = {kDebitSide, kCreditSide};
  const rt::ScopedSecret password = module.TablePassword();
  {
    // Each half one filtered copy, made to keep no key indexes: the side tables are filled in bulk
    // and read whole, and (年, 月) and (总账科目, 年) kept over a year's lines cost more than copying
    // them; a copy is one file written, where an empty table filled by an append was three commits.
    rt::TableFile vouchers;
    if (!vouchers.Open(module.VoucherTablePath(), password.View())) return std::nullopt;
    for (int i = 0; i < 2; ++i)
      if (!vouchers.CopyTo(paths[i], SideLines(kind, sides[i], year, month), kSideFields, password.View(),
                           rt::TableFile::KeyIndexes::kNone))
        return std::nullopt;
  }
  const std::string balances = module.UnitTable("bb.edb");
  if (kind == TrialBalanceKind::kYearToDate && rt::FileExists(balances)) {
    for (int i = 0; i < 2; ++i) {
      rt::TableFilter opening;
      opening.NotEquals("总账科目", "")
          .NumberEquals("年", year - 1)
          .NumberEquals("月", 12)
          .Equals("方向", std::string(sides[i]));
      rt::TableFile side;
      if (!side.Open(paths[i], password.View()) || !side.AppendFrom(balances, password.View(), opening))
        return std::nullopt;
    }
  }
  auto asset = ReadTrialBalanceSide(module, paths[0], 1, year);
  auto liability = ReadTrialBalanceSide(module, paths[1], 2, year);
  if (!asset || !liability) return std::nullopt;
  return TrialBalance{std::move(*asset), std::move(*liability)};
}

std::optional<std::vector<CounterpartyRow>> ComputeCounterpartyBalances(const AccountingModule& module,
                                                                        const std::string& account,
                                                                        const std::string& side, double year,
                                                                        double month) {
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string scratch = rt::JoinPath(lsk, "wl.edb");
  const rt::ScopedSecret password = module.TablePassword();
  {
    rt::TableFile vouchers;
    if (!vouchers.Open(module.VoucherTablePath(), password.View())) return std::nullopt;
    rt::TableFilter lines;
    lines.NumberEquals("年", year)
        .NumberAtMost("月", month)
        .Equals("核算科目", account)
        .NotEquals("明细科目", "");
    if (!vouchers.CopyTo(scratch, InBookOrder(lines),
                         {"核算科目", "明细科目", "借方金额", "贷方金额", "余额", "方向"}, password.View())) {
      return std::nullopt;
    }
  }
  {
    rt::TableFile table;
    if (!table.Open(scratch, password.View()) || !table.RenameField("核算科目", "总账科目"))
      return std::nullopt;
    const std::string balances = module.UnitTable("mxbb.edb");
    if (rt::FileExists(balances)) {
      rt::TableFilter opening;
      opening.Equals("总账科目", account).NumberEquals("年", year - 1).NumberEquals("月", 12);
      if (!table.AppendFrom(balances, password.View(), opening)) return std::nullopt;
    }
  }
  if (!AggregateDetailBalances(scratch, password.View(), year, month, side)) return std::nullopt;
  rt::TableFile table;
  if (!table.Open(scratch, password.View())) return std::nullopt;
  const auto rows = table.ReadFields({"总账科目", "明细科目", "余额"});
  if (!rows) return std::nullopt;
  std::vector<CounterpartyRow> result;
  for (const rt::FieldRow& row : *rows)
    result.push_back({row.values[0].ToText(), row.values[1].ToText(), row.values[2].ToNumber()});
  return result;
}

}  // namespace tarvin
