#pragma once
// A program folder whose accounting unit holds the template unit's tables (管理费用's structure
// among them), keyed with the installation's table password, and helpers that fill and read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/opening_records.h"
#include "core/table_schema.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "runtime/files/files.h"
#include "support/move_sweep.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace chart_test {

class ChartFixture : public ::testing::Test {
 protected:
  ChartFixture() {
    EXPECT_TRUE(tarvin::SetUpSharedContext(context, program.path()));
    // Every holder of the program's keys the chart meets: the parties' and warehouses' details.
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    tarvin::RegisterPartyKeyHolders(context.key_holders);
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    password = tarvin::TablePassword(context).View();
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterAccountingTables(registry);
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, program.path(), password));
  }

  ~ChartFixture() override { testing_support::ExpectNoMovesOutsideJournals(moves); }

  std::string Table(const std::string& name) const { return module.UnitTable(name); }

  // The chart as its windows write it (accounting/chart_writers.h); AddDetail takes "slkm.edb" or
  // "dlkm.edb" for 三栏 or 多栏.
  void AddAccount(const std::string& name, const char* direction, int kind) {
    accounting_test::AddAccount(module, name, direction, kind);
  }
  void AddDetail(const std::string& table_name, const std::string& account, const std::string& detail) {
    accounting_test::AddDetail(module, account, detail, table_name == "dlkm.edb");
  }
  void AddUncheckedAccount(const std::string& name, const char* direction, int kind) {
    accounting_test::AddUncheckedAccount(module, name, direction, kind);
  }
  void AddUncheckedDetail(const std::string& account, const std::string& detail, const char* direction) {
    accounting_test::AddUncheckedDetail(module, account, detail, direction);
  }
  // Last year's closing figures of the account (or its detail), as 上年初始化 stores them.
  void Opening(const std::string& table, const std::string& account, const std::string& detail, double debit,
               double credit = 0, const std::string& side = "真") {
    const double balance = side == "真" ? debit - credit : credit - debit;
    ASSERT_TRUE(tarvin::StoreOpeningFigures(
        module, Table(table),
        detail.empty() ? tarvin::OpeningForm::kGlBalance : tarvin::OpeningForm::kDetailBalance,
        {2023, 12, account, detail, debit, credit, balance, side}));
  }
  // A voucher line of this year posting to account \ detail, in this unit's pz.edb or `vouchers`.
  void AddLine(int year, const std::string& account, const std::string& detail, double debit = 10,
               const std::string& side = "真", const std::string& vouchers = {}) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(vouchers.empty() ? module.VoucherTablePath() : vouchers, password));
    tarvin::VoucherLineRecord line;
    line.年 = year;
    line.月 = 3;
    line.日 = 1;
    line.号 = 1;
    line.行次 = 1;
    line.总账科目 = account;
    line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.方向 = side;
    ASSERT_TRUE(tarvin::WriteVoucherLine(table, {}, line));
  }
  int Kind(const std::string& account) const {
    for (const auto& row : Texts("zzkm.edb"))
      if (row[0] == account) return std::stoi(row[4]);
    return -1;
  }
  testing_support::TableTexts Texts(const std::string& name) const {
    return testing_support::ReadTableTexts(Table(name), password);
  }
  // Every table of the unit, whole, for "nothing changed" checks.
  std::vector<testing_support::TableTexts> Unit() const {
    std::vector<testing_support::TableTexts> all;
    for (const std::string& file : rt::ListFiles(context.accounting_folder))
      if (file.ends_with(".edb")) all.push_back(Texts(file));
    return all;
  }

  testing_support::TempFolder program;
  tarvin::SharedContext context;
  std::string password;
  tarvin::AccountingModule module{context};
  // No command, done or failed, moves the unit's files or folders outside a journaled change.
  testing_support::MoveSweep moves{program.path()};
};

}  // namespace chart_test
