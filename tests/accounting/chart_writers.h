#pragma once
// A unit's chart as its windows write it, for the books' tests: general accounts through
// 一级科目编辑's 保存, details through 科目设置 or, for a party's account, through the party's record
// routine. The module's context must hold the books' key holders (RegisterAccountingKeyHolders), as
// the program's does, or 科目设置 refuses every detail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/first_level_accounts.h"
#include "parties/party_rules.h"
#include "runtime/table/table.h"

namespace accounting_test {

// A general account of this fund type ("真" or "假") and 属性, with its quick code and number, through
// 一级科目编辑: 保存 for a new name, 修改 for one the chart holds (its quick code and number kept
// unless given). An empty quick code of a new account is made from its place in zzkm.edb, as the
// editor wants one.
inline void AddAccount(const tarvin::AccountingModule& module, const std::string& name,
                       const std::string& direction, int kind = tarvin::kPlainAccount, std::string quick = {},
                       std::string number = {}) {
  std::vector<tarvin::ChartAccountRow> rows;
  ASSERT_TRUE(tarvin::ReadGeneralAccounts(module, rows));
  for (const tarvin::ChartAccountRow& row : rows) {
    if (row.name != name) continue;
    const tarvin::ChartOutcome changed = tarvin::ModifyFirstLevelAccount(
        module, name,
        {name, direction, quick.empty() ? row.quick : quick, number.empty() ? row.number : number, kind});
    ASSERT_TRUE(changed.done) << changed.message;
    return;
  }
  if (quick.empty()) quick = "km" + std::to_string(rows.size() + 1);
  const tarvin::ChartOutcome added =
      tarvin::AddFirstLevelAccount(module, {name, direction, quick, number, kind});
  ASSERT_TRUE(added.done) << added.message;
}

// A detail of `account` as its owner's window adds it: a party's (应收账款, 应付账款, 其他应收款)
// through the party's record routine, any other through 科目设置 (三栏 in slkm.edb, or 多栏 in
// dlkm.edb when `multi_column`). 存货's are warehouses' names: the warehouse comes first (仓库增减).
inline void AddDetail(const tarvin::AccountingModule& module, const std::string& account,
                      const std::string& detail, bool multi_column = false) {
  if (multi_column) {
    const tarvin::ChartOutcome added = tarvin::AddMultiColumnDetail(module, account, detail, false);
    ASSERT_TRUE(added.done) << added.message;
    return;
  }
  rt::TableFile details;
  for (const tarvin::PartyKind kind :
       {tarvin::PartyKind::kCustomers, tarvin::PartyKind::kSuppliers, tarvin::PartyKind::kOtherReceivables}) {
    if (account != tarvin::RulesOf(kind).general_account) continue;
    ASSERT_TRUE(module.OpenAccountingTable(module.UnitTable("slkm.edb"), details));
    ASSERT_TRUE(tarvin::AppendDetailAccount(details, kind, detail, 0));
    return;
  }
  const tarvin::ChartOutcome added = tarvin::AddThreeColumnDetail(module, account, detail, false);
  ASSERT_TRUE(added.done) << added.message;
}

// Records no window writes (an account without a name or a fund type, a name no editor takes, a
// detail of an account without a fund type), as an older or damaged chart may hold them.
inline void AddUncheckedAccount(const tarvin::AccountingModule& module, const std::string& name,
                                const std::string& direction, int kind) {
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(module.UnitTable("zzkm.edb"), table));
  ASSERT_TRUE(table.Append({name, direction, "", "", kind}));
}
inline void AddUncheckedDetail(const tarvin::AccountingModule& module, const std::string& account,
                               const std::string& detail, const std::string& direction) {
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(module.UnitTable("slkm.edb"), table));
  ASSERT_TRUE(table.Append({"", "", account, detail, rt::Value(), direction}));
}

}  // namespace accounting_test
