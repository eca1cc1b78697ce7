#include "payroll/payroll_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/auxiliary_books.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/ledger_fixture.h"
#include "payroll/payroll_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "support/temp_folder.h"

namespace {

using namespace tarvin;

// An accounting unit whose vouchers are saved by the voucher window (ledger fixture) and the payroll
// months beside it in the program folder.
class PayrollSaveTest : public ledgers_test::LedgerFixture {
 protected:
  PayrollSaveTest() {
    MakeEmptyMonths();
    // Another voucher of March, not payroll's: its 工资结构 is empty.
    AddSale(1, "销售");
  }

  std::string Months() const { return rt::JoinPath(program.path(), "gzjl.edb"); }
  void MakeEmptyMonths() {
    ASSERT_TRUE(rt::CreateTable(Months(), PayrollMonthFields()));
    rt::TableFile months;
    ASSERT_TRUE(months.Open(Months(), "") && months.ChangePassword(password));
  }

  // A cash sale of 2025 (March by default) saved by the voucher window as voucher `number`: its
  // 现金 line and the balancing 实收资本 line (摘要 "对方科目").
  void AddSale(int number, const std::string& summary, int month = 3) {
    accounting_test::WindowVouchers sale(module, "实收资本", "假");
    sale.Line({2025, month, number}, 1, "现金", "", 100, 0, "真", summary);
  }

  PayrollMonthSave March(const std::string& set = "门店") const {
    PayrollMonthSave save;
    save.payroll_table = Months();
    save.voucher_table = module.VoucherTablePath();
    save.backup_folder = module.ProgramArea("lsk");
    save.帐套 = set;
    save.年 = "2025";
    save.月 = "3";
    save.数据 = "3000!500!200!3300&1000!0!0!1000&4000!500!200!4300";
    save.表头 = "张三!李四&基本工资!奖金!扣款";
    save.additions = 2;
    save.应发 = 4500;
    save.应扣 = 200;
    save.amount = 4300;
    save.operator_name = "管理员";
    save.today_day = 31;
    return save;
  }

  // Every record of a table (gzjl.edb or pz.edb) as its texts.
  std::vector<std::vector<std::string>> Records(const std::string& name) const {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(name == "pz.edb" ? module.VoucherTablePath() : Months(), password));
    std::vector<std::vector<std::string>> rows;
    for (bool more = table.First(); more; more = table.Next()) {
      std::vector<std::string> row;
      for (int f = 1; f <= table.FieldCount(); ++f) row.push_back(table.ReadText(f));
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(PayrollSaveTest, SaveWritesTheMonthAndItsTwoLineVoucher) {
  ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
  const auto months = Records("gzjl.edb");
  ASSERT_EQ(months.size(), 1u);
  EXPECT_EQ(months[0],
            (std::vector<std::string>{"门店", "2025", "3", March().数据, March().表头, "2", "4500", "200"}));
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(module.VoucherTablePath(), password));
  // The sale's two lines (its own and the balancing one), then payroll's.
  ASSERT_EQ(vouchers.RecordCount(), 4);
  struct Expected {
    int 行次;
    const char *总账科目, *明细科目;
    double 借方, 贷方;
  };
  const Expected lines[] = {{1, "管理费用", "工资", 4300, 0}, {2, "现金", "", 0, 4300}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(vouchers.Goto(i + 3));
    EXPECT_EQ(vouchers.ReadInt("年"), 2025);
    EXPECT_EQ(vouchers.ReadInt("月"), 3);
    EXPECT_EQ(vouchers.ReadInt("日"), 31);
    EXPECT_EQ(vouchers.ReadInt("号"), 2);
    EXPECT_EQ(vouchers.ReadInt("行次"), lines[i].行次);
    EXPECT_EQ(vouchers.ReadText("摘要"), "发放本月工资(门店)");
    EXPECT_EQ(vouchers.ReadText("总账科目"), lines[i].总账科目);
    EXPECT_EQ(vouchers.ReadText("明细科目"), lines[i].明细科目);
    EXPECT_DOUBLE_EQ(vouchers.ReadNumber("借方金额"), lines[i].借方);
    EXPECT_DOUBLE_EQ(vouchers.ReadNumber("贷方金额"), lines[i].贷方);
    EXPECT_EQ(vouchers.ReadText("制单"), "管理员");
    EXPECT_EQ(vouchers.ReadText("工资结构"), "门店");
    EXPECT_TRUE(vouchers.ReadLogical(25));
  }
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(module.ProgramArea("lsk"), "pzbf.edb")));
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(module.ProgramArea("lsk"), "jlbf.edb")));
}

TEST_F(PayrollSaveTest, ResaveReplacesAndTwoSetsGetTwoNumbers) {
  ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
  ASSERT_EQ(SavePayrollMonthRecord(March("总部"), password), PayrollSaveOutcome::kSaved);
  PayrollMonthSave again = March();
  again.amount = 5000;
  ASSERT_EQ(SavePayrollMonthRecord(again, password), PayrollSaveOutcome::kSaved);
  EXPECT_EQ(Records("gzjl.edb").size(), 2u);
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(module.VoucherTablePath(), password));
  rt::TableFilter store;
  store.Equals("工资结构", "门店");
  rt::TableFilter head_office;
  head_office.Equals("工资结构", "总部");
  EXPECT_EQ(vouchers.Count(store), 2);
  EXPECT_EQ(vouchers.Count(head_office), 2);
  EXPECT_EQ(*vouchers.Sum("借方金额", store), 5000);
  EXPECT_EQ(*vouchers.Max("号", head_office), 3);
  EXPECT_EQ(*vouchers.Max("号", store), 4);
  EXPECT_EQ(vouchers.RecordCount(), 6) << "the ordinary voucher's two lines stay";
}

// Saved again as it was, a month leaves both tables as one save left them: one month record, one
// voucher under its number.
TEST_F(PayrollSaveTest, ASecondSaveOfTheSameMonthLeavesBothTablesAsOnce) {
  ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
  const auto months = Records("gzjl.edb");
  const auto vouchers = Records("pz.edb");
  ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
  EXPECT_EQ(Records("gzjl.edb"), months);
  EXPECT_EQ(Records("pz.edb"), vouchers);
}

TEST_F(PayrollSaveTest, TwoRecordsOfOneKeyAreRefusedAndNothingIsWritten) {
  {
    // A damaged table no save writes: the month twice, so both records are appended by hand.
    rt::TableFile months;
    ASSERT_TRUE(months.Open(Months(), password));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(months.Append({"门店", "2025", "3", "", "", "2", "0", "0"}));
  }
  const auto months_before = Records("gzjl.edb");
  const auto vouchers_before = Records("pz.edb");
  EXPECT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kDuplicateMonth);
  EXPECT_EQ(Records("gzjl.edb"), months_before);
  EXPECT_EQ(Records("pz.edb"), vouchers_before);
}

TEST_F(PayrollSaveTest, AFailureAtAnyStepLeavesBothTablesAsBefore) {
  ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
  const auto months_before = Records("gzjl.edb");
  const auto vouchers_before = Records("pz.edb");
  for (PayrollSaveStep step :
       {PayrollSaveStep::kCopyVouchers, PayrollSaveStep::kCopyMonths, PayrollSaveStep::kWriteMonth,
        PayrollSaveStep::kDeleteVoucher, PayrollSaveStep::kWriteVoucher, PayrollSaveStep::kCommit}) {
    SCOPED_TRACE(static_cast<int>(step));
    PayrollMonthSave changed = March();
    changed.数据 = "1!1!1!1";
    changed.amount = 1;
    EXPECT_EQ(SavePayrollMonthRecord(changed, password, [step](PayrollSaveStep at) { return at == step; }),
              PayrollSaveOutcome::kFailed);
    EXPECT_EQ(Records("gzjl.edb"), months_before);
    EXPECT_EQ(Records("pz.edb"), vouchers_before);
  }
}

// A re-save rewrites only its own two records, renumbered or not; the books read it in its place.
TEST_F(PayrollSaveTest, AResaveKeepsItsRecordsWhateverItsNumber) {
  struct Case {
    std::string name;
    int later_sale;  // 号 of a March sale saved between the two saves; 0 for none
    // 摘要 and 号 of each record after the re-save, in record order and in the books' order.
    std::vector<std::vector<std::string>> records, books;
  };
  const Case cases[] = {
      // Each sale is two records, its own line and the balancing one (对方科目).
      {"still the month's highest",
       0,
       {{"销售", "1"},
        {"对方科目", "1"},
        {"发放本月工资(门店)", "2"},
        {"发放本月工资(门店)", "2"},
        {"四月销售", "1"},
        {"对方科目", "1"}},
       {{"销售", "1"},
        {"对方科目", "1"},
        {"发放本月工资(门店)", "2"},
        {"发放本月工资(门店)", "2"},
        {"四月销售", "1"},
        {"对方科目", "1"}}},
      // Renumbered after the later sale, it follows that sale in the books, not in the file.
      {"a later voucher",
       3,
       {{"销售", "1"},
        {"对方科目", "1"},
        {"发放本月工资(门店)", "4"},
        {"发放本月工资(门店)", "4"},
        {"四月销售", "1"},
        {"对方科目", "1"},
        {"销售二", "3"},
        {"对方科目", "3"}},
       {{"销售", "1"},
        {"对方科目", "1"},
        {"销售二", "3"},
        {"对方科目", "3"},
        {"发放本月工资(门店)", "4"},
        {"发放本月工资(门店)", "4"},
        {"四月销售", "1"},
        {"对方科目", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty tables (a made table replaces the file).
    ASSERT_TRUE(rt::CreateTable(module.VoucherTablePath(), VoucherLineFields()));
    {
      rt::TableFile vouchers;
      ASSERT_TRUE(vouchers.Open(module.VoucherTablePath(), "") && vouchers.ChangePassword(password));
    }
    ASSERT_NO_FATAL_FAILURE(MakeEmptyMonths());
    AddSale(1, "销售");
    ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
    AddSale(1, "四月销售", 4);
    if (c.later_sale != 0) AddSale(c.later_sale, "销售二");
    PayrollMonthSave again = March();
    again.amount = 5000;
    ASSERT_EQ(SavePayrollMonthRecord(again, password), PayrollSaveOutcome::kSaved);
    std::vector<std::vector<std::string>> records;
    for (const std::vector<std::string>& record : Records("pz.edb"))
      records.push_back({record[6], record[3]});
    EXPECT_EQ(records, c.records);
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(module.VoucherTablePath(), password));
    std::vector<std::vector<std::string>> books;
    for (const rt::FieldRow& row :
         vouchers.ReadFields({"摘要", "号"}, InBookOrder()).value_or(std::vector<rt::FieldRow>{}))
      books.push_back({row.values[0].ToText(), row.values[1].ToText()});
    EXPECT_EQ(books, c.books);
  }
}

TEST_F(PayrollSaveTest, AMonthWithoutANumberLeftIsRefusedAndNothingIsWritten) {
  AddSale(kLargestTypedVoucherNumber, "手工编号");
  ASSERT_EQ(SavePayrollMonthRecord(March(), password), PayrollSaveOutcome::kSaved);
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(module.VoucherTablePath(), password));
  EXPECT_EQ(*vouchers.Max("号", rt::TableFilter().Equals("工资结构", "门店")),
            kLargestTypedVoucherNumber + 1.0);
  vouchers.Close();

  // The last number a voucher can have: more than any window types, as an older build stored it.
  StoredLine(2025, 3, 1, kLastVoucherNumber, "现金", "", 100, 0, "真");
  const auto months_before = Records("gzjl.edb");
  const auto vouchers_before = Records("pz.edb");
  PayrollMonthSave again = March();
  again.amount = 5000;
  EXPECT_EQ(SavePayrollMonthRecord(again, password), PayrollSaveOutcome::kNoVoucherNumber);
  EXPECT_EQ(Records("gzjl.edb"), months_before);
  EXPECT_EQ(Records("pz.edb"), vouchers_before);
}

TEST_F(PayrollSaveTest, OnlyAccountsOfTheChartArePosted) {
  // The unit's chart through its windows: 应付工资 plain, 管理费用 multi-column over the details its
  // template ships (工资 and 房租 among them), 其他应收款 with an other receivable's detail.
  accounting_test::AddAccount(module, "应付工资", "假", kPlainAccount, "yfgz");
  accounting_test::AddAccount(module, "管理费用", "真", kMultiColumnAccount);
  accounting_test::AddAccount(module, "其他应收款", "真", kThreeColumnAccount, "qtysk");
  accounting_test::AddDetail(module, "其他应收款", "员工一");
  const std::string unit = module.UnitFolder();
  const std::string no_general = "帐套的总账科目“应付职工薪酬”不在科目表中，请在帐套管理中修改";
  const std::string no_detail = "帐套的明细科目“奖金”不在科目表中，请在帐套管理中修改";
  struct Case {
    const char *general, *detail, *refusal;
  };
  const Case cases[] = {
      {"", "", ""},              // the set names none: 管理费用/工资 are posted
      {"应付工资", "工资", ""},  // a plain account lists no details
      {"管理费用", "工资", ""},
      {"其他应收款", "员工一", ""},
      {"管理费用", "", ""},
      {"应付职工薪酬", "", no_general.c_str()},  // renamed or deleted since
      {"应付职工薪酬", "工资", no_general.c_str()},
      {"管理费用", "奖金", no_detail.c_str()},
      {"其他应收款", "奖金", no_detail.c_str()},
      {"应付", "", "帐套的总账科目“应付”不在科目表中，请在帐套管理中修改"},  // no prefix match
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.general) + "/" + c.detail);
    EXPECT_EQ(PayrollAccountRefusal(unit, password, c.general, c.detail), c.refusal);
  }
  EXPECT_EQ(PayrollAccountRefusal(rt::JoinPath(program.path(), "no unit"), password, "应付工资", ""),
            "帐套的总账科目“应付工资”不在科目表中，请在帐套管理中修改")
      << "a chart that cannot be read holds no account";
}

// Each line of a payroll voucher takes its account's side from the chart, as every writer's line
// does: a set paid out of 应付工资 (a liability, "假"), accrued by a voucher of the window (管理费用 /
// 应付工资 800), pays it off with a month of 800, and 平衡表 shows 应付工资 once, on the liability
// half, at 0; 现金 stays on the asset half (the sale's 100 less the 800 paid).
TEST_F(PayrollSaveTest, EachLineTakesItsAccountsSideFromTheChart) {
  accounting_test::AddAccount(module, "应付工资", "假", kPlainAccount, "yfgz");
  accounting_test::WindowVouchers accrual(module, "应付工资", "假");
  accrual.Line({2025, 3, 2}, 1, "管理费用", "", 800, 0, "真", "计提工资");
  PayrollMonthSave save = March();
  save.数据 = "800!0!0!800";
  save.表头 = "张三&基本工资!奖金!扣款";
  save.应发 = 800;
  save.应扣 = 0;
  save.amount = 800;
  save.总账科目 = "应付工资";
  ASSERT_EQ(SavePayrollMonthRecord(save, password), PayrollSaveOutcome::kSaved);
  const std::optional<TrialBalance> trial = ComputeTrialBalance(module, TrialBalanceKind::kMonth, 2025, 3);
  ASSERT_TRUE(trial);
  using Rows = std::vector<std::pair<std::string, double>>;
  const auto rows = [](const TrialBalanceSide& side) {
    Rows placed;
    for (const TrialBalanceRow& row : side.rows) placed.emplace_back(row.account, row.balance);
    std::sort(placed.begin(), placed.end());
    return placed;
  };
  EXPECT_EQ(rows(trial->asset), (Rows{{"管理费用", 800}, {"现金", -700}}));  // in GBK order
  EXPECT_EQ(rows(trial->liability), (Rows{{"实收资本", 100}, {"应付工资", 0}}));
}

TEST_F(PayrollSaveTest, ASetWithoutANameIsNeverPosted) {
  EXPECT_EQ(SavePayrollMonthRecord(March(""), password), PayrollSaveOutcome::kFailed);
  EXPECT_EQ(Records("pz.edb").size(), 2u) << "the month's ordinary voucher stays";
  EXPECT_TRUE(Records("gzjl.edb").empty());
}

// The 现金 三栏明细账 reads pz.edb in record order: payroll saved on 10 March as voucher 1, a cash
// sale of 15 March as voucher 2, then the payroll re-saved on 31 March as voucher 3.
class PayrollLedgerTest : public ledgers_test::LedgerFixture {};

TEST_F(PayrollLedgerTest, ACashLedgerAfterAResaveRunsInNumberOrder) {
  PayrollMonthSave save;
  save.payroll_table = rt::JoinPath(program.path(), "gzjl.edb");
  save.voucher_table = module.VoucherTablePath();
  save.backup_folder = module.ProgramArea("lsk");
  save.帐套 = "门店";
  save.年 = "2025";
  save.月 = "3";
  save.数据 = "3200!0!3200";
  save.表头 = "张三&基本工资";
  save.additions = 1;
  save.amount = 3200;
  save.operator_name = "管理员";
  save.today_day = 10;
  ASSERT_TRUE(rt::CreateTable(save.payroll_table, PayrollMonthFields()));
  {
    rt::TableFile months;
    ASSERT_TRUE(months.Open(save.payroll_table, "") && months.ChangePassword(password));
  }
  ASSERT_EQ(SavePayrollMonthRecord(save, password), PayrollSaveOutcome::kSaved);
  Line(2025, 3, 15, 2, "现金", "", 5000, 0, "真", "现金销售");
  save.today_day = 31;
  ASSERT_EQ(SavePayrollMonthRecord(save, password), PayrollSaveOutcome::kSaved);

  const LedgerBook book =
      ReadLedgerBook(module, LedgerSource::kVoucherLines, {"2025", "3", "3"}, {"现金", "", "真"});
  ASSERT_TRUE(book.lines);
  std::vector<std::vector<std::string>> days_and_numbers;
  std::vector<double> balances;
  double balance = 0;
  for (std::size_t i = 0; i < book.lines->size(); ++i) {
    const LedgerLine line = (*book.lines)[i];
    days_and_numbers.push_back({line[1], line[3]});
    balance += rt::TextToNumber(line[5]) - rt::TextToNumber(line[6]);
    balances.push_back(balance);
  }
  EXPECT_EQ(days_and_numbers, (std::vector<std::vector<std::string>>{{"15", "2"}, {"31", "3"}}));
  EXPECT_EQ(balances, (std::vector<double>{5000, 1800}));
}

}  // namespace
