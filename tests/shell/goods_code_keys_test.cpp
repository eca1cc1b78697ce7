// A goods code is held beyond the goods record: kits name their components by it, the commission
// table keys its rates by it, and a pending document's lines find their goods by it when they are
// posted. On a shop's data made by the real first run, a pending customer order keeps its goods
// item from a delete, and a new code reaches the kit, the rates and the order, which then posts on
// the item under its new code.
#include <gtest/gtest.h>

#include <string>

#include "core/data_directory.h"
#include "documents/window/document_window.h"
#include "goods/goods_changes.h"
#include "goods/goods_lookup.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace button = tarvin::doc_button;

class GoodsCodeKeysTest : public shell_test::ShopDayTest {
 protected:
  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }
  std::string TableField(const std::string& path, const char* key, const std::string& value,
                         const char* field) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password())) << path;
    if (!table.First() || !table.Find(rt::TableFilter().Equals(key, rt::Value(value)))) return "(none)";
    return table.ReadText(field);
  }
  std::string Commission() { return rt::JoinPath(Context().commission_folder, "tcb.edb"); }
  std::string SalesDrafts() {
    return rt::JoinPath(tarvin::AreaFolder(Context().program_folder, tarvin::area::kSalesDocuments),
                        "lszdt.edb");
  }
};

TEST_F(GoodsCodeKeysTest, APendingOrderKeepsItsGoodsFromADeleteAndFollowsANewCode) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  globals->Documents().Hooks().open_line_entry = nullptr;
  const std::string number = OrderInForce(DocumentMode::kSales, "客户订货", Line(code, "T恤", 2, 50), "0");
  ASSERT_FALSE(number.empty());

  // The order's line holds the item: its delete is refused and names the order.
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  const tarvin::GoodsWriteResult refused = tarvin::DeleteGoodsItem(goods, code);
  EXPECT_EQ(refused.outcome, tarvin::GoodsWriteOutcome::kHeld);
  EXPECT_EQ(refused.refusal, "发现商品“" + code + "”在未执行的单据“" + number + "”中，不能删除")
      << rt::GbkToUtf8(refused.refusal);
  EXPECT_EQ(GoodsField(code, "商品名称"), "T恤");

  SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 10, 20), "200");
  ASSERT_EQ(GoodsField(code, "合计数量"), "10");
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(Context().goods_folder, "spkc.edb"), Password()));
    ASSERT_TRUE(table.AppendBlank());
    ASSERT_TRUE(table.Write({{"商品编号", "K" + code},
                             {"商品名称", "套装"},
                             {"扩展方式", "0|0|0|0|0|0|0|1"},
                             {"单位", "套"},
                             {"表头", "&"},
                             {"合计数量", code + "*1*1*2"}}));
  }

  // A new code, as the editor's 修改 writes it.
  const std::string renamed = code + "X";
  goods.GoodsModuleEntry(99, 0);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(tarvin::FindGoodsByCode(*table, code), 0);
  const tarvin::GoodsEntry loaded = tarvin::ReadGoodsEntry(*table);
  tarvin::GoodsEntry entry = loaded;
  entry.code = renamed;
  const tarvin::GoodsWriteResult rewritten =
      tarvin::RewriteGoodsItem(goods, code, loaded, entry, {.plain = true});
  ASSERT_EQ(rewritten.outcome, tarvin::GoodsWriteOutcome::kDone) << rt::GbkToUtf8(rewritten.table_error);
  EXPECT_EQ(GoodsField(code, "商品名称"), "(none)");
  EXPECT_EQ(GoodsField(renamed, "合计数量"), "10");
  EXPECT_EQ(GoodsField("K" + code, "合计数量"), renamed + "*1*1*2");
  EXPECT_EQ(TableField(Commission(), "商品编号", renamed, "商品名称"), "T恤");
  EXPECT_EQ(TableField(Commission(), "商品编号", code, "商品名称"), "(none)");
  const std::vector<tarvin::DocLine> lines =
      tarvin::ParseDocContent(TableField(SalesDrafts(), "单据号", number, "内容"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][tarvin::line_col::kGoodsCode], renamed);
  EXPECT_EQ(lines[0][tarvin::line_col::kActualCode], renamed);
  EXPECT_EQ(lines[0][tarvin::line_col::kName], "T恤");

  // 结账 of the order finds the item under its new code and takes its stock.
  tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  ASSERT_EQ(w.单据工具条.ButtonCaption(button::kExecute), "结账");
  w.ExecuteDocument();
  const rt::HWND checkout = rt::test::FindForm("结账");
  ASSERT_NE(checkout, 0u);
  rt::test::Type(rt::FindControl(checkout, "收现框"), "100");
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(globals->Documents().State().handover.PostingStepOk());
  EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "checkout closes once the order is posted";
  EXPECT_EQ(GoodsField(renamed, "合计数量"), "8");
  EXPECT_EQ(TableField(SalesDrafts(), "单据号", number, "单据号"), "(none)");
  CloseDocumentArea();
}

}  // namespace
