/*
 * Works the header and bottom grids of a document window with clicks and typed text, and checks
 * which cells accept input and what follows from it. A typed value passes its cell's check first;
 * an accepted one is carried on to the lines, the total, the date boxes and the stored draft,
 * while a refused one leaves the earlier value in place. Permission to edit the header belongs to
 * the whole grid and changes with the cell clicked, so the order of clicks matters. Tests that
 * expect a draft to be written first name it in both the number box and the number cell.
 */
#include <gtest/gtest.h>

#include "runtime/grid/grid_format.h"
#include "window_fixture.h"

namespace {

using documents_test::Draft;
using documents_test::March;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;

class DocumentWindowGridsTest : public documents_test::WindowFixture {
 protected:
  // Clicks the cells in the order given and then reads the one permission of the whole grid.
  // Nothing is reset between calls, so a cell that sets no permission itself shows what an earlier
  // click left, even one from the call before.
  bool HeaderEditableAfterClicks(std::initializer_list<std::pair<int, int>> cells) {
    for (const auto& [r, c] : cells) EXPECT_TRUE(rt::test::ClickGridCell(window->基本表.Handle(), r, c));
    return rt::GridEditable(window->基本表.Grid());
  }
};

TEST_F(DocumentWindowGridsTest, TheHeaderHasOneEditPermissionSwitchedByFourCells) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);  // automatic numbering, 商品批发
  EXPECT_FALSE(HeaderEditableAfterClicks({{0, 3}}));
  EXPECT_FALSE(HeaderEditableAfterClicks({{0, 3}, {1, 3}})) << "the staff cell keeps the previous permission";
  // The party cell turns the permission on and the staff cell leaves it alone. After the click on
  // 0,3 above it had stayed off in the same way.
  EXPECT_TRUE(HeaderEditableAfterClicks({{1, 1}, {1, 3}}));
  EXPECT_TRUE(HeaderEditableAfterClicks({{0, 5}, {2, 3}}));
  EXPECT_FALSE(HeaderEditableAfterClicks({{1, 5}})) << "the expiry date only on orders";
  ChooseType(2);  // 客户订货
  EXPECT_TRUE(HeaderEditableAfterClicks({{2, 0}, {1, 5}}));
  // Single cells can be locked besides: the party cell turns the permission on and is still
  // read-only itself.
  EXPECT_TRUE(rt::GridCellReadOnly(w.基本表.Grid(), 1, 1));
  EXPECT_TRUE(rt::GridCellReadOnly(w.基本表.Grid(), 2, 4));
  EXPECT_FALSE(rt::GridCellReadOnly(w.基本表.Grid(), 1, 3));

  // With automatic numbering off, the number cell gives the permission it refused at the start of
  // the test.
  SetSetting("商品单据", "单据编号", "假");
  Open(DocumentMode::kSales);
  EXPECT_TRUE(HeaderEditableAfterClicks({{0, 3}}));
}

// Cells that no field owns take no typing, whatever permission the cell before left: the third
// row's date column, and in the areas without orders the expiry row.
TEST_F(DocumentWindowGridsTest, HeaderCellsThatNoFieldOwnsTakeNoTyping) {
  struct Case {
    DocumentMode mode;
    int row;
  };
  // Row 1 is left out for sales, where that cell is the expiry date of orders. The stock area has
  // no orders, so there both rows belong to no field.
  for (const Case& c :
       {Case{DocumentMode::kSales, 2}, Case{DocumentMode::kStock, 1}, Case{DocumentMode::kStock, 2}}) {
    tarvin::DocumentWindow& w = Open(c.mode);
    // The date cell turns the permission on, so the next cell must turn it off itself for the
    // typing to have no effect.
    ASSERT_TRUE(rt::test::ClickGridCell(w.基本表.Handle(), 0, 5));
    ASSERT_TRUE(rt::test::ClickGridCell(w.基本表.Handle(), c.row, 5));
    rt::test::Type(w.基本表.Handle(), "W");
    rt::test::KeyPress(w.基本表.Handle(), rt::VK_RETURN);
    EXPECT_EQ(w.HeaderCell(c.row, 5), "") << static_cast<int>(c.mode) << " row " << c.row;
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowGridsTest, AskingToEditThePartyCellOpensTheQuickBox) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // Shown beforehand so that the quick box can be seen to hide it.
  w.单位列表框.SetVisible(true);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.基本表.Handle(), 1, 1));
  EXPECT_TRUE(w.单位快捷框.Visible());
  EXPECT_TRUE(w.单位快捷框.HasFocus());
  EXPECT_FALSE(w.单位列表框.Visible());
  EXPECT_EQ(w.HeaderCell(1, 1), "默认") << "the locked cell itself is not edited";
  rt::test::DoubleClick(w.单位快捷框.Handle());
  EXPECT_FALSE(w.单位快捷框.Visible());
}

TEST_F(DocumentWindowGridsTest, AnEditedCellShowsWhiteUntilItsEditEnds) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const std::uint32_t background = rt::GridCellBackColour(w.基本表.Grid(), 1, 3);
  // The staff cell only inherits the permission, so the party cell is clicked first; without it
  // the typed letter would start no edit.
  ASSERT_TRUE(rt::test::ClickGridCell(w.基本表.Handle(), 1, 1));
  ASSERT_TRUE(rt::test::ClickGridCell(w.基本表.Handle(), 1, 3));
  rt::test::Type(w.基本表.Handle(), "W");
  ASSERT_TRUE(rt::test::GridIsEditing(w.基本表.Handle()));
  EXPECT_EQ(rt::GridCellBackColour(w.基本表.Grid(), 1, 3), 0xFFFFFFu);
  rt::test::KeyPress(w.基本表.Handle(), rt::VK_RETURN);
  EXPECT_EQ(w.HeaderCell(1, 3), "W");
  EXPECT_EQ(rt::GridCellBackColour(w.基本表.Grid(), 1, 3), background);
}

TEST_F(DocumentWindowGridsTest, TheDocumentDiscountIsCheckedAndReachesTheLinesAndTheDraft) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF250301t1", Draft(March(1))));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  ASSERT_EQ(w.正在编辑单据框.Text(), "");  // the draft has no header, so the number box is emptied
  // Box and cell get the same number, so the discount is saved into this draft without a rename.
  w.正在编辑单据框.SetText("PF250301t1");
  w.SetHeaderCell(0, 3, "PF250301t1");
  const rt::HWND bottom = w.窗底表.Handle();
  EXPECT_FALSE(rt::GridCellReadOnly(w.窗底表.Grid(), 1, 3)) << "price strategy 3 lets the discount change";
  // One value above 1, zero and a negative one: the discount has to be more than 0 and at most 1,
  // and the cell shows 1 again after each.
  for (const char* wrong : {"1.2", "0", "-0.5"}) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(bottom, 1, 3, wrong));
    EXPECT_EQ(w.BottomCell(1, 3), "1") << wrong;
  }
  ASSERT_TRUE(rt::test::TypeIntoGridCell(bottom, 1, 3, "0.85"));
  EXPECT_EQ(w.BottomCell(1, 3), "0.85");
  EXPECT_EQ(Column(SalesDrafts(), "内容"), std::vector<std::string>{""}) << "no lines: nothing is written";

  // A line starts at its price; the discount pass keeps 单价 (no longer reset from 基本单价).
  AddLine({{col::kQuantity, "2"},
           {col::kFactor, "1"},
           {col::kBasePrice, "50"},
           {col::kPrice, "50"},
           {col::kDiscount, "1"}});
  // 2 pieces at 50 with 0.8 give 80. The same amount must appear in the line, in the total, in the
  // total written out in characters and in the stored content.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(bottom, 1, 3, "0.8"));
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kDiscount), "0.8");
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kAmount), "80");
  EXPECT_EQ(w.BottomCell(0, 3), "80");
  EXPECT_EQ(w.BottomCell(0, 1), "捌拾元整");
  EXPECT_EQ(tarvin::ParseDocContent(Column(SalesDrafts(), "内容")[0]).at(0)[col::kAmount], "80");
  EXPECT_TRUE(State().draft.TableStepOk());
  EXPECT_TRUE(surprises.empty());
}

// The discount is compared with what the lines carry, and a typed price (10 per pack of 3, base
// price 3.33) survives every discount pass and 修改 under strategy "3".
TEST_F(DocumentWindowGridsTest, TypingTheDiscountBackToOneReachesTheLinesAndKeepsATypedPrice) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF250301t1", Draft(March(1))));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  w.正在编辑单据框.SetText("PF250301t1");
  w.SetHeaderCell(0, 3, "PF250301t1");
  // Three packs at 10 make 30. A price worked out again from the base price would be 3.33 × 3 =
  // 9.99 and the amount 29.97, so any such reset shows.
  AddLine({{col::kQuantity, "3"},
           {col::kFactor, "3"},
           {col::kBasePrice, "3.33"},
           {col::kPrice, "10"},
           {col::kDiscount, "1"},
           {col::kAmount, "30"}});
  const auto line = [&](int column) { return rt::GridCellText(w.物流高级表.Grid(), 1, column); };
  const rt::HWND bottom = w.窗底表.Handle();
  // The amounts are 30 times the discount typed. The 1 in the middle is the telling case: it is no
  // discount, but the lines still carry 0.9, so it has to be passed on to them.
  for (const auto& [typed, amount] : {std::pair{"0.9", "27"}, {"1", "30"}, {"0.8", "24"}}) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(bottom, 1, 3, typed));
    EXPECT_EQ(line(col::kDiscount), typed);
    EXPECT_EQ(line(col::kPrice), "10") << typed;
    EXPECT_EQ(line(col::kAmount), amount) << typed;
    EXPECT_EQ(tarvin::ParseDocContent(Column(SalesDrafts(), "内容")[0]).at(0)[col::kAmount], amount);
  }
  ExpectBox();
  w.ModifyDocument();
  EXPECT_EQ(line(col::kPrice), "10") << "修改 keeps the typed price";
  EXPECT_EQ(line(col::kAmount), "24");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowGridsTest, TheDepositFollowsTheCurrency) {
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|0.5");
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  // A figure in the box alone, with the deposit cell still empty, gives the currency nothing to
  // convert.
  w.定金金额框.SetText("7");
  ASSERT_TRUE(rt::test::ChooseComboItem(w.货币单位框.Handle(), 1));
  EXPECT_EQ(w.定金金额框.Text(), "7") << "no deposit stored with the document: nothing changes";
  // The deposit of 100 in the cell is the base for each conversion: 100 × 1 = 100, then 100 × 0.5
  // = 50. Changing the currency back and forth therefore does not wear the amount down.
  w.SetBottomCell(1, 1, "100");
  ASSERT_TRUE(rt::test::ChooseComboItem(w.货币单位框.Handle(), 0));
  EXPECT_EQ(w.定金金额框.Text(), "100");
  ASSERT_TRUE(rt::test::ChooseComboItem(w.货币单位框.Handle(), 1));
  EXPECT_EQ(w.定金金额框.Text(), "50");
}

TEST_F(DocumentWindowGridsTest, TheBottomGridLetsOnlyFreightRemarkAndDiscountChange) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  const rt::GridHandle bottom = w.窗底表.Grid();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 6; ++c) {
      // Freight at 0,5, the remark at 3,1 and the discount at 1,3. Every other cell of the four
      // rows and six columns must be locked.
      const bool open = (r == 0 && c == 5) || (r == 3 && c == 1) || (r == 1 && c == 3);
      EXPECT_EQ(rt::GridCellReadOnly(bottom, r, c), !open) << r << "," << c;
    }
  }
  EXPECT_EQ(rt::GridCellTextColour(bottom, 3, 1), 0x0000FFu);
  EXPECT_EQ(rt::GridMergedRange(bottom, 2, 3).left, 1);
  EXPECT_EQ(rt::GridCellFontName(bottom, 0, 1), "黑体");
}

TEST_F(DocumentWindowGridsTest, TypedFreightAndDiscountAreKeptAsTheirNumbersOrRefusedInTheirCell) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const rt::HWND bottom = w.窗底表.Handle();
  w.SetBottomCell(0, 5, "20");
  // The cases build on each other: a refused entry keeps what the last accepted one left, so 1,20
  // falls back to the 50 typed in full width just before. A well-placed thousands comma, a
  // currency sign in front and full-width digits are read as numbers; a unit, 折 or a percent sign
  // behind is refused.
  const struct {
    int row, column;
    const char* typed;
    const char* kept;     // the cell afterwards
    const char* refusal;  // the box, or empty
  } cases[] = {
      {0, 5, "1,200", "1200", ""},
      {0, 5, "￥50.5", "50.5", ""},
      {0, 5, "５０", "50", ""},
      {0, 5, "1,20", "50", "运费：金额格式错误，请重新输入"},
      {0, 5, "50元", "50", "运费：金额格式错误，请重新输入"},
      {1, 3, "０.９", "0.9", ""},
      {1, 3, "9折", "0.9", "修改折扣：比率格式错误，请重新输入"},
      {1, 3, "90%", "0.9", "修改折扣：比率格式错误，请重新输入"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t seen = rt::test::SeenTexts(script).size();
    // A box is announced only for the refused cases; the accepted ones must leave the number of
    // texts seen unchanged.
    if (*c.refusal != '\0') ExpectBox();
    ASSERT_TRUE(rt::test::TypeIntoGridCell(bottom, c.row, c.column, c.typed));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(w.BottomCell(c.row, c.column), c.kept);
    if (*c.refusal == '\0') {
      EXPECT_EQ(rt::test::SeenTexts(script).size(), seen);
      continue;
    }
    ASSERT_EQ(rt::test::SeenTexts(script).size(), seen + 1);
    EXPECT_EQ(rt::test::SeenTexts(script).back(), c.refusal);
    // After a refusal the cursor stands on the offending cell again, ready for another try.
    EXPECT_EQ(rt::GridCursorRow(w.窗底表.Grid()), c.row);
    EXPECT_EQ(rt::GridCursorColumn(w.窗底表.Grid()), c.column);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowGridsTest, ATypedDateMustBeARealDay) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const rt::HWND header = w.基本表.Handle();
  const std::string date = w.HeaderCell(0, 5);
  // Kept, these would date the draft 1899-12-30 or open a year without tables.
  for (const char* typed : {"2025-02-30", "明天", "2025-13-01", "0999-01-01", "0999年1月1日", "1899-12-31"}) {
    SCOPED_TRACE(typed);
    ExpectBox();
    ASSERT_TRUE(rt::test::TypeIntoGridCell(header, 0, 5, typed));
    rt::test::ProcessPendingEvents();
    // The refusal must leave both the date cell and the year box as they were, since the two
    // together date the document.
    EXPECT_EQ(rt::test::SeenTexts(script).back(), "开单日期：日期格式错误，请重新输入");
    EXPECT_EQ(w.HeaderCell(0, 5), date);
    EXPECT_EQ(w.年编辑框.Text(), "2025");
  }
  // 2024 is a leap year, so 29 February is a real day and the year box follows the cell.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(header, 0, 5, "2024-02-29"));
  EXPECT_EQ(w.年编辑框.Text(), "2024");
  // An order's expiry may be left open.
  ChooseType(2);
  // The click makes the expiry cell editable, which it is only for orders. An open expiry is
  // allowed, but text that names no day is refused like a wrong document date.
  ASSERT_TRUE(rt::test::ClickGridCell(header, 1, 5));
  ExpectBox();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(header, 1, 5, "下月"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "预订失效日：日期格式错误，请重新输入");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowGridsTest, ATypedDocumentNumberLongerThanItsFieldIsRefused) {
  SetSetting("商品单据", "单据编号", "假");
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const rt::HWND header = w.基本表.Handle();
  // The cell takes no more than the narrowest field holds: the voucher lines' 单据编号 of 30 bytes,
  // which posting fills, under the year tables' 单据号 of 40.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(header, 0, 3, std::string(31, '7')));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(script.Seen().empty());
  // With the type's code in front a number of 30 would not fit either: line entry is refused.
  EXPECT_EQ(w.HeaderCell(0, 3), std::string(30, '7'));
  // A warehouse is filled in so that the box expected below is about the number. With PF in front,
  // the 30 digits make 32 bytes, two more than the field holds.
  w.SetHeaderCell(2, 1, "主仓库");
  State().choice.SetWarehouse("401");
  ExpectBox();
  w.OpenLineEntry();
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据编号不能超过30个字节，请修改");
  EXPECT_TRUE(Column(SalesDrafts(), "单据号").empty()) << "no draft is made";
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
