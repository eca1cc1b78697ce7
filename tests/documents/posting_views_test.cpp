// A posting changes tables other sub-applications show: the open stock navigator and customer hub
// follow a committed posting (the stock navigator's sheet then saves the posted stock, not the
// copy it showed before), and a posting that rolled back tells no view anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_signals.h"
#include "documents/posting/posting.h"
#include "parties/customer_hub_window.h"
#include "parties/parties_entry.h"
#include "parties/party_tables.h"
#include "posting_fixture.h"
#include "stock/goods_matrix.h"
#include "stock/stock_list.h"
#include "stock/stock_navigator_window.h"

namespace {

using namespace tarvin;
namespace sc = stock_list_column;

// What one table's signal said, as "kind:key".
class Heard {
 public:
  Heard(TableSignals& signals, StoredTable table)
      : subscription_(signals.Of(table), [this](RecordChange change, std::string_view key) {
          const char* kind = change == RecordChange::kWritten ? "written"
                             : change == RecordChange::kMany  ? "many"
                                                              : "removed";
          notices.push_back(std::string(kind) + ":" + std::string(key));
        }) {}
  std::vector<std::string> notices;

 private:
  ChangeSubscription subscription_;
};

class PostingViewsTest : public documents_test::PostingFixture {
 protected:
  PostingViewsTest() { goods_ui.Start(); }

  // The stock navigator over every goods item, on A001's row; the customer hub.
  void OpenViews() {
    goods.GoodsModuleEntry(99, 0);
    ASSERT_TRUE(stock.Create());
    stock.form.Show();
    rt::test::ProcessPendingEvents();
    stock.MoveToRow(StockRow("A001"));
    customers.OpenCustomerModule(PartyKind::kCustomers);
    ASSERT_NE(customers.Hub(), nullptr);
  }
  int StockRow(const std::string& code) {
    for (int row = 2; row < rt::GridRowCount(stock.库存总表.Grid()); ++row)
      if (rt::GridCellText(stock.库存总表.Grid(), row, sc::kCode) == code) return row;
    return 0;
  }
  std::string StockCell(const std::string& code, int column) {
    return rt::GridCellText(stock.库存总表.Grid(), StockRow(code), column);
  }
  std::string SheetQuantity() { return rt::GridCellText(stock.明细表.Grid(), 2, matrix_column::kQuantity); }
  std::string HubBalance(const std::string& number) {
    CustomerHubWindow& hub = *customers.Hub();
    return rt::GridCellText(hub.Grid(), hub.RowOfCustomer(number), customer_field::k挂账金额 - 1);
  }

  // A retail sale of 3 × A001 (and a kit of `component` when given) for 800001, 30 of it on credit.
  void PostSale(const std::string& component = "") {
    DocumentWindow& w = Open(DocumentMode::kSales);
    const PostingDocument d = Document(doc_type::kRetail);
    ShowHeader(w, d);
    w.SetBottomCell(0, 3, "150");
    std::vector<DocLine> lines = {Line("A001")};
    if (!component.empty()) {
      DocLine kit = Line("T001", 1);
      kit[line_col::kFlags] = kKit;
      kit[line_col::kStockAmount] = component + "*0|0|0|0|0|0|0|0*1*20***1*1";
      lines.push_back(kit);
    }
    for (const DocLine& line : lines)
      SetGridLine(w.物流高级表.Grid(), rt::GridAppendRow(w.物流高级表.Grid()), line);
    DocumentState& s = State();
    s.identity.SetType(doc_type::kRetail);
    s.choice.SetWarehouse("401");
    s.handover.SetAmounts({150, 120, 30, 0, 0, 0});
    documents->Hooks().post_document(w);
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  StockNavigatorWindow stock{goods_ui, goods, StockViewKind::kAll};
  CustomerModule customers{context};
  Heard goods_heard{context.Signals(), StoredTable::kGoods};
  Heard customers_heard{context.Signals(), StoredTable::kCustomers};
  Heard suppliers_heard{context.Signals(), StoredTable::kSuppliers};
};

TEST_F(PostingViewsTest, APostedSaleReachesTheOpenStockNavigatorAndCustomerHub) {
  OpenViews();
  ASSERT_EQ(StockCell("A001", sc::kQuantity), "10");
  ASSERT_EQ(SheetQuantity(), "10");
  ASSERT_EQ(HubBalance("800001"), "100");

  PostSale();
  ASSERT_TRUE(State().handover.PostingStepOk()) << testing::PrintToString(surprises);
  EXPECT_EQ(goods_heard.notices, std::vector<std::string>{"written:A001"});
  EXPECT_EQ(customers_heard.notices, std::vector<std::string>{"written:800001"});
  EXPECT_TRUE(suppliers_heard.notices.empty());
  EXPECT_EQ(StockCell("A001", sc::kQuantity), "7");
  EXPECT_EQ(StockCell("A001", sc::kTotalQuantity), "8");
  EXPECT_EQ(SheetQuantity(), "7");
  EXPECT_EQ(HubBalance("800001"), "130");

  // The sheet as it now shows saves the sold stock, not the ten it showed before.
  ExpectBox();
  stock.SaveSheet();
  EXPECT_EQ(GoodsField("A001", "K401数量"), "7");
  EXPECT_TRUE(surprises.empty());
}

// Two goods items change in one posting: one notice for the goods table, no key.
TEST_F(PostingViewsTest, ASaleOfSeveralGoodsItemsIsOneNoticeForThemAll) {
  OpenViews();
  PostSale("B001");
  ASSERT_TRUE(State().handover.PostingStepOk());
  EXPECT_EQ(goods_heard.notices, std::vector<std::string>{"many:"});
  EXPECT_EQ(StockCell("A001", sc::kQuantity), "7");
  EXPECT_EQ(StockCell("B001", sc::kQuantity), "9");
}

// The party step has written the balance when the stock step fails: all of it rolls back, and the
// views hear nothing and keep what is stored.
TEST_F(PostingViewsTest, ARolledBackPostingNotifiesNothing) {
  OpenViews();
  ExpectBox();
  ExpectBox();
  PostSale("Z999");
  ASSERT_FALSE(State().handover.PostingStepOk());
  EXPECT_EQ(rt::test::SeenTexts(script), (std::vector<std::string>{"编号不存在", "处理仓库数据失败"}));
  EXPECT_TRUE(goods_heard.notices.empty());
  EXPECT_TRUE(customers_heard.notices.empty());
  EXPECT_EQ(PartyField(Customers(), "800001", "挂账金额"), "100");
  EXPECT_EQ(StockCell("A001", sc::kQuantity), "10");
  EXPECT_EQ(HubBalance("800001"), "100");
}

}  // namespace
