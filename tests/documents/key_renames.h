#pragma once
// Renames as the windows make them: a warehouse through the warehouse window's rename and a party
// through its window's 修改, both through the key-change engine, so every holder of the name the
// program declares follows in the same change.
#include <gtest/gtest.h>

#include <string>

#include "accounting/chart/accounting_tables.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "parties/customer_records.h"
#include "parties/party_rules.h"
#include "parties/party_tables.h"
#include "runtime/text/gbk.h"
#include "stock/warehouse_changes.h"

namespace documents_test {

// The holders the program declares at start, unless the test declared them already.
inline void DeclareKeyHolders(tarvin::SharedContext& context) {
  if (!context.key_holders.Declares(tarvin::KeyKind::kWarehouse)) {
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    tarvin::RegisterStockKeyHolders(context.key_holders);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
  }
  if (!context.key_holders.Declares(tarvin::KeyKind::kCustomer))
    tarvin::RegisterPartyKeyHolders(context.key_holders);
}

inline void RenameWarehouseAsItsWindow(tarvin::SharedContext& context, const std::string& code,
                                       const std::string& name) {
  DeclareKeyHolders(context);
  // The goods tables the first run makes, which the warehouse window's module opens.
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterGoodsTables(registry);
  std::string error;
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, context.program_folder,
                                        tarvin::TablePassword(context).View(), &error))
      << error;
  tarvin::GoodsModule goods{context};
  goods.GoodsModuleEntry(99, 0);
  const tarvin::WarehouseChangeResult renamed = tarvin::RenameWarehouse(goods, code, name, "");
  ASSERT_EQ(renamed.outcome, tarvin::WarehouseOutcome::kRenamed);
}

// `party_table` is the customers' or suppliers' table of `kind`.
inline void RenamePartyAsItsWindow(tarvin::SharedContext& context, tarvin::PartyKind kind,
                                   const std::string& party_table, const std::string& number,
                                   const std::string& name) {
  DeclareKeyHolders(context);
  const tarvin::CustomerModule parties(context);
  const tarvin::KeyChangeResult renamed =
      tarvin::RunPartyKeyChange(parties, kind, party_table, number, name, {});
  ASSERT_EQ(renamed.outcome, tarvin::KeyOutcome::kDone) << rt::GbkToUtf8(renamed.refusal);
}

}  // namespace documents_test
