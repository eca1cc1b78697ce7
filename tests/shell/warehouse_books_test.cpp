// A warehouse's name is a detail of 存货 in the books: postings book its stock under it. Renamed in
// 仓库增减 after a purchase and a sale, on a shop's data made by the real first run, the books keep
// the stock's value and the chart's detail under the new name alone, later postings book there too,
// and no second warehouse can take the name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "shop_day_fixture.h"
#include "stock/warehouse_changes.h"

namespace {

using tarvin::DocumentMode;

class WarehouseBooksTest : public shell_test::ShopDayTest {
 protected:
  // 存货's lines by detail, debit less credit.
  std::map<std::string, double> StockBooks() {
    std::map<std::string, double> books;
    rt::TableFile lines;
    EXPECT_TRUE(lines.Open(rt::JoinPath(Context().accounting_folder, "pz.edb"),
                           tarvin::TablePassword(Context()).View()));
    for (bool more = lines.First(); more; more = lines.Next())
      if (lines.ReadText("总账科目") == "存货")
        books[lines.ReadText("明细科目")] += lines.ReadNumber("借方金额") - lines.ReadNumber("贷方金额");
    return books;
  }
  // 仓库增减 (the first tile of the second group), worked by `steps`, then closed.
  void InWarehouseWindow(std::function<void(rt::HWND)> steps) {
    ClickGroup(2);
    ExpectModal("增减仓库", std::move(steps));
    ClickCentre(1);
  }
  // The row chosen, its name box typed over, 修改 pressed; the box it shows is noted.
  void Rename(rt::HWND window, int row, const std::string& name) {
    ASSERT_TRUE(rt::test::ClickGridCell(rt::test::FindControl(window, "仓库表"), row, 1));
    rt::test::ProcessPendingEvents();
    const rt::HWND box = rt::test::FindControl(window, "仓库名称框");
    rt::test::Click(box);
    rt::test::KeyPress(box, 'A', rt::MK_CONTROL);
    rt::test::KeyPress(box, rt::VK_DELETE);
    rt::test::Type(box, name);
    ExpectStandardBox();
    EXPECT_TRUE(Press(GoodsUi(), window, "修改"));
  }
  tarvin::ui::UiLibraryInstance& GoodsUi() {
    return globals->UiInstance(tarvin::ui::SubApplication::kGoods).Ui();
  }
};

TEST_F(WarehouseBooksTest, ARenamedWarehouseKeepsItsStockValueUnderItsNewNameAlone) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse("主仓库");
  // Its detail for the stock ledger, as 科目设置's 添加 stores it.
  const tarvin::AccountingModule books(Context());
  ASSERT_TRUE(tarvin::AddThreeColumnDetail(books, "存货", "主仓库", false).done);
  const auto stock_details = [&] {
    std::vector<std::string> names;
    EXPECT_TRUE(tarvin::ReadDetailNames(books, "slkm.edb", "存货", names));
    return names;
  };
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 10, 20), "200");
  SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 2, 30), "60");
  ASSERT_EQ(StockBooks(), (std::map<std::string, double>{{"主仓库", 160}}));

  InWarehouseWindow([&](rt::HWND window) { Rename(window, 1, "总仓"); });
  EXPECT_EQ(texts.back(), "修改成功");
  FirstWarehouseRenamed("总仓");
  EXPECT_EQ(StockBooks(), (std::map<std::string, double>{{"总仓", 160}}));
  EXPECT_EQ(rt::TextToNumber(GoodsField(code, "K401金额")), 160);
  EXPECT_EQ(stock_details(), (std::vector<std::string>{"总仓"}));

  // The next sale books where the value is.
  SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, 30), "30");
  EXPECT_EQ(StockBooks(), (std::map<std::string, double>{{"总仓", 140}}));

  // A second warehouse cannot take the name: both would be one 存货 detail.
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  ASSERT_EQ(tarvin::AddWarehouse(goods, "402", "门店", "").outcome, tarvin::WarehouseOutcome::kAdded);
  goods.CloseAllTables();
  InWarehouseWindow([&](rt::HWND window) { Rename(window, 2, "总仓"); });
  EXPECT_EQ(texts.back(), "仓库名称重复，请修改");
  goods.GoodsModuleEntry(99, 0);
  EXPECT_EQ(goods.Warehouses(), (tarvin::WarehouseList{{"401", "总仓"}, {"402", "门店"}}));
  goods.CloseAllTables();
}

}  // namespace
