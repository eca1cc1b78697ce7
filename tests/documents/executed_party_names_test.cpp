// Executed documents carry their party's name: 对账 and the statistics by unit find a party's
// documents by it. A rename carries it into every year's header and lines, so earlier sales stay
// hers under her new name; a purchase's supplier alike, while a transfer keeps its warehouse's name.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "core/key_change.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "posting_fixture.h"
#include "statistics/hint_summary_window.h"
#include "statistics/statistics_entry.h"
#include "stock/warehouse_changes.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;
namespace doc_type = tarvin::doc_type;

class ExecutedPartyNamesTest : public documents_test::PostingFixture {
 protected:
  tarvin::KeyOutcome Rename(tarvin::KeyKind kind, const std::string& code, const std::string& from,
                            const std::string& to) {
    tarvin::KeyChange rename;
    rename.kind = kind;
    rename.keys = {tarvin::KeyRef{code, from, {}}};
    rename.rename_to = to;
    rename.own_tables = {kind == tarvin::KeyKind::kCustomer ? Customers() : Suppliers()};
    return tarvin::ChangeKey(context, rename).outcome;
  }
  // 单据号 and 单位名 of every record of a year table, "number/party".
  static std::vector<std::string> Parties(const std::string& path) {
    std::vector<std::string> rows;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, ""));
    for (bool more = table.First(); more; more = table.Next())
      rows.push_back(table.ReadText("单据号") + "/" + table.ReadText("单位名"));
    return rows;
  }
};

TEST_F(ExecutedPartyNamesTest, ARenamedCustomersEarlierSalesAreFoundUnderHerNewName) {
  tarvin::RegisterPartyKeyHolders(context.key_holders);
  tarvin::RegisterAccountingKeyHolders(context.key_holders);  // a customer's names are details
  ASSERT_TRUE(Post(Document(doc_type::kWholesale, "PF250301t1")).ok);
  ASSERT_EQ(Rename(tarvin::KeyKind::kCustomer, "800001", "张三服饰", "张三新装"), tarvin::KeyOutcome::kDone);
  EXPECT_EQ(Parties(YearHeaders(DocumentMode::kSales)), (std::vector<std::string>{"PF250301t1/张三新装"}));
  EXPECT_EQ(Parties(YearLines(DocumentMode::kSales)), (std::vector<std::string>{"PF250301t1/张三新装"}))
      << "the lines the statistics by unit group";

  // 对账提示汇总 for her under the name she has now.
  tarvin::StatisticsModule statistics(context);
  tarvin::HintSummaryWindow hints(statistics);
  ASSERT_TRUE(hints.Create());
  hints.选择框1.SetValue(0);
  hints.选择框2.SetValue(1);
  hints.日期框1.SetValue(March(1));
  hints.日期框2.SetValue(March(1));
  hints.客户名称框.SetText("张三新装");
  hints.ReconHintSummary();
  const rt::GridHandle grid = hints.对账查询表.Grid();
  bool found = false;
  for (int row = 1; row < rt::GridRowCount(grid); ++row)
    found = found ||
            (rt::GridCellText(grid, row, 1) == "PF250301t1" && rt::GridCellText(grid, row, 2) == "张三新装");
  EXPECT_TRUE(found);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ExecutedPartyNamesTest, ARenamedSuppliersPurchasesFollowAndATransfersWarehouseStays) {
  tarvin::RegisterPartyKeyHolders(context.key_holders);
  tarvin::RegisterAccountingKeyHolders(context.key_holders);  // a customer's names are details
  ASSERT_TRUE(Post(Document(doc_type::kPurchase, "CG250301t1")).ok);
  // A warehouse of the supplier's name, as the warehouse window renames it: its own name, not hers.
  tarvin::RegisterGoodsKeyHolders(context.key_holders);
  tarvin::RegisterStockKeyHolders(context.key_holders);
  {
    tarvin::GoodsModule goods{context};
    goods.GoodsModuleEntry(99, 0);
    ASSERT_EQ(tarvin::RenameWarehouse(goods, "402", "甲厂", "").outcome, tarvin::WarehouseOutcome::kRenamed);
  }
  tarvin::PostingDocument transfer = Document(doc_type::kTransfer, "DB250301t1");
  transfer.party = "甲厂";
  ASSERT_TRUE(Post(transfer).ok);
  ASSERT_EQ(Rename(tarvin::KeyKind::kSupplier, "900001", "甲厂", "甲厂新名"), tarvin::KeyOutcome::kDone);
  EXPECT_EQ(Parties(YearHeaders(DocumentMode::kPurchase)),
            (std::vector<std::string>{"CG250301t1/甲厂新名", "DB250301t1/甲厂"}));
  EXPECT_EQ(Parties(YearLines(DocumentMode::kPurchase)),
            (std::vector<std::string>{"CG250301t1/甲厂新名", "DB250301t1/甲厂"}));
}

}  // namespace
