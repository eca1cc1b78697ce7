/*
 * Checks how a document gets its other party and its warehouses, and what that choice brings with
 * it. A party comes from the button's list or from the quick-code search, a warehouse from one of
 * two lists, and the choice is followed into header cells, balances, discounts, lines and the
 * stored draft. Several tests change a table behind the open window, because its lists may be
 * older than the table: a choice must lead to the record that was named, or be refused. Most
 * checks read the window's cells, and State().choice gives the warehouse codes behind the
 * displayed names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "accounting/chart/accounting_tables.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "stock/warehouse_changes.h"
#include "window_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace col = tarvin::line_col;

// Adds the quick-code path to the window fixture; the other ways of choosing are short enough to
// be written out in the tests.
class DocumentWindowPartyTest : public documents_test::WindowFixture {
 protected:
  // Types a quick code into the party's quick box (opened by asking to edit the party cell) and
  // chooses result `index`.
  void ChooseByQuickCode(const std::string& code, int index) {
    tarvin::DocumentWindow& w = *window;
    // A failed ASSERT leaves only this helper and the calling test goes on, so callers check the
    // chosen party themselves.
    ASSERT_TRUE(rt::test::DoubleClickGridCell(w.基本表.Handle(), 1, 1));
    ASSERT_TRUE(w.单位快捷框.Visible());
    rt::test::Type(w.单位快捷框.Handle(), code);
    ASSERT_TRUE(w.变动列表框.Visible());
    ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), index));
  }
};

TEST_F(DocumentWindowPartyTest, ARetailSaleTakesItsCustomerByQuickCodeOnly) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  ChooseType(0);
  rt::test::Click(w.单位按钮.Handle());
  EXPECT_FALSE(w.单位列表框.Visible()) << "the party button does nothing for a retail sale";
  ChooseByQuickCode("z", 1);
  // 记录列表框 runs parallel to the visible results and holds table record numbers: row 1 of the
  // results is record 3, so a row index must not be used as a record number.
  EXPECT_EQ(w.记录列表框.ItemText(1), "3");
  EXPECT_EQ(w.HeaderCell(1, 1), "张小");
  EXPECT_EQ(w.QueryCell(0, 1), "800003");
  EXPECT_FALSE(w.变动列表框.Visible());
  EXPECT_FALSE(w.单位快捷框.Visible());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowPartyTest, ACustomerShowsItsLevelPointsAndTheSalesHint) {
  // The sales window opens on 商品批发, for which the party button does open the customer list.
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(w.单位列表框.Visible());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  EXPECT_EQ(w.HeaderCell(1, 1), "张三服饰");
  EXPECT_FALSE(w.单位列表框.Visible());
  EXPECT_EQ(w.QueryCell(1, 5), "南区");
  EXPECT_EQ(w.QueryCell(1, 9), "50") << "1000 points at 100 points for 5 yuan";
  EXPECT_EQ(w.元.Caption(), "100");
  EXPECT_EQ(w.到分.Caption(), "100");
  EXPECT_EQ(w.附加降比.Caption(), "0.8");
  EXPECT_EQ(w.BottomCell(1, 3), "0.9") << "the level discount";
  EXPECT_EQ(w.上次单据框.Text(), "PF250301t3");
  EXPECT_EQ(w.已挂金额标签.Caption(), "100");
  // No lines were entered, so the total is 零元整 and the accumulated receivable in the hint equals
  // the old balance: 100 + 0 = 100.
  w.SumDocLines();
  w.BuildReconciliationHint();
  EXPECT_EQ(w.BottomCell(2, 1),
            "上次单据编号为：PF250301t3，上次应收账款为：100元，应收账款累计余额为：100元。");
  EXPECT_EQ(w.BottomCell(0, 1), "零元整");
}

TEST_F(DocumentWindowPartyTest, AChangedDiscountGoesIntoTheLinesAndTheDraft) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // A line starts at its price; the discount pass keeps 单价 (no longer reset from 基本单价).
  AddLine({{col::kQuantity, "3"},
           {col::kFactor, "1"},
           {col::kBasePrice, "10"},
           {col::kPrice, "10"},
           {col::kDiscount, "1"},
           {col::kBaseCost, "6"}});
  // The draft has to be stored before the customer is chosen, since the choice rewrites an
  // existing record.
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF250301t1",
                                     documents_test::Draft(documents_test::March(1))));
  // The edit box and the header number both name the stored draft, tying the window to the record
  // the choice will update.
  w.正在编辑单据框.SetText("PF250301t1");
  w.SetHeaderCell(0, 3, "PF250301t1");
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kDiscount), "0.9");
  // 3 pieces × price 10 × discount 0.9 = 27; the bottom total is the same because this is the only
  // line.
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kAmount), "27");
  EXPECT_EQ(w.BottomCell(0, 3), "27");
  const std::vector<std::string> content = Column(SalesDrafts(), "内容");
  ASSERT_EQ(content.size(), 1u);
  // The grid's first line is row 1, while the parsed content counts its lines from 0.
  EXPECT_EQ(tarvin::ParseDocContent(content[0]).at(0)[col::kAmount], "27");
  EXPECT_EQ(Column(SalesDrafts(), "单位名"), std::vector<std::string>{"张三服饰"});

  // The same discount again changes no line and writes no draft.
  rt::GridSetCellText(w.物流高级表.Grid(), 1, col::kAmount, "marked");
  // "marked" is no amount the window could compute; if the discount pass ran again, it would be
  // replaced by 27.
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kAmount), "marked");
}

TEST_F(DocumentWindowPartyTest, ASupplierShowsItsPhoneLastDocumentAndBalance) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  // Set away from 1 beforehand, as otherwise the reset by the supplier choice could not be seen.
  w.SetBottomCell(1, 3, "0.8");
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  EXPECT_EQ(w.HeaderCell(1, 1), "甲厂");
  EXPECT_EQ(w.电话标签.Caption(), "021-1");
  EXPECT_EQ(w.上次单据框.Text(), "CG250228t4");
  EXPECT_EQ(w.已挂金额标签.Caption(), "300.5");
  EXPECT_EQ(w.QueryCell(0, 1), "900001");
  EXPECT_EQ(w.BottomCell(1, 3), "1") << "choosing a supplier resets the discount";
  // With no lines, the accumulated payable is again the stored balance, 300.5.
  w.BuildReconciliationHint();
  EXPECT_EQ(w.BottomCell(2, 1),
            "上次单据编号为：CG250228t4，上次应付账款为：300.5元，应付账款累计余额为：300.5元。");
}

TEST_F(DocumentWindowPartyTest, AListedPartyIsTheOneNamedAfterAnotherWindowRemovedOneBeforeIt) {
  // The hub or the supplier window deletes the first party while the document window is open: the
  // list still names the others, and the one chosen brings its own code and balance.
  const auto remove_first = [](const std::string& path) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    // Purge drops the marked record and the ones after it move up, so 张小 goes from record 3 to
    // record 2 and a record number noted earlier no longer leads to it.
    ASSERT_TRUE(table.Goto(1) && table.MarkDeleted() && table.Purge());
  };
  {
    // The quick search found 张小 as record 3 before 张三服饰 went.
    tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
    ChooseType(0);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(w.基本表.Handle(), 1, 1));
    rt::test::Type(w.单位快捷框.Handle(), "z");
    ASSERT_EQ(w.记录列表框.ItemText(1), "3");
    remove_first(Customers());
    // The result list still shows the rows found before the removal; the choice has to reach 张小
    // although the noted number 3 is out of date.
    ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
    EXPECT_EQ(w.HeaderCell(1, 1), "张小");
    EXPECT_EQ(w.QueryCell(0, 1), "800003");
  }
  {
    tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
    // The list was filled when the window opened, from the two customers the first block left.
    // Removing 李四商行 next makes 张小 record 1 while it still stands at index 1 of the list.
    ASSERT_EQ(w.单位列表框.Count(), 2);  // 李四商行, 张小
    remove_first(Customers());
    rt::test::Click(w.单位按钮.Handle());
    ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 1));
    EXPECT_EQ(w.HeaderCell(1, 1), "张小");
    EXPECT_EQ(w.QueryCell(0, 1), "800003");
  }
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  remove_first(Suppliers());
  // The party removed is chosen nowhere: the list is read again and names only the stored ones.
  rt::test::Click(w.单位按钮.Handle());
  // Index 0 is still 甲厂, which is gone from the table. The refusal is a modal box, so its answer
  // is scripted before the choice.
  ExpectBox();
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  // One box in the whole test: the two sales choices above went through without any message.
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen().back().text, "该单位已不存在，请重新选择");
  // The refused choice leaves the party cell and the code as they were.
  EXPECT_EQ(w.HeaderCell(1, 1), "默认");
  EXPECT_EQ(w.QueryCell(0, 1), "");
  ASSERT_EQ(w.单位列表框.Count(), 1);
  // The same index now means 乙厂, because the refusal has filled the list again from the table.
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  EXPECT_EQ(w.HeaderCell(1, 1), "乙厂");
  EXPECT_EQ(w.QueryCell(0, 1), "900002");
  EXPECT_EQ(w.已挂金额标签.Caption(), "0");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowPartyTest, TheQuickSearchNeedsATypeAndListsNothingForWarehouseTypes) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);  // 商品调拨
  // The box is shown directly, without a double click on the party cell, so that only the search
  // itself is tested.
  w.单位快捷框.SetVisible(true);
  rt::test::Type(w.单位快捷框.Handle(), "z");
  EXPECT_TRUE(w.变动列表框.Visible());
  EXPECT_EQ(w.变动列表框.Count(), 0);

  Open(DocumentMode::kPurchase);
  ChooseType(2);  // 智能补货 leaves the type cell empty
  // One box for each of the two ways in: the text change that starts the search and the click on
  // the party button.
  ExpectBox();
  ExpectBox();
  // Goes through window, because w was taken from the stock window opened earlier in this test.
  window->单位快捷框.SetVisible(true);
  window->单位快捷框.SetText("j");
  rt::test::Click(window->单位按钮.Handle());
  EXPECT_EQ(rt::test::SeenTexts(script), (std::vector<std::string>{"请选择单据类别", "请选择单据类别"}));
}

TEST_F(DocumentWindowPartyTest, WarehousesOfTheDocumentAndOfATransfer) {
  // Set before Open, which reads it, so that the warehouse is left to be chosen in the window.
  SetSetting("采购用户", "是否固定仓库", "否");
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);  // 商品调拨
  rt::test::Click(w.仓库按钮.Handle());
  ASSERT_TRUE(w.变动列表框.Visible());
  EXPECT_EQ(w.变动列表框.Count(), 3);
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
  EXPECT_EQ(w.HeaderCell(2, 1), "二号仓");
  EXPECT_EQ(State().choice.Warehouse(), "402");
  EXPECT_FALSE(w.变动列表框.Visible());

  // The list was closed by the choice before, so the first click opens it and the second closes
  // it.
  rt::test::Click(w.仓库按钮.Handle());
  rt::test::Click(w.仓库按钮.Handle());
  EXPECT_FALSE(w.变动列表框.Visible()) << "a second click closes the list";

  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(w.单位变仓库框.Visible());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 2));
  EXPECT_EQ(w.HeaderCell(1, 1), "门店仓");
  EXPECT_EQ(State().choice.Counterpart(), "403");
  // In a transfer the two codes are separate: choosing the receiving warehouse 403 leaves the
  // document's own 402 alone.
  EXPECT_EQ(State().choice.Warehouse(), "402");

  ChooseType(4);  // 商品报溢: the warehouse chosen for the party cell is the document's
  EXPECT_FALSE(w.仓库按钮.Enabled());
  rt::test::Click(w.仓库按钮.Handle());
  EXPECT_FALSE(w.变动列表框.Visible());
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 0));
  // For 商品报溢 a single choice sets both codes, since the party cell is the only place where its
  // warehouse can be picked.
  EXPECT_EQ(State().choice.Counterpart(), "401");
  EXPECT_EQ(State().choice.Warehouse(), "401");
}

TEST_F(DocumentWindowPartyTest, ADocumentWithLinesKeepsTheWarehouseTheyWereEnteredFor) {
  SetSetting("采购用户", "是否固定仓库", "否");
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);  // 商品调拨
  rt::test::Click(w.仓库按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
  ASSERT_EQ(State().choice.Warehouse(), "402");
  // Valued at the unit cost of 二号仓's stock.
  AddLine({{col::kWarehouse, "402"}, {col::kQuantity, "2"}, {col::kBaseCost, "7.5"}, {col::kPrice, "7.5"}});
  // The line was valued with the unit cost of warehouse 402, so moving the document to 401 would
  // leave a cost that belongs to another stock.
  rt::test::Click(w.仓库按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  EXPECT_EQ(rt::test::SeenTexts(script),
            std::vector<std::string>{"单据已有商品明细，不能更换仓库；请先删除明细"});
  EXPECT_EQ(w.HeaderCell(2, 1), "二号仓");
  EXPECT_EQ(State().choice.Warehouse(), "402");
  // The same warehouse again, and the receiving warehouse of a transfer, hold no line's values.
  rt::test::Click(w.仓库按钮.Handle());
  // Choosing 402 again changes nothing the line depends on, so it is let through; the count of one
  // message below covers this and the counterpart choice.
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 2));
  EXPECT_EQ(State().choice.Counterpart(), "403");
  EXPECT_EQ(rt::test::SeenTexts(script).size(), 1u);

  // The transfer's line no longer counts after the change of type, so 401 is accepted without a
  // message. Only the line added next locks the warehouse again.
  ChooseType(4);  // 商品报溢: the counterpart list chooses the document's own warehouse
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 0));
  ASSERT_EQ(State().choice.Warehouse(), "401");
  AddLine({{col::kWarehouse, "401"}, {col::kQuantity, "1"}, {col::kBaseCost, "3"}, {col::kPrice, "3"}});
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 1));
  EXPECT_EQ(State().choice.Warehouse(), "401");
  // The second message comes from the counterpart list, so the rule guards the document's
  // warehouse whichever list is used to change it.
  EXPECT_EQ(rt::test::SeenTexts(script).size(), 2u);
}

// A warehouse renamed in the warehouse window while a document is open is booked by its name: the
// document's warehouse lists offer it under its new name, and choosing it again (its code, so the
// lines keep it) puts that name in the header.
TEST_F(DocumentWindowPartyTest, TheWarehouseListsOfferAWarehouseRenamedSinceTheWindowOpened) {
  SetSetting("采购用户", "是否固定仓库", "否");
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);  // 商品调拨
  rt::test::Click(w.仓库按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 2));
  // With this line in the document a change of warehouse would be refused, so the choices below
  // succeed only if they are compared by code and not by name.
  AddLine({{col::kWarehouse, "402"}, {col::kQuantity, "2"}, {col::kBaseCost, "7.5"}, {col::kPrice, "7.5"}});
  {
    // The warehouse's holders, the books' 存货 details among them, as the program declares them.
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    tarvin::RegisterStockKeyHolders(context.key_holders);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    // The goods module lives only inside this block and shares the context with the open document
    // window, as a second window of the program would.
    tarvin::GoodsModule goods{context};
    goods.GoodsModuleEntry(99, 0);
    // The rename keeps code 402 and replaces only the name; the document window is not told about
    // it.
    ASSERT_EQ(tarvin::RenameWarehouse(goods, "402", "北库", "").outcome, tarvin::WarehouseOutcome::kRenamed);
    ASSERT_EQ(tarvin::RenameWarehouse(goods, "403", "南库", "").outcome, tarvin::WarehouseOutcome::kRenamed);
  }
  // Counted after the renames, so that only messages from the choices that follow can change the
  // result.
  const std::size_t seen = rt::test::SeenTexts(script).size();
  rt::test::Click(w.仓库按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
  EXPECT_EQ(w.HeaderCell(2, 1), "北库");
  EXPECT_EQ(State().choice.Warehouse(), "402");
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 2));
  EXPECT_EQ(w.HeaderCell(1, 1), "南库");
  EXPECT_EQ(State().choice.Counterpart(), "403");
  EXPECT_EQ(rt::test::SeenTexts(script).size(), seen) << "no refusal: the lines keep their warehouse";
  // Still three entries: the new names replace the old ones and are not listed beside them.
  EXPECT_EQ(w.单位变仓库框.Count(), 3);
}

TEST_F(DocumentWindowPartyTest, AWarehouseTableThatCannotBeReadOffersNoListOfAnEarlierRead) {
  SetSetting("采购用户", "是否固定仓库", "否");
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);  // 商品调拨
  {
    // The window has already read its warehouses, so an older list exists that could be shown. The
    // block closes the stream, which puts the text on disk before the first click.
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.goods_folder, "cksz.edb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  // The casts give the braced list one element type, so the same steps run for the document's
  // warehouse list and the counterpart list.
  for (rt::Control* button :
       {static_cast<rt::Control*>(&w.仓库按钮), static_cast<rt::Control*>(&w.单位按钮)}) {
    // Taken anew for each button, so that each click has to bring exactly one message of its own.
    const std::size_t seen = rt::test::SeenTexts(script).size();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::test::Click(button->Handle());
    const std::vector<std::string> texts = rt::test::SeenTexts(script);
    ASSERT_EQ(texts.size(), seen + 1);
    EXPECT_NE(texts.back().find("cksz.edb"), std::string::npos) << texts.back();
    EXPECT_FALSE(w.变动列表框.Visible());
    EXPECT_FALSE(w.单位变仓库框.Visible());
  }
}

TEST_F(DocumentWindowPartyTest, TheBusinessAssociationRaisesTheLevelDiscount) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // Filled before the customer is chosen, because the discount is worked out at that moment. With
  // this cell left alone the same customer gets 0.9; here it is 0.9 × 1.2 = 1.08, which is cut to
  // 1.
  w.SetHeaderCell(2, 3, "张三服饰");
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  EXPECT_EQ(w.BottomCell(1, 3), "1") << "0.9 × (2 - 0.8) passes 1";
}

}  // namespace
