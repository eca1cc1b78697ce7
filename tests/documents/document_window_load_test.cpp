/*
 * Checks what a document window holds right after it is opened for sales, purchase or stock: type
 * lists, captions, dates, locked cells, warehouses, currencies and associations. Each test
 * prepares settings or tables first and then opens the window, since the load is what reads them.
 * Results are read from the window's controls and from the module state behind State(), which
 * describes the latest opening. The last two tests go below Open and call PrepareEntry and
 * MakeWindow themselves, to see what lies between the two steps and in which order the hooks run.
 */
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;

class DocumentWindowLoadTest : public documents_test::WindowFixture {
 protected:
  static std::vector<std::string> Items(const rt::ItemControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }
};

TEST_F(DocumentWindowLoadTest, EachAreaOffersItsTypesAndOpensOnItsDefault) {
  const struct {
    DocumentMode mode;
    std::vector<std::string> types;
    const char* opened_on;
    const char* caption;
  } cases[] = {
      {DocumentMode::kSales, {"商品零售", "商品批发", "客户订货", "客户退货"}, "商品批发", "商品批发单"},
      {DocumentMode::kPurchase, {"商品采购", "采购订货", "智能补货"}, "商品采购", "商品采购单"},
      {DocumentMode::kStock,
       {"商品入库", "入库退货", "商品调拨", "商品报损", "商品报溢"},
       "商品入库",
       "商品入库单"},
  };
  // Three lists must offer the same types in the same order, because tests and handlers pick a
  // type by its index in them.
  for (const auto& c : cases) {
    tarvin::DocumentWindow& w = Open(c.mode);
    EXPECT_EQ(Items(w.单据类型框), c.types);
    EXPECT_EQ(Items(w.草稿类别选择框), c.types);
    EXPECT_EQ(Items(w.查询条件框), c.types);
    EXPECT_EQ(w.HeaderCell(0, 1), c.opened_on);
    EXPECT_EQ(w.商品单据.Caption(), c.caption);
    // The header writes the date without padding, while the month and day boxes hold two digits: 3
    // becomes "03" and 1 becomes "01".
    EXPECT_EQ(w.HeaderCell(0, 5), "2025年3月1日");
    EXPECT_EQ(w.年编辑框.Text(), "2025");
    EXPECT_EQ(w.月编辑框.Text(), "03");
    EXPECT_EQ(w.日编辑框.Text(), "01");
    EXPECT_EQ(w.BottomCell(1, 5), "张三") << "the maker";
    EXPECT_EQ(w.BottomCell(0, 0), "金额合计：");
    EXPECT_EQ(w.HeaderCell(0, 2), "单据编号：");
    EXPECT_EQ(w.综合选择夹.TabVisible(tarvin::doc_page::kCustomer), c.mode == DocumentMode::kSales);
    EXPECT_EQ(w.综合选择夹.TabVisible(tarvin::doc_page::kSupplier), c.mode == DocumentMode::kPurchase);
    EXPECT_EQ(w.综合选择夹.TabVisible(tarvin::doc_page::kInspection), c.mode != DocumentMode::kSales);
    EXPECT_FALSE(w.综合选择夹.TabVisible(tarvin::doc_page::kCheckout));
    EXPECT_EQ(w.关联按钮.Enabled(), c.mode == DocumentMode::kSales);
    EXPECT_EQ(rt::GridColumnCount(w.物流高级表.Grid()), 38);
  }
  // State() describes the last case, so this is the stock window: its year table lies in the
  // purchase folder.
  EXPECT_EQ(State().setup.YearHeaderTable(), rt::JoinPath(context.purchase_folder, "bjbespltt.edb"));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowLoadTest, DefaultTypeOutsideTheListOpensOnTheFirstType) {
  // The setting is an index counted from 0 into the area's type list. Stock has five types, so "7"
  // falls back to item 0 and "4" picks the last one, 商品报溢.
  SetSetting("默认形式", "仓储", "7");
  EXPECT_EQ(Open(DocumentMode::kStock).HeaderCell(0, 1), "商品入库");
  SetSetting("默认形式", "仓储", "4");
  EXPECT_EQ(Open(DocumentMode::kStock).HeaderCell(0, 1), "商品报溢");
}

TEST_F(DocumentWindowLoadTest, AnUnreadableSettingsFileLocksPricesAndTypesNumbersByHand) {
  // Removed before Open, so the load finds no settings at all; with the fixture's settings the
  // sales window opens on 商品批发, item 1.
  ASSERT_TRUE(rt::RemoveFile(tarvin::MainSettingsPath(folder.path())));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  EXPECT_EQ(w.HeaderCell(0, 1), "商品零售") << "no default type: item 0";
  EXPECT_FALSE(State().setup.Settings().price_editable);
  EXPECT_FALSE(State().setup.Settings().discount_editable);
  EXPECT_FALSE(State().setup.Settings().auto_numbering);
  EXPECT_EQ(State().setup.Settings().fixed_warehouse, false);
  EXPECT_TRUE(w.仓库按钮.Enabled());
  EXPECT_TRUE(rt::GridCellReadOnly(w.窗底表.Grid(), 1, 3)) << "the discount is locked";
  EXPECT_FALSE(rt::GridCellReadOnly(w.窗底表.Grid(), 3, 1));
  // Without settings one currency remains, 元 at rate 1, so the list is not empty.
  EXPECT_EQ(State().setup.Currencies(), (std::vector<tarvin::Currency>{{"元", "1"}}));
}

TEST_F(DocumentWindowLoadTest, WarehouseTableMissingOrEmpty) {
  ASSERT_TRUE(rt::RemoveFile(Warehouses()));
  // The box appears during the load, so its answer has to be scripted before Open.
  ExpectBox();
  tarvin::DocumentWindow& missing = Open(DocumentMode::kStock);
  // A table first run makes is unread when missing: said with its file, never as no warehouses.
  EXPECT_EQ(rt::test::SeenTexts(script),
            std::vector<std::string>{"无法读取 spk\\cksz.edb（表文件不存在），不能开单"});
  EXPECT_EQ(missing.HeaderCell(0, 1), "商品入库") << "the load goes on";
  EXPECT_EQ(missing.单位变仓库框.Count(), 0);

  // The table exists again but has no rows, which is a valid state and not a read failure.
  MakeWarehouses({});
  tarvin::DocumentWindow& empty = Open(DocumentMode::kStock);
  EXPECT_EQ(rt::test::SeenTexts(script).size(), 1u) << "an empty table shows no message";
  EXPECT_EQ(State().setup.Warehouses(), tarvin::WarehouseTable(2));
  EXPECT_EQ(empty.单位变仓库框.Count(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowLoadTest, CurrenciesListedAndTheFirstChosen) {
  // Both settings are split at "|" and paired by position: 元 gets 6.8 and 美元 gets 1.
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "6.8|1");
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  EXPECT_EQ(Items(w.货币单位框), (std::vector<std::string>{"元", "美元"}));
  EXPECT_EQ(State().setup.Currencies(), (std::vector<tarvin::Currency>{{"元", "6.8"}, {"美元", "1"}}));
  EXPECT_EQ(w.货币单位框.Text(), "") << "emptied with the window when the default type is applied";
}

TEST_F(DocumentWindowLoadTest, InformationGridLabelsAndAssociationsOnlyInSales) {
  tarvin::DocumentWindow& sales = Open(DocumentMode::kSales);
  EXPECT_EQ(sales.QueryCell(0, 0), "单位编号：");
  EXPECT_EQ(sales.QueryCell(1, 8), "可抵现金：");
  EXPECT_EQ(State().setup.Associations().reduction, "0.5");
  EXPECT_EQ(State().setup.Associations().pairs.size(), 1u);
  EXPECT_EQ(State().setup.SalesRegions(), (std::vector<std::string>{"东区", "南区"}));
  tarvin::DocumentWindow& purchase = Open(DocumentMode::kPurchase);
  EXPECT_EQ(purchase.QueryCell(0, 0), "");
  // The sales opening before it had one pair, so an empty list also shows that nothing is carried
  // over from that window.
  EXPECT_TRUE(State().setup.Associations().pairs.empty());
}

TEST_F(DocumentWindowLoadTest, TheTypeOfThePreviousOpeningSurvivesIntoTheNext) {
  Open(DocumentMode::kStock);
  ChooseType(1);  // 入库退货
  // Index 1 of "8/9/10/11/12" is type 9. PrepareEntry takes the new list but leaves the type
  // chosen in the previous window in place, and MakeWindow then loads under it.
  documents->PrepareEntry(DocumentMode::kStock, "8/9/10/11/12");
  EXPECT_EQ(State().identity.Type(), 9);
  // Changed between PrepareEntry and MakeWindow, so the value can only have been read while the
  // window was being made.
  SetSetting("采购用户", "是否固定仓库", "否");
  window = documents->MakeWindow();
  EXPECT_EQ(State().setup.Settings().fixed_warehouse, false) << "read because the previous type was 入库退货";
}

TEST_F(DocumentWindowLoadTest, HooksRunAtTheirPlacesInTheLoad) {
  std::vector<std::string> order;
  // A fresh module, so that the hooks are in place before its first window loads; the key hook
  // already runs during that load.
  documents = std::make_unique<tarvin::DocumentsModule>(context);
  tarvin::DocumentHooks& hooks = documents->Hooks();
  // Each hook records its name with the type cell as it stands at that moment, which shows whether
  // the default type was applied yet.
  const auto note = [&order](const char* name) {
    return [&order, name](tarvin::DocumentWindow& w) {
      order.push_back(std::string(name) + ":" + w.HeaderCell(0, 1));
    };
  };
  hooks.register_hot_keys = note("keys");
  hooks.draft_workflow_state = note("workflow");
  hooks.print_layout = note("print");
  hooks.load_discount_list = note("discounts");
  hooks.load_report = note("report");
  hooks.unregister_hot_keys = note("unkeys");
  documents->PrepareEntry(DocumentMode::kSales, "1/2/3/4");
  ASSERT_NE(documents->MakeWindow(), nullptr);
  // The type cell is empty for the first two hooks and filled for the other three, so the default
  // type is applied between "workflow" and "print".
  EXPECT_EQ(order, (std::vector<std::string>{"keys:", "workflow:", "print:商品批发", "discounts:商品批发",
                                             "report:商品批发"}));
  // Destroyed here and not left to the fixture, because the last hook writes into order, which
  // lives only as long as this test.
  documents.reset();
  EXPECT_EQ(order.back(), "unkeys:商品批发") << "the destroy handler still sees the window";
}

}  // namespace
