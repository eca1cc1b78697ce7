#include "payroll/payroll_save.h"

#include <algorithm>

#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "core/read_result.h"
#include "payroll/payroll_grid.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/date_time.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

bool Fails(const std::function<bool(PayrollSaveStep)>& fail_at, PayrollSaveStep step) {
  return fail_at && fail_at(step);
}

rt::TableFilter MonthKey(const PayrollMonthSave& save) {
  rt::TableFilter key;
  key.Equals("帐套", save.帐套).Equals("年", save.年).Equals("月", save.月);
  return key;
}

bool WriteMonth(rt::TableFile& months, const PayrollMonthSave& save) {
  const std::string additions = std::to_string(save.additions);
  if (months.Find(MonthKey(save))) {
    // The grid's layout is the month's: 表头 and 分割号 come from it, not from the set today.
    return months.Write({{"数据", save.数据},
                         {"表头", save.表头},
                         {"分割号", additions},
                         {"应发", MoneyText(save.应发)},
                         {"应扣", MoneyText(save.应扣)}});
  }
  return months.Append({save.帐套, save.年, save.月, save.数据, save.表头, additions, MoneyText(save.应发),
                        MoneyText(save.应扣)});
}

// The set's lines of the month give way to its new two-line voucher numbered `number`, the month's
// next as if they were gone; each line on its account's side in the chart.
bool ReplaceVoucher(rt::TableFile& vouchers, const ChartSides& chart, const PayrollMonthSave& save, int year,
                    int month, int number) {
  const bool default_accounts = save.总账科目.empty();
  VoucherLineRecord debit;
  debit.年 = year;
  debit.月 = month;
  // The day of saving within the voucher's own month: the 31st posts February on its 28th, as the
  // voucher window would date it, never on a day that reads as March.
  const int last_day = rt::DateTime::FromParts(year, month + 1, 1).AddDays(-1).Day();
  debit.日 = std::clamp(save.today_day, 1, last_day);
  debit.号 = number;
  debit.行次 = 1;
  debit.摘要 = PayrollVoucherSummary(save.帐套);
  debit.总账科目 = default_accounts ? "管理费用" : save.总账科目;
  debit.核算科目 = debit.总账科目;
  debit.明细科目 = default_accounts ? "工资" : save.明细科目;
  debit.借方金额 = save.amount;
  debit.方向 = "真";  // for an account the chart lacks: pay is an expense
  debit.备用金额一 = save.amount;
  debit.备用金额二 = save.amount;
  debit.制单 = save.operator_name;
  debit.工资结构 = save.帐套;
  debit.系统生成 = true;
  VoucherLineRecord credit = debit;
  credit.行次 = 2;
  credit.总账科目 = "现金";
  credit.核算科目 = "现金";
  credit.明细科目.clear();
  credit.借方金额 = 0;
  credit.贷方金额 = save.amount;
  rt::TableFilter old_lines = VoucherKeyFilter(year, month);
  old_lines.Equals("工资结构", save.帐套);
  // Renumbered or not, the voucher takes its old records; readers put it in its place by number.
  return ReplaceVoucherLines(vouchers, chart, old_lines, {debit, credit});
}

}  // namespace

std::string PayrollAccountRefusal(std::string_view unit_folder, std::string_view password,
                                  const std::string& general, const std::string& detail) {
  if (general.empty()) return {};
  const auto refusal = [](std::string_view kind, const std::string& name) {
    return "帐套的" + std::string(kind) + "“" + name + "”不在科目表中，请在帐套管理中修改";
  };
  rt::TableFile chart;
  rt::TableFilter account;
  account.Equals("总账科目", general);
  if (!chart.Open(rt::JoinPath(unit_folder, "zzkm.edb"), password) || chart.Count(account) <= 0)
    return refusal("总账科目", general);
  if (detail.empty()) return {};
  for (const char* table : {"slkm.edb", "dlkm.edb"}) {
    const std::string path = rt::JoinPath(unit_folder, table);
    rt::TableFile details;
    if (!rt::FileExists(path)) continue;
    // A list that cannot be read cannot show the detail is there.
    const int listed = details.Open(path, password) ? details.Count(account) : -1;
    if (listed == 0) continue;
    rt::TableFilter named = account;
    named.Equals("明细科目", detail);
    return listed > 0 && details.Count(named) > 0 ? std::string() : refusal("明细科目", detail);
  }
  return {};
}

std::string PayrollVoucherSummary(std::string_view set_name) {
  return "发放本月工资(" + std::string(set_name) + ")";
}

PayrollSaveOutcome SavePayrollMonthRecord(const PayrollMonthSave& save, std::string_view password,
                                          const std::function<bool(PayrollSaveStep)>& fail_at,
                                          std::string* failure) {
  const auto failed = [failure](std::string reason) {
    if (failure != nullptr) *failure = std::move(reason);
    return PayrollSaveOutcome::kFailed;
  };
  // An empty name is every ordinary voucher's 工资结构: its delete would take them all.
  if (save.帐套.empty()) return failed("帐套名称为空");
  rt::CreateFolder(save.backup_folder);
  const std::string voucher_copy = rt::JoinPath(save.backup_folder, "pzbf.edb");
  if (Fails(fail_at, PayrollSaveStep::kCopyVouchers) || !rt::CopyTableFiles(save.voucher_table, voucher_copy))
    return failed(CopyUnwritten(voucher_copy));
  const std::string month_copy = rt::JoinPath(save.backup_folder, "jlbf.edb");
  if (Fails(fail_at, PayrollSaveStep::kCopyMonths) || !rt::CopyTableFiles(save.payroll_table, month_copy))
    return failed(CopyUnwritten(month_copy));

  const ChartSides chart = ChartSides::OfUnit(rt::FolderPart(save.voucher_table), password);
  rt::TableChange change;
  if (!change.Open({{save.payroll_table, password}, {save.voucher_table, password}}))
    return failed(TablesUnopened({save.payroll_table, save.voucher_table}, password));
  rt::TableFile& months = change.Table(save.payroll_table);
  rt::TableFile& vouchers = change.Table(save.voucher_table);
  // One record per month and set: a second one is refused, never written to.
  if (months.Count(MonthKey(save)) > 1) {
    change.Rollback();
    return PayrollSaveOutcome::kDuplicateMonth;
  }
  const int year = rt::TextToInt(save.年);
  const int month = rt::TextToInt(save.月);
  // Each injected failure comes after its step wrote, so the rollback has something to undo.
  // A month whose numbers ran out is refused before the month record is written.
  const int number = NextVoucherNumber(vouchers, year, month, save.帐套);
  if (number < 1) {
    const std::string reason = TableUnwritten(save.voucher_table);
    change.Rollback();
    return number == 0 ? PayrollSaveOutcome::kNoVoucherNumber : failed(reason);
  }
  const bool month_written = WriteMonth(months, save) && !Fails(fail_at, PayrollSaveStep::kWriteMonth);
  const bool written = month_written && ReplaceVoucher(vouchers, chart, save, year, month, number) &&
                       !Fails(fail_at, PayrollSaveStep::kDeleteVoucher) &&
                       !Fails(fail_at, PayrollSaveStep::kWriteVoucher);
  if (!written || Fails(fail_at, PayrollSaveStep::kCommit)) {
    const std::string reason = TableUnwritten(month_written ? save.voucher_table : save.payroll_table);
    change.Rollback();
    return failed(reason);
  }
  return change.Commit() ? PayrollSaveOutcome::kSaved : failed(TableUnwritten(save.payroll_table));
}

}  // namespace tarvin
