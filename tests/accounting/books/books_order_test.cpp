// Every reader of the books meets vouchers by year, month and number, however the writers left
// their records: a voucher saved late for an earlier month, moved back or forward a month,
// renumbered below its month's others, re-saved with more lines, a payroll month saved after later
// months or re-saved after a later voucher of its month. Each case writes through the voucher
// window's and payroll's own saves, then reads through each reader the windows call.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounting/ledgers/auxiliary_books.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/ledger_fixture.h"
#include "accounting/ledgers/multi_column_ledger.h"
#include "accounting/ledgers/year_end.h"
#include "accounting/reports/account_terms.h"
#include "accounting/vouchers/account_summary.h"
#include "accounting/vouchers/voucher_changes.h"
#include "accounting/vouchers/voucher_report.h"
#include "payroll_month.h"
#include "runtime/text/number_text.h"

namespace {

using tarvin::VoucherKey;
using tarvin::VoucherLineRecord;
using Labels = std::vector<std::string>;

constexpr int kYear = 2025;
constexpr double kPayroll = 400;  // 管理费用 \ 工资 against 现金

// A voucher of the window: the other accounts' lines first (sharing the amount), then 现金's;
// `cash` above 0 is a receipt. 管理费用 is a multi-column account, its share all on 工资.
struct Entry {
  int month, number;
  std::vector<std::string> accounts;
  double cash;
};

// What a case does, in order: a new voucher, a 修改 of `old` into the entry, or a payroll save of
// the entry's month (its number is the save's).
struct Step {
  enum Kind { kNew, kModify, kPayroll } kind;
  Entry entry;
  VoucherKey old{};
};

Step New(int month, int number, std::vector<std::string> accounts, double cash) {
  return {Step::kNew, {month, number, std::move(accounts), cash}};
}
Step Modify(VoucherKey old, int month, int number, std::vector<std::string> accounts, double cash) {
  return {Step::kModify, {month, number, std::move(accounts), cash}, old};
}
Step Payroll(int month) { return {Step::kPayroll, {month, 0, {"管理费用"}, -kPayroll}}; }

std::string Label(double month, double number) {
  return rt::NumberToText(month) + "-" + rt::NumberToText(number);
}

class BooksOrderTest : public ledgers_test::LedgerFixture {
 protected:
  BooksOrderTest() {
    // 管理费用 a multi-column account, as the voucher window splits its lines only then; the
    // template's dlkm.edb holds its details, 工资 first.
    accounting_test::AddAccount(module, "管理费用", "真", tarvin::kMultiColumnAccount);
    rt::CreateFolder(paths.ftk);
    payroll = books_test::PayrollMonth(module, program.path(), password, kYear, kPayroll);
  }

  std::string SideOf(const std::string& account) const {
    for (const tarvin::GeneralAccountRow& general : context.general_accounts)
      if (general[0] == account) return general[1];
    return "真";
  }

  std::vector<VoucherLineRecord> LinesOf(const Entry& entry) {
    std::vector<VoucherLineRecord> lines;
    const double share = std::abs(entry.cash) / static_cast<double>(entry.accounts.size());
    const auto line = [&](const std::string& account, double debit, double credit) {
      VoucherLineRecord record;
      record.日 = entry.number;
      record.行次 = static_cast<int>(lines.size()) + 1;
      record.摘要 = "凭证" + Label(entry.month, entry.number);
      record.总账科目 = record.核算科目 = account;
      record.借方金额 = debit;
      record.贷方金额 = credit;
      record.方向 = SideOf(account);
      if (account == "管理费用") record.颜色 = "真假";
      lines.push_back(record);
    };
    for (const std::string& account : entry.accounts)
      line(account, entry.cash < 0 ? share : 0, entry.cash > 0 ? share : 0);
    line("现金", entry.cash > 0 ? entry.cash : 0, entry.cash < 0 ? -entry.cash : 0);
    return lines;
  }

  // The allocation window's split of the entry's 管理费用 lines, all on 工资, opened from the
  // voucher on screen: the stored `shown` one for a 修改, else the new one.
  void Allocate(const VoucherKey& shown, bool stored, const std::vector<VoucherLineRecord>& lines) {
    for (const VoucherLineRecord& line : lines) {
      if (line.颜色 != "真假") continue;
      ASSERT_NO_FATAL_FAILURE(accounting_test::AllocateLine(
          module, paths, shown, stored, line,
          {{"工资", tarvin::SignedAllocationAmount(line.借方金额, line.贷方金额, line.方向)}}));
    }
  }

  void Run(const Step& step) {
    if (step.kind == Step::kPayroll) {
      payroll.月 = std::to_string(step.entry.month);
      ASSERT_EQ(tarvin::SavePayrollMonthRecord(payroll, password), tarvin::PayrollSaveOutcome::kSaved);
      return;
    }
    const std::vector<VoucherLineRecord> lines = LinesOf(step.entry);
    const VoucherKey key{kYear, step.entry.month, step.entry.number};
    ASSERT_NO_FATAL_FAILURE(
        Allocate(step.kind == Step::kModify ? step.old : key, step.kind == Step::kModify, lines));
    const std::optional<VoucherKey> old =
        step.kind == Step::kModify ? std::optional<VoucherKey>(step.old) : std::nullopt;
    const tarvin::VoucherWriteResult result = tarvin::WriteVoucher(module, paths, {key, lines}, old);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // The accounts of each voucher as they are stored, in line order, by label.
  std::map<std::string, Labels> StoredAccounts() {
    std::map<std::string, Labels> accounts;
    rt::TableFile vouchers;
    EXPECT_TRUE(module.OpenAccountingTable(module.VoucherTablePath(), vouchers));
    for (bool more = vouchers.First(); more; more = vouchers.Next())
      accounts[Label(vouchers.ReadNumber("月"), vouchers.ReadNumber("号"))].push_back(
          vouchers.ReadText("总账科目"));
    return accounts;
  }

  tarvin::VoucherPaths paths{module};
  tarvin::PayrollMonthSave payroll;
};

// The accounts in the order they first appear along the vouchers, those of `month` (0: all).
Labels FirstAppearances(const Labels& book, const std::map<std::string, Labels>& accounts, int month,
                        const std::set<std::string>& only = {}) {
  Labels order;
  for (const std::string& voucher : book) {
    if (month != 0 && voucher.substr(0, voucher.find('-')) != std::to_string(month)) continue;
    for (const std::string& account : accounts.at(voucher))
      if ((only.empty() || only.count(account)) &&
          std::find(order.begin(), order.end(), account) == order.end())
        order.push_back(account);
  }
  return order;
}

TEST_F(BooksOrderTest, EveryReaderMeetsLateAndMovedVouchersByYearMonthAndNumber) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Labels book;               // the vouchers of March and April in the order of the books
    std::vector<double> cash;  // 现金's balance after each of them, worked by hand
  };
  const std::vector<Case> cases = {
      {"a new voucher of March after April's",
       {New(3, 1, {"实收资本"}, 1000), New(4, 1, {"管理费用"}, -200), New(4, 2, {"银行存款"}, -300),
        New(3, 2, {"管理费用"}, -50)},
       {"3-1", "3-2", "4-1", "4-2"},
       {1000, 950, 750, 450}},
      {"an April voucher moved back into March",
       {New(3, 1, {"实收资本"}, 1000), New(4, 1, {"管理费用"}, -200), New(4, 2, {"银行存款"}, -300),
        Modify({kYear, 4, 2}, 3, 2, {"银行存款"}, -300)},
       {"3-1", "3-2", "4-1"},
       {1000, 700, 500}},
      {"a March voucher moved forward into April",
       {New(3, 1, {"实收资本"}, 1000), New(3, 2, {"应收账款"}, 50), New(4, 1, {"管理费用"}, -200),
        Modify({kYear, 3, 1}, 4, 2, {"实收资本"}, 1000)},
       {"3-2", "4-1", "4-2"},
       {50, -150, 850}},
      {"a voucher renumbered below its month's others",
       {New(3, 2, {"实收资本"}, 1000), New(3, 3, {"管理费用"}, -200), New(4, 1, {"银行存款"}, -300),
        Modify({kYear, 3, 3}, 3, 1, {"应收账款"}, 80)},
       {"3-1", "3-2", "4-1"},
       {80, 1080, 780}},
      {"a voucher re-saved with a line more",
       {New(3, 1, {"实收资本"}, 1000), New(4, 1, {"银行存款"}, -300),
        Modify({kYear, 3, 1}, 3, 1, {"实收资本", "应付账款"}, 1000)},
       {"3-1", "4-1"},
       {1000, 700}},
      {"a payroll month of March saved after April's",
       {New(3, 1, {"实收资本"}, 1000), New(4, 1, {"银行存款"}, -300), Payroll(3)},
       {"3-1", "3-2", "4-1"},
       {1000, 600, 300}},
      {"a payroll month re-saved after a later voucher of its month",
       {New(3, 1, {"实收资本"}, 1000), Payroll(3), New(4, 1, {"银行存款"}, -300), New(3, 3, {"应收账款"}, 50),
        Payroll(3)},
       {"3-1", "3-3", "3-4", "4-1"},
       {1000, 1050, 650, 350}},
  };
  const tarvin::LedgerPeriod span{std::to_string(kYear), "3", "4"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"pz.edb", "zzk.edb", "bb.edb", "管理费用fzpz.edb"}) {
      rt::TableFile emptied;
      ASSERT_TRUE(module.OpenAccountingTable(Table(table), emptied) && emptied.RemoveAll());
    }
    {
      rt::TableFile months;
      ASSERT_TRUE(module.OpenAccountingTable(payroll.payroll_table, months) && months.RemoveAll());
    }
    for (const Step& step : c.steps) ASSERT_NO_FATAL_FAILURE(Run(step));
    const std::map<std::string, Labels> accounts = StoredAccounts();

    // 三栏明细账: its lines, each voucher's 现金 line, with the running balance.
    const tarvin::LedgerBook ledger =
        tarvin::ReadLedgerBook(module, tarvin::LedgerSource::kVoucherLines, span, {"现金", "", "真"});
    ASSERT_TRUE(ledger.lines && ledger.opening);
    Labels met;
    std::vector<double> balances;
    double balance = ledger.opening->balance;
    for (std::size_t i = 0; i < ledger.lines->size(); ++i) {
      const tarvin::LedgerLine line = (*ledger.lines)[i];
      met.push_back(line[0] + "-" + line[3]);
      balance += rt::TextToNumber(line[5]) - rt::TextToNumber(line[6]);
      balances.push_back(balance);
    }
    EXPECT_EQ(met, c.book) << "三栏明细账";
    EXPECT_EQ(balances, c.cash) << "三栏明细账";

    // 凭证打印's range and 全部连打: whole vouchers in order, each voucher's lines in theirs.
    {
      rt::TableFile vouchers;
      ASSERT_TRUE(module.OpenAccountingTable(module.VoucherTablePath(), vouchers));
      rt::TableFilter range;
      range.NumberEquals("年", kYear).NumberBetween("月", 3, 4);
      const std::string printed = rt::JoinPath(module.ProgramArea("lsk"), "lspzdy.edb");
      ASSERT_TRUE(tarvin::CopyVoucherPrintLines(module, vouchers, printed, range));
      rt::TableFile print;
      ASSERT_TRUE(module.OpenAccountingTable(printed, print));
      Labels printed_vouchers;
      std::map<std::string, std::vector<double>> rows;
      for (bool more = print.First(); more; more = print.Next()) {
        const std::string label = Label(print.ReadNumber("月"), print.ReadNumber("号"));
        if (printed_vouchers.empty() || printed_vouchers.back() != label) printed_vouchers.push_back(label);
        rows[label].push_back(print.ReadNumber("行次"));
      }
      EXPECT_EQ(printed_vouchers, c.book) << "凭证打印";
      for (const auto& [label, numbers] : rows)
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << label;
    }

    // 多栏明细账 of 管理费用: its allocation rows and payroll's detail line.
    {
      Labels expected;
      for (const std::string& voucher : c.book) {
        const Labels& of = accounts.at(voucher);
        if (std::find(of.begin(), of.end(), "管理费用") != of.end()) expected.push_back(voucher);
      }
      tarvin::MultiColumnLedger multi;
      const tarvin::MultiColumnOutcome outcome =
          tarvin::BuildMultiColumnLedger(module, "管理费用", "真", span, multi);
      Labels rows;
      for (const tarvin::MultiColumnLedgerRow& row : multi.rows) rows.push_back(row[0] + "-" + row[3]);
      EXPECT_EQ(outcome,
                expected.empty() ? tarvin::MultiColumnOutcome::kNoLines : tarvin::MultiColumnOutcome::kBuilt);
      EXPECT_EQ(rows, expected) << "多栏明细账";
    }

    // 科目汇总表 of each month, saved April first, then March: its accounts by first appearance,
    // and 总分类账 from the journal meets March's summary first.
    std::map<int, double> month_end;
    for (std::size_t i = 0; i < c.book.size(); ++i) month_end[std::stoi(c.book[i])] = c.cash[i];
    for (const int month : {4, 3}) {
      int highest = 0;
      for (const std::string& voucher : c.book)
        if (std::stoi(voucher) == month)
          highest = std::max(highest, std::stoi(voucher.substr(voucher.find('-') + 1)));
      const tarvin::SummaryOutcome summary = tarvin::ComputeAccountSummary(
          module, {std::to_string(kYear), std::to_string(month), "1", std::to_string(highest), "1", {}},
          rt::JoinPath(module.ProgramArea("lsk"), "科目汇总.edb"));
      ASSERT_TRUE(summary.summary) << summary.message;
      Labels rows;
      for (const tarvin::SummaryRow& row : summary.summary->rows) rows.push_back(row.account);
      EXPECT_EQ(rows, FirstAppearances(c.book, accounts, month)) << "科目汇总表 " << month;
      ASSERT_TRUE(tarvin::SaveAccountSummary(module, *summary.summary).ok);
    }
    const tarvin::LedgerBook general =
        tarvin::ReadLedgerBook(module, tarvin::LedgerSource::kSummaryJournal, span, {"现金", "", "真"});
    ASSERT_TRUE(general.lines && general.opening);
    Labels general_months;
    std::vector<double> general_balances;
    balance = general.opening->balance;
    for (std::size_t i = 0; i < general.lines->size(); ++i) {
      const tarvin::LedgerLine line = (*general.lines)[i];
      general_months.push_back(line[0]);
      balance += rt::TextToNumber(line[5]) - rt::TextToNumber(line[6]);
      general_balances.push_back(balance);
    }
    Labels months;
    std::vector<double> ends;
    for (const auto& [month, end] : month_end) {
      months.push_back(std::to_string(month));
      ends.push_back(end);
    }
    EXPECT_EQ(general_months, months) << "总分类账";
    EXPECT_EQ(general_balances, ends) << "总分类账";

    // 本年累计 trial balance to April: each side's accounts by first appearance.
    const std::optional<tarvin::TrialBalance> trial =
        tarvin::ComputeTrialBalance(module, tarvin::TrialBalanceKind::kYearToDate, kYear, 4);
    ASSERT_TRUE(trial);
    Labels asset;
    for (const tarvin::TrialBalanceRow& row : trial->asset.rows) asset.push_back(row.account);
    EXPECT_EQ(asset, FirstAppearances(c.book, accounts, 0, {"现金", "银行存款", "应收账款", "管理费用"}))
        << "平衡表";

    // 年末结转 of April: the rows it carries, by first appearance over the year.
    ASSERT_EQ(tarvin::CarryForwardBalances(module, kYear, 4).outcome, tarvin::YearEndResult::Outcome::kDone);
    {
      rt::TableFile carried;
      ASSERT_TRUE(module.OpenAccountingTable(Table("bb.edb"), carried));
      Labels rows;
      for (bool more = carried.First(); more; more = carried.Next())
        rows.push_back(carried.ReadText("总账科目"));
      EXPECT_EQ(rows, FirstAppearances(c.book, accounts, 0)) << "年末结转";
    }

    // The statements' voucher source: 现金's balance to April.
    const std::optional<tarvin::AccountFigures> figures =
        tarvin::AccountFigures::Load(module, tarvin::ReportSource::kVouchers, {kYear, 4});
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->ComputeAccountTerm("现金**+*本年累计*余额*1"), rt::NumberToText(c.cash.back()));
  }
}

}  // namespace
