#pragma once
// The goods module entered as the goods windows enter it, for test programs that link the goods,
// stock and window-testing libraries. Header only.
#include <gtest/gtest.h>

#include <string>

#include "goods/goods_entry.h"
#include "runtime/controls/dialogs.h"
#include "runtime/win/testing/win_testing.h"
#include "stock/warehouse_changes.h"

namespace testing_support {

// Enters the module (its tables open, its warehouses read); the first time, when the folder has no
// warehouse yet, answers the entry's box and adds 总仓 (401) as the warehouse window's 添加 does.
inline void EnterGoodsWithWarehouse(tarvin::GoodsModule& goods, bool& warehouse_made) {
  rt::test::ModalScript setup{[](const std::string& what) { ADD_FAILURE() << what; }};
  if (!warehouse_made) setup.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  goods.GoodsModuleEntry(99, 0);
  if (warehouse_made) return;
  const tarvin::WarehouseChangeResult made = tarvin::AddWarehouse(goods, "401", "总仓", "保管员");
  ASSERT_EQ(made.outcome, tarvin::WarehouseOutcome::kAdded) << tarvin::MessageOf(made).text;
  warehouse_made = true;
}

}  // namespace testing_support
