#pragma once
// An accounting unit made from the template unit's tables (empty), keyed with the installation's
// table password, the general accounts the shell would load, and helpers that add voucher lines,
// journal entries and balance records as their writers store them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/opening_records.h"
#include "core/table_schema.h"
#include "runtime/files/files.h"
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
    context.general_accounts = {{"现金", "真", "xj", "1"},       {"银行存款", "真", "yhck", "2"},
                                {"应收账款", "真", "yszk", "3"}, {"应付账款", "假", "yfzk", "4"},
                                {"管理费用", "真", "glfy", "5"}, {"实收资本", "假", "Xszb", "6"}};
  }

  std::string Table(const std::string& name) const { return module.UnitTable(name); }

  void Append(const std::string& table_name, const std::vector<rt::Value>& values) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Table(table_name), password));
    ASSERT_TRUE(table.Append(values));
  }

  // A plain voucher line (总账科目 = 核算科目 = account), `times` over.
  void Line(int year, int month, int day, int number, const std::string& account, const std::string& detail,
            double debit, double credit, const std::string& side = "真", std::string summary = "摘要",
            int times = 1) {
    tarvin::VoucherLineRecord line;
    line.年 = year;
    line.月 = month;
    line.日 = day;
    line.号 = number;
    line.行次 = 1;
    line.摘要 = std::move(summary);
    line.总账科目 = line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = side;
    Write(line, times);
  }
  // A detail line as the voucher window stores it: empty 总账科目, the account in 核算科目.
  void DetailLine(int year, int month, int number, const std::string& account, const std::string& detail,
                  double debit, double credit, const std::string& side = "真") {
    tarvin::VoucherLineRecord line;
    line.年 = year;
    line.月 = month;
    line.日 = 1;
    line.号 = number;
    line.行次 = 2;
    line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = side;
    line.系统生成 = true;
    Write(line);
  }
  // Copies of a line go in one write group: a thousand written one by one take seconds.
  void Write(const tarvin::VoucherLineRecord& line, int times = 1) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.VoucherTablePath(), password));
    ASSERT_TRUE(table.Begin());
    for (int i = 0; i < times; ++i) ASSERT_TRUE(tarvin::WriteVoucherLine(table, line));
    ASSERT_TRUE(table.Commit());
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
  // A summary-journal entry (年, 月, 日, 号, 摘要, 总账科目, 借方金额, 贷方金额, 方向).
  void Journal(int year, int month, int day, int number, const std::string& summary,
               const std::string& account, double debit, double credit) {
    Append("zzk.edb", {static_cast<double>(year), static_cast<double>(month), static_cast<double>(day),
                       number, summary, account, debit, credit, "真"});
  }

  testing_support::TempFolder program;
  tarvin::SharedContext context;
  std::string password;
  tarvin::AccountingModule module{context};
};

}  // namespace ledgers_test
