#pragma once
// An accounting unit made from the template unit's tables (empty), keyed with the installation's
// table password, its chart saved through 一级科目编辑 and loaded as the shell loads it, and helpers
// that add vouchers, summaries and balance records through their writers: the voucher window's
// save (each voucher balanced by a line of 实收资本), 科目汇总表's 保存 and 上年初始化's store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/opening_records.h"
#include "accounting/voucher_writers.h"
#include "core/table_schema.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace ledgers_test {

class LedgerFixture : public ::testing::Test {
 protected:
  LedgerFixture() {
    EXPECT_TRUE(tarvin::SetUpSharedContext(context, program.path()));
    // As the program's: 科目设置 asks the books' holders of details.
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    password = tarvin::TablePassword(context).View();
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterAccountingTables(registry);
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, program.path(), password));
    rt::CreateFolder(module.ProgramArea("lsk"));
    context.shop_name = "总店";
    const std::vector<tarvin::GeneralAccountRow> chart = {
        {"现金", "真", "xj", "1"},       {"银行存款", "真", "yhck", "2"}, {"应收账款", "真", "yszk", "3"},
        {"应付账款", "假", "yfzk", "4"}, {"管理费用", "真", "glfy", "5"}, {"实收资本", "假", "Xszb", "6"}};
    for (const tarvin::GeneralAccountRow& account : chart)
      accounting_test::AddAccount(module, account[0], account[1], tarvin::kPlainAccount, account[2],
                                  account[3]);
    EXPECT_TRUE(module.LoadGeneralAccountList(Table("zzkm.edb"), context.general_accounts));
  }

  std::string Table(const std::string& name) const { return module.UnitTable(name); }

  void Append(const std::string& table_name, const std::vector<rt::Value>& values) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Table(table_name), password));
    ASSERT_TRUE(table.Append(values));
  }

  // A line of voucher `number` as the voucher window saves it, `times` over (总账科目 = 核算科目 =
  // account, the detail picked on its row); the voucher is saved again with each line, balanced
  // by 实收资本, and every line of it takes the first line's day.
  void Line(int year, int month, int day, int number, const std::string& account, const std::string& detail,
            double debit, double credit, const std::string& side = "真", std::string summary = "摘要",
            int times = 1) {
    vouchers.Line({year, month, number}, day, account, detail, debit, credit, side, summary, times);
  }
  // A detail line of the voucher window: empty 总账科目, the account in 核算科目, under a header line
  // of its account (颜色 真) that shows the details' sums.
  void DetailLine(int year, int month, int number, const std::string& account, const std::string& detail,
                  double debit, double credit, const std::string& side = "真") {
    vouchers.DetailLine({year, month, number}, 1, account, detail, debit, credit, side, "摘要");
  }
  // A line no window writes (no 方向 or another than the chart's, no account, an amount off its
  // cent), as an older build or another program stored it, on its own.
  void StoredLine(int year, int month, int day, int number, const std::string& account,
                  const std::string& detail, double debit, double credit, const std::string& side,
                  int row = 1) {
    tarvin::VoucherLineRecord line;
    line.年 = year;
    line.月 = month;
    line.日 = day;
    line.号 = number;
    line.行次 = row;
    line.摘要 = "摘要";
    line.总账科目 = line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = side;
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.VoucherTablePath(), password));
    ASSERT_TRUE(tarvin::WriteVoucherLine(table, {}, line));
  }
  // bb.edb and mxbb.edb records, as 上年初始化 stores a period's figures.
  void Balance(int year, int month, const std::string& account, double debit, double credit,
               const std::string& side = "真") {
    ASSERT_TRUE(
        tarvin::StoreOpeningFigures(module, Table("bb.edb"), tarvin::OpeningForm::kGlBalance,
                                    {static_cast<double>(year), static_cast<double>(month), account, "",
                                     debit, credit, side == "真" ? debit - credit : credit - debit, side}));
  }
  void DetailBalance(int year, int month, const std::string& account, const std::string& detail, double debit,
                     double credit, const std::string& side = "真") {
    ASSERT_TRUE(
        tarvin::StoreOpeningFigures(module, Table("mxbb.edb"), tarvin::OpeningForm::kDetailBalance,
                                    {static_cast<double>(year), static_cast<double>(month), account, detail,
                                     debit, credit, side == "真" ? debit - credit : credit - debit, side}));
  }
  // An opening line of pz.edb (号 0) as 上年初始化 stores this year's figures to date.
  void OpeningLine(const tarvin::OpeningFigures& figures) {
    ASSERT_TRUE(tarvin::StoreOpeningFigures(
        module, module.VoucherTablePath(),
        figures.detail.empty() ? tarvin::OpeningForm::kGlLine : tarvin::OpeningForm::kDetailLine, figures));
  }
  // 科目汇总表 over vouchers `from` to `to` of the month, saved as summary `number` on `day`.
  void Summary(int year, int month, int day, int number, int from, int to) {
    accounting_test::SaveSummary(module, year, month, day, number, from, to, clock);
  }

  testing_support::TempFolder program;
  tarvin::SharedContext context;
  std::string password;
  tarvin::AccountingModule module{context};
  // The clock the fixture's tests run on (none: the real one); a summary's save sets it back here.
  std::optional<rt::DateTime> clock;
  accounting_test::WindowVouchers vouchers{module, "实收资本", "假"};
};

}  // namespace ledgers_test
