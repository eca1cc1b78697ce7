#pragma once
// A program folder whose accounting unit holds the template unit's tables (管理费用's structure
// among them), keyed with the installation's table password, and helpers that fill and read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/chart/voucher_line.h"
#include "core/table_schema.h"
#include "goods/goods_tables.h"
#include "parties/party_rules.h"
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

  // A general account of this 属性, saved as 一级科目编辑's 保存 saves it (its quick code made from its
  // record's place).
  void AddAccount(const std::string& name, const char* direction, int kind) {
    tarvin::FirstLevelAccount account;
    account.name = name;
    account.direction = direction;
    account.quick = "km" + std::to_string(++accounts_added_);
    account.kind = kind;
    const tarvin::ChartOutcome added = tarvin::AddFirstLevelAccount(module, account);
    ASSERT_TRUE(added.done) << added.message;
  }
  // A detail account as its owner's window adds it: a party's through the party's record routine,
  // any other through 科目设置 (三栏 in slkm.edb, 多栏 in dlkm.edb).
  void AddDetail(const std::string& table_name, const std::string& account, const std::string& detail) {
    if (table_name == "dlkm.edb") {
      const tarvin::ChartOutcome added = tarvin::AddMultiColumnDetail(module, account, detail, false);
      ASSERT_TRUE(added.done) << added.message;
      return;
    }
    for (const tarvin::PartyKind kind : {tarvin::PartyKind::kCustomers, tarvin::PartyKind::kSuppliers,
                                         tarvin::PartyKind::kOtherReceivables}) {
      if (account != tarvin::RulesOf(kind).general_account) continue;
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Table("slkm.edb"), password));
      ASSERT_TRUE(tarvin::AppendDetailAccount(table, kind, detail, 0));
      return;
    }
    if (account == "存货") {
      // A warehouse's detail, kept as the books keep it under its warehouse: no chart command writes it.
      AddUncheckedDetail(account, detail, "真");
      return;
    }
    const tarvin::ChartOutcome added = tarvin::AddThreeColumnDetail(module, account, detail, false);
    ASSERT_TRUE(added.done) << added.message;
  }
  // A record no window writes (an account without a name or a fund type, as an older chart or a
  // damaged one may hold), appended as such a chart holds it.
  void AddUncheckedAccount(const std::string& name, const char* direction, int kind) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Table("zzkm.edb"), password));
    ASSERT_TRUE(table.Append({name, direction, "", "", kind}));
  }
  void AddUncheckedDetail(const std::string& account, const std::string& detail, const char* direction) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Table("slkm.edb"), password));
    ASSERT_TRUE(table.Append({"", "", account, detail, rt::Value(), direction}));
  }
  // A voucher line of this year posting to account \ detail.
  void AddLine(int year, const std::string& account, const std::string& detail, double debit = 10) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.VoucherTablePath(), password));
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
    line.方向 = "真";
    ASSERT_TRUE(tarvin::WriteVoucherLine(table, line));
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

  int accounts_added_ = 0;
  testing_support::TempFolder program;
  tarvin::SharedContext context;
  std::string password;
  tarvin::AccountingModule module{context};
  // No command, done or failed, moves the unit's files or folders outside a journaled change.
  testing_support::MoveSweep moves{program.path()};
};

}  // namespace chart_test
