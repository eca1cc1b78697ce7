// A salesperson's commission on a new shop's data under the price strategy it ships with ("3",
// typed price and discount) and commission by region and goods: the rate line entry stamps on a
// line becomes its commission, rate × amount, whether the salesperson is chosen before the lines or
// after them, and a customer return carries the commission it takes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commission/settings/goods_region_rates_window.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/document_window.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace col = tarvin::line_col;
namespace field = tarvin::customer_field;

class LineCommissionTest : public shell_test::ShopDayTest {
 protected:
  // A new shop: its first warehouse, a goods item with 10 pieces bought, a customer of the first
  // shipped region 东区, commission by region and goods (提成方案管理's option 2) and a rate of 0.05
  // for the item in 东区 (按商品与区域制定提成比例, its first region column).
  void Shop() {
    AddFirstWarehouse();
    code_ = EnterGoodsItem("T恤");
    ASSERT_FALSE(code_.empty());
    globals->Documents().Hooks().open_line_entry = nullptr;
    SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code_, "T恤", 10, 20), "200");
    ASSERT_EQ(Setting("价格控制", "价格策略"), "3") << "the shipped strategy";

    const tarvin::CustomerModule customers(Context());
    tarvin::CustomerTexts texts;
    texts[field::k单位编号 - 1] = "860001";
    texts[field::k单位名称 - 1] = kCustomer;
    texts[field::k级别 - 1] = "普通";
    texts[field::k所属区域 - 1] = "东区";
    const tarvin::CustomerResult added = tarvin::CustomerAdd(customers, texts, {"1", "否"});
    ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone) << rt::GbkToUtf8(added.refusal);

    ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(Context().commission_folder, "tc.ini"), "tcfa", "xzfa", "2"));
    tarvin::GoodsRegionRatesWindow rates(globals->Commission());
    ASSERT_TRUE(rates.Create());
    rates.OpenAll();
    const rt::GridHandle grid = rates.商品表.Grid();
    ASSERT_EQ(rt::GridRowCount(grid), 3) << "two header rows and the item";
    rt::GridSetCellText(grid, 2, 6, "0.05");
    ExpectStandardBox();
    rates.SaveGoodsRegionRates();
    EXPECT_EQ(texts_seen(), "保存成功！");
    rates.按商品与区域制定提成比例.Destroy();
  }
  std::string texts_seen() { return texts.empty() ? std::string() : texts.back(); }

  // Chooses the first salesperson the staff list offers.
  static void ChooseSalesperson(tarvin::DocumentWindow& w) {
    rt::test::Click(w.经手按钮.Handle());
    ASSERT_TRUE(w.变动列表框.Visible());
    ASSERT_GT(w.变动列表框.Count(), 1) << "a name besides 清空本栏";
    ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
    ASSERT_FALSE(w.HeaderCell(1, 3).empty());
  }
  // Line entry as the operator works it: the item found by its code, its price typed (strategy
  // "3"), its quantity typed, 保存.
  void EnterThroughLineEntry(tarvin::DocumentWindow& w, double quantity, double price) {
    std::unique_ptr<tarvin::LineEntryWindow> entry;
    globals->Documents().Hooks().open_line_entry = [&](tarvin::DocumentWindow& document) {
      entry = std::make_unique<tarvin::LineEntryWindow>(globals->Documents(), document);
      ASSERT_TRUE(entry->Create());
      entry->明细窗体.Show();
      rt::test::ProcessPendingEvents();
      entry->ShowQuickSearch(4);
      entry->综合框.SetText(code_);
      AnswerStandardBox();  // the item has no list price: the operator types one
      entry->DispatchQuickLookup(13);
      const rt::HWND lines = entry->单据编辑表.Handle();
      ASSERT_EQ(rt::GridRowCount(entry->单据编辑表.Grid()), 2);
      ASSERT_TRUE(rt::test::TypeIntoGridCell(lines, 1, col::kPrice, rt::NumberToText(price)));
      ASSERT_TRUE(rt::test::TypeIntoGridCell(lines, 1, col::kQuantity, rt::NumberToText(quantity)));
      entry->SaveEntryLines();
    };
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
    rt::test::ProcessPendingEvents();
    entry.reset();
    globals->Documents().Hooks().open_line_entry = nullptr;
  }
  // A document of `type` to the customer with `quantity` × the item at 100, the salesperson chosen
  // before or after the lines: its line's rate and commission and the document's total commission,
  // "rate/commission/total"; then executed and settled in cash.
  std::string Settle(const std::string& type, double quantity, bool staff_first) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type))) << type;
    rt::test::Click(w.单位按钮.Handle());
    EXPECT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), w.单位列表框.FindItem(kCustomer)));
    if (staff_first) ChooseSalesperson(w);
    EnterThroughLineEntry(w, quantity, 100);
    if (!staff_first) ChooseSalesperson(w);
    const rt::GridHandle lines = w.物流高级表.Grid();
    EXPECT_EQ(rt::GridRowCount(lines), 2);
    const std::string shown = rt::GridCellText(lines, 1, col::kRate) + "/" +
                              rt::GridCellText(lines, 1, col::kCommission) + "/" + w.提成总数.Text();
    w.ExecuteDocument();
    const rt::HWND checkout = rt::test::FindForm("结账");
    EXPECT_NE(checkout, 0u);
    if (checkout == 0) return shown;
    rt::test::Type(rt::FindControl(checkout, "收现框"), rt::NumberToText(quantity * 100));
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(globals->Documents().State().handover.PostingStepOk()) << type;
    CloseDocumentArea();
    return shown;
  }

  static constexpr const char* kCustomer = "提成客户";
  std::string code_;
};

TEST_F(LineCommissionTest, TheRateBecomesTheCommissionUnderTheShippedStrategyBeforeOrAfterTheLines) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  Shop();
  if (HasFatalFailure()) return;
  for (const bool staff_first : {true, false}) {
    SCOPED_TRACE(staff_first ? "salesperson chosen before the lines" : "after them");
    EXPECT_EQ(Settle("商品批发", 4, staff_first), "0.05/20/20") << "0.05 × 400";
    EXPECT_EQ(Settle("客户退货", 1, staff_first), "0.05/5/5") << "the return takes back 0.05 × 100";
  }
}

}  // namespace
