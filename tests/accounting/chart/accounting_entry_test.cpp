/*
 * Checks how an accounting module reaches its unit's tables: which password opens them, what a
 * load returns, and what happens to tables left open when a window starts. The fixture sets up a
 * context over a temporary program folder, and MakeChart writes the accounts that a module then
 * reads back. Both sides take the password from that one context, so they agree unless a test
 * builds a second one.
 */
#include "accounting/chart/accounting_entry.h"

#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart_writers.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

using tarvin::AccountingModule;
using tarvin::GeneralAccountList;
using tarvin::SharedContext;

// An installation: a program folder with its own keys.ini, and its accounting unit's zzkm.edb keyed
// with the installation's table password.
class AccountingTablesTest : public ::testing::Test {
 protected:
  AccountingTablesTest() {
    EXPECT_TRUE(tarvin::SetUpSharedContext(context, program.path()));
    rt::CreateFolder(context.accounting_folder);
    zzkm = rt::JoinPath(context.accounting_folder, "zzkm.edb");
  }

  // The unit's zzkm.edb with these accounts (name, 方向, 快捷方式), saved as 一级科目编辑 saves them.
  void MakeChart(const std::vector<std::vector<std::string>>& accounts) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
    // complete chart.
    ASSERT_TRUE(tarvin::CreateKeyedTable(zzkm, tarvin::GeneralAccountFields(),
                                         tarvin::TablePassword(context).View()));
    // Each entry must hold all three texts, because the indexes below are not checked.
    for (const auto& account : accounts)
      accounting_test::AddAccount(AccountingModule(context), account[0], account[1], tarvin::kPlainAccount,
                                  account[2]);
  }

  // Declared before context so that the folder outlives it, as members are destroyed in reverse
  // order.
  testing_support::TempFolder program;
  SharedContext context;
  std::string zzkm;
};

TEST_F(AccountingTablesTest, ModuleOpensItsTablesWithTheInstallationsPassword) {
  MakeChart({{"现金", "真", "xj"}, {"银行存款", "真", "yhck"}, {"应付账款", "假", "yfzk"}});
  AccountingModule accounting(context);
  GeneralAccountList list;
  ASSERT_TRUE(accounting.LoadGeneralAccountList(zzkm, list));
  // The fourth text is the row's position counted from 1, in the order MakeChart wrote the
  // accounts.
  EXPECT_EQ(list, (GeneralAccountList{{"现金", "真", "xj", "1"},
                                      {"银行存款", "真", "yhck", "2"},
                                      {"应付账款", "假", "yfzk", "3"}}));
  rt::TableFile table;
  EXPECT_TRUE(accounting.OpenAccountingTable(zzkm, table));
  EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(AccountingTablesTest, AnotherInstallationsKeysDoNotOpenTheTables) {
  MakeChart({{"现金", "真", "xj"}});
  testing_support::TempFolder elsewhere;
  SharedContext other;
  ASSERT_TRUE(tarvin::SetUpSharedContext(other, elsewhere.path()));
  AccountingModule accounting(other);
  // The seeded row shows that a refused load leaves the caller's list untouched, neither cleared
  // nor partly filled.
  GeneralAccountList list{{"kept", "", "", ""}};
  EXPECT_FALSE(accounting.LoadGeneralAccountList(zzkm, list));
  EXPECT_EQ(list, (GeneralAccountList{{"kept", "", "", ""}}));
}

TEST_F(AccountingTablesTest, EmptyChartGivesTheOneDefaultRow) {
  MakeChart({});
  GeneralAccountList list;
  ASSERT_TRUE(AccountingModule(context).LoadGeneralAccountList(zzkm, list));
  // A chart without accounts still loads successfully, giving one blank row with direction 真 and
  // number 1.
  EXPECT_EQ(list, (GeneralAccountList{{"", "真", "", "1"}}));
}

// Every entry closes the run time's open tables first, one the caller left open too, and then
// opens the window of its command.
TEST_F(AccountingTablesTest, EveryEntryClosesTheOpenTablesAndOpensItsCommandsWindow) {
  MakeChart({{"现金", "真", "xj"}});
  ASSERT_TRUE(rt::Tables().Open(zzkm, tarvin::TablePassword(context).View()));
  ASSERT_EQ(rt::Tables().OpenCount(), 1);
  AccountingModule accounting(context);
  // Starts at -1 so that a window that never opened cannot pass for one that found 0 open tables.
  int opened_at = -1;
  accounting.RegisterWindow(tarvin::AccountingFunction::kGeneralLedger, [&](AccountingModule& module) {
    opened_at = rt::Tables().OpenCount();
    EXPECT_EQ(module.Command(), tarvin::AccountingFunction::kGeneralLedger);
  });
  accounting.OpenAccountingModule(tarvin::AccountingFunction::kGeneralLedger);
  EXPECT_EQ(opened_at, 0);
  EXPECT_FALSE(accounting.ImportEnabled());
}

TEST_F(AccountingTablesTest, VoucherTableLiesInTheAccountingFolder) {
  EXPECT_EQ(AccountingModule(context).VoucherTablePath(), program.File("hsk\\pz.edb"));
}

}  // namespace
