// Editing the cells of line entry's grid: editability, the goods check, the choices, the line
// recomputed after a colour, size, unit, price or discount, and a cancelled edit.
#include <gtest/gtest.h>

#include "documents/doc_texts.h"
#include "documents/line_arithmetic.h"
#include "documents/line_entry/line_edit.h"
#include "line_entry_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using documents_test::LineEntryFixture;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;
using Cells = std::vector<std::pair<int, std::string>>;

// A complete plain line and a matrix line (two colours, three sizes, per-cell prices, codes and
// details) waiting for its colour and size, as the lookups leave them.
const Cells kPlainLine = {
    {col::kGoodsCode, "P001"},  {col::kName, "凉帽"},         {col::kFlags, "0|0|0|0|0|0|0|0"},
    {col::kStockQuantity, "3"}, {col::kStockAmount, "10"},    {col::kPriceText, "100"},
    {col::kUnitsText, "顶"},    {col::kTotalQuantity, "5"},   {col::kTotalAmount, "20"},
    {col::kQuantity, "1"},      {col::kPrice, "100"},         {col::kDiscount, "1"},
    {col::kAmount, "100"},      {col::kUnit, "顶"},           {col::kFactor, "1"},
    {col::kBasePrice, "100"},   {col::kActualCode, "P00111"}, {col::kColour, "综合"},
    {col::kSize, "综合"}};
// Texts with & and ! hold one value per colour and size, so cell (2, 3) reads 22 as price, m23 as
// code and d23 as detail. The warehouse's stock there costs 5 / 1 = 5 and the overall stock 10 / 4
// = 2.5, which lets a test tell the two apart. Price and amount are absent, so the line adds
// nothing to the total until it is completed.
const Cells kMatrixLine = {{col::kGoodsCode, "M001"},
                           {col::kName, "帽衫"},
                           {col::kFlags, "1|1|1|1|1|0|0|0"},
                           {col::kRowTitles, "红!蓝"},
                           {col::kColumnTitles, "S!M!L"},
                           {col::kStockQuantity, "1!1!1&1!1!1"},
                           {col::kStockAmount, "5!5!5&5!5!5"},
                           {col::kPriceText, "10!11!12&20!21!22"},
                           {col::kUnitsText, "件"},
                           {col::kTotalQuantity, "2!2!2&2!2!4"},
                           {col::kTotalAmount, "8!8!8&8!8!10"},
                           {col::kBarcode, "m11!m12!m13&m21!m22!m23"},
                           {col::kAllDetails, "d11!d12!d13&d21!d22!d23"},
                           {col::kQuantity, "1"},
                           {col::kDiscount, "1"},
                           {col::kUnit, "件"},
                           {col::kFactor, "1"}};

// Puts prepared lines straight into the window's grid, so a test can start at the edit instead of
// at a goods lookup. The cells are then driven as a user would, through Type, or step by step,
// through BeginEdit and LineCellEditDone. The entry window has to be open before a helper is
// called, as they all reach the grid through it.
class LineEntryEditTest : public LineEntryFixture {
 protected:
  // The changes are written after the cells and so win where both name a column; an empty text
  // there blanks a figure. The result is the new row, 1 for the first line, since row 0 holds the
  // titles.
  int AddEntryLine(const Cells& cells, const Cells& changes = {}) {
    const rt::GridHandle lines = entry->单据编辑表.Grid();
    const int r = rt::GridAppendRow(lines);
    for (const Cells* set : {&cells, &changes})
      for (const auto& [c, text] : *set) rt::GridSetCellText(lines, r, c, text);
    return r;
  }
  std::string Cell(int row, int column) { return rt::GridCellText(entry->单据编辑表.Grid(), row, column); }
  int Rows() { return rt::GridRowCount(entry->单据编辑表.Grid()); }
  bool Type(int row, int column, const std::string& text) {
    const bool typed = rt::test::TypeIntoGridCell(entry->单据编辑表.Handle(), row, column, text);
    // Pending events are run before returning, so that work the edit has put off is done by the
    // time the caller looks at the cells.
    rt::test::ProcessPendingEvents();
    return typed;
  }
  // Begins an edit of (row, column) as the grid does and ends it unchanged.
  bool BeginEdit(int row, int column) {
    // The cursor moves first because OnLineEditBegin is given no cell of its own. Its result says
    // whether the edit may go on. The callers end the edit with LineCellEditDone, passing true
    // where the cell is left as it was and false where a text was entered.
    rt::GridMoveCursor(entry->单据编辑表.Grid(), row, column);
    return entry->OnLineEditBegin();
  }
  std::vector<std::string> ListItems() {
    std::vector<std::string> items;
    const rt::GridHandle lines = entry->单据编辑表.Grid();
    for (int i = 0; i < rt::GridListCount(lines); ++i) items.push_back(rt::GridListItem(lines, i));
    return items;
  }
};

// The document type outranks the user's rights: a customer return opens price and discount without
// either right, while a transfer keeps both shut with both rights given. Retail follows the
// rights, and the purchase and the first stock type open the price but not the discount.
TEST_F(LineEntryEditTest, PriceAndDiscountCellsAreEditableByAreaTypeAndRights) {
  struct Case {
    DocumentMode mode;
    int type_index;
    bool price_right;
    bool discount_right;
    bool price;  // expected
    bool discount;
  };
  const Case cases[] = {
      {DocumentMode::kSales, 0, false, false, false, false},  // retail, strategy "1" without the right
      {DocumentMode::kSales, 0, true, true, true, true},
      {DocumentMode::kSales, 3, false, false, true, true},  // a customer return edits both
      {DocumentMode::kPurchase, 0, false, false, true, false},
      {DocumentMode::kStock, 2, true, true, false, false},  // a transfer is valued at cost
      {DocumentMode::kStock, 0, false, false, true, false},
  };
  for (const Case& c : cases) {
    tarvin::LineEntryWindow& e = OpenEntry(c.mode, c.type_index);
    // Set before the cursor moves, so that OnLineCursorMoved sees the rights of this case.
    State().setup.SettingsForTest().price_editable = c.price_right;
    State().setup.SettingsForTest().discount_editable = c.discount_right;
    const int r = AddEntryLine(kPlainLine);
    const rt::GridHandle lines = e.单据编辑表.Grid();
    // Each of these columns has been under the cursor before its read-only mark is checked below.
    // The quantity is not visited and must be editable all the same.
    for (int column :
         {col::kArticleCode, col::kGoodsCode, col::kName, col::kAmount, col::kPrice, col::kDiscount}) {
      rt::GridMoveCursor(lines, r, column);
      e.OnLineCursorMoved();
    }
    const std::string label = std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(c.type_index);
    EXPECT_EQ(!rt::GridCellReadOnly(lines, r, col::kPrice), c.price) << label;
    EXPECT_EQ(!rt::GridCellReadOnly(lines, r, col::kDiscount), c.discount) << label;
    for (int column : {col::kArticleCode, col::kGoodsCode, col::kName, col::kAmount})
      EXPECT_TRUE(rt::GridCellReadOnly(lines, r, column)) << label << " " << column;
    EXPECT_FALSE(rt::GridCellReadOnly(lines, r, col::kQuantity)) << label;
    // Area and type are fixed when the window is opened, so the next case needs a new one.
    CloseEntry();
  }
  EXPECT_TRUE(surprises.empty());
}

// Typing into a cell first has the goods data checked, and the check stops at the first gap.
// Missing stock or price figures warn and let the 3 through; missing flags refuse the edit but
// keep the line; a missing unit or missing kit contents refuse it and delete the line. In the
// second case stock quantity and unit are both blank, and as the stock comes first the line
// survives with a warning.
TEST_F(LineEntryEditTest, TheGoodsCheckWarnsOfTheFirstGapAndDeletesALineWithoutUnitOrKitContents) {
  struct Case {
    Cells changes;
    const char* message;  // empty: no box
    bool edits;
    bool line_stays;
  };
  // For a kit, whose last flag is 1, a blank total quantity stands for missing contents. With that
  // figure present, a blank stock amount and unit raise no box.
  const Case cases[] = {
      {{}, "", true, true},
      {{{col::kStockQuantity, ""}, {col::kUnitsText, ""}},
       "没有设置单库库存数量，继续操作将使仓库库存数量负增",
       true,
       true},
      {{{col::kPriceText, ""}}, "没有设置单库销售价格，继续操作将使销售为0", true, true},
      {{{col::kTotalAmount, ""}}, "没有设置总库库存金额，继续操作将使仓库库存金额负增", true, true},
      {{{col::kUnitsText, ""}},
       "没有设置计量单位，不能继续操作\n请先在商品录入中设置其计量单位",
       false,
       false},
      {{{col::kFlags, ""}}, "本商品设置不完整，不能填表\n请先在商品录入中补全其设置", false, true},
      {{{col::kFlags, "0|0|0|0|0|0|0|1"}, {col::kTotalQuantity, ""}},
       "未设置套餐内容，不能填表\n请先在套件合成中设置其内容",
       false,
       false},
      {{{col::kFlags, "0|0|0|0|0|0|0|1"}, {col::kStockAmount, ""}, {col::kUnitsText, ""}}, "", true, true},
  };
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  for (const Case& c : cases) {
    const int r = AddEntryLine(kPlainLine, c.changes);
    // Counted before the edit, so a box too many fails as surely as a missing one.
    const std::size_t seen = rt::test::SeenTexts(script).size();
    if (*c.message) ExpectBox();
    Type(r, col::kQuantity, "3");
    EXPECT_EQ(rt::test::SeenTexts(script).size(), seen + (*c.message ? 1 : 0)) << c.message;
    if (*c.message) {
      EXPECT_EQ(rt::test::SeenTexts(script).back(), c.message);
    }
    EXPECT_EQ(Rows(), c.line_stays ? r + 1 : r) << c.message;
    // A deleted line leaves no cell to read. Where the line stays, the quantity is 3 if the edit
    // was let through and still 1 if it was refused.
    if (c.line_stays) {
      EXPECT_EQ(Cell(r, col::kQuantity), c.edits ? "3" : "1") << c.message;
    }
    // Whatever the check decided, the edit has to give the busy flag back, or later work would
    // find the window still busy.
    EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle) << c.message;
    // Lines the check deleted are gone already; the others are removed here, so the next case has
    // the grid to itself.
    if (c.line_stays) rt::GridDeleteRow(e.单据编辑表.Grid(), r);
  }
  EXPECT_TRUE(surprises.empty());
}

// Choices come from the line and not from the column alone, so the same column offers different
// texts on different rows. That is why each case begins an edit and reads the list anew.
TEST_F(LineEntryEditTest, EachColumnOffersItsOwnChoices) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  State().discount_list.Replace({{"九九折", "0.99"}, {"九折", "0.9"}});
  const rt::GridHandle lines = e.单据编辑表.Grid();
  const int plain = AddEntryLine(kPlainLine);
  const int matrix = AddEntryLine(kMatrixLine);
  // The sizes depend on the colour here: row 2 picks the second group of the second names,
  // 33!34!35, instead of the shared S!M!L. The waiting line below has row 0, no colour yet, and so
  // has no sizes to offer.
  const int two_level = AddEntryLine(kMatrixLine, {{col::kFlags, "2|0|0|0|0|1|0|0"},
                                                   {col::kRow, "2"},
                                                   {col::kSecondNames, "31!32! &33!34!35! "},
                                                   {col::kUnitsText, "件!1&箱!12"}});
  const int waiting = AddEntryLine(kMatrixLine, {{col::kFlags, "2|0|0|0|0|0|0|0"}, {col::kRow, "0"}});
  struct Case {
    int row;
    int column;
    std::vector<std::string> items;
    // A kind of -1 leaves the column kind unchecked.
    int kind;
  };
  const std::vector<std::string> no_items;
  const Case cases[] = {
      {plain, col::kColour, no_items, rt::kGridColumnText},
      {matrix, col::kColour, {"红", "蓝"}, rt::kGridColumnList},
      {matrix, col::kSize, {"S", "M", "L"}, rt::kGridColumnList},
      {two_level, col::kSize, {"33", "34", "35"}, rt::kGridColumnList},
      {waiting, col::kSize, no_items, -1},
      {two_level, col::kUnit, {"件", "箱"}, rt::kGridColumnList},
      {plain, col::kDiscount, {"0.99", "0.9"}, rt::kGridColumnList},
  };
  for (const Case& c : cases) {
    rt::GridSetColumnKind(lines, c.column, rt::kGridColumnDate);  // what the case must change
    // The caption is set to 500 although the grid's amounts come to 100. Editing the plain line
    // shows 500 − 100 = 400, so its amount is taken off the caption and not summed anew; the
    // matrix lines have no amount yet and leave 500.
    e.合计标签.SetCaption("500");
    EXPECT_TRUE(BeginEdit(c.row, c.column)) << c.column;
    EXPECT_EQ(ListItems(), c.items) << c.row << "/" << c.column;
    if (c.kind >= 0) {
      EXPECT_EQ(rt::GridColumnKind(lines, c.column), c.kind) << c.row << "/" << c.column;
    }
    EXPECT_EQ(e.合计标签.Caption(), c.row == plain ? "400" : "500") << "the total leaves the edited line out";
    e.LineCellEditDone(c.row, c.column, true);
  }
  EXPECT_EQ(Cell(two_level, col::kColumnTitles), "33!34!35 ") << "the colour's own sizes";

  // With a single unit there is nothing to choose: the column turns to typed text, and the unit
  // becomes its own base unit with a factor of 1.
  BeginEdit(plain, col::kUnit);
  EXPECT_EQ(rt::GridColumnKind(lines, col::kUnit), rt::kGridColumnText) << "one unit is typed";
  EXPECT_EQ(Cell(plain, col::kBaseUnit), "顶");
  EXPECT_EQ(Cell(plain, col::kFactor), "1");
  e.LineCellEditDone(plain, col::kUnit, true);
  BeginEdit(plain, col::kQuantity);
  EXPECT_EQ(ListItems().size(), 100u);
  EXPECT_EQ(ListItems().back(), "100");
  e.LineCellEditDone(plain, col::kQuantity, true);
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);

  // The list is emptied first, so finding it empty afterwards proves that the refused edit did not
  // fill it. Ending such an edit must not clear a mark it never set, or the listing would look
  // finished while it still runs.
  e.SetEntryBusyFlag(tarvin::kEntryListing);
  rt::GridClearList(lines);
  e.合计标签.SetCaption("500");
  EXPECT_FALSE(BeginEdit(matrix, col::kColour)) << "a running listing refuses the edit";
  EXPECT_TRUE(ListItems().empty());
  e.LineCellEditDone(matrix, col::kColour, true);
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryListing) << "the listing keeps its mark";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryEditTest, AStockDataWarningIsShownOncePerLine) {
  OpenEntry(DocumentMode::kSales);
  const int r = AddEntryLine(kPlainLine, {{col::kStockAmount, ""}});
  // One box is announced for three edits. A second warning would lengthen the list of seen texts,
  // while each of the three quantities must still go through.
  ExpectBox();
  for (const char* quantity : {"2", "3", "4"}) ASSERT_TRUE(Type(r, col::kQuantity, quantity));
  EXPECT_EQ(rt::test::SeenTexts(script),
            std::vector<std::string>{"没有设置单库库存金额，继续操作将使仓库库存金额负增"});
  EXPECT_EQ(Cell(r, col::kQuantity), "4");
  EXPECT_TRUE(surprises.empty());
}

// Order matters here: the colour sets the row, the size sets the column, and the code can be built
// only from both, M001 with 2 and 3 giving M00123. The same (2, 3) then picks barcode m23, price
// 22 and detail d23 from the per-cell texts.
TEST_F(LineEntryEditTest, ColourThenSizeCompleteAMatrixLine) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const int r = AddEntryLine(kMatrixLine);
  ASSERT_TRUE(Type(r, col::kColour, "蓝"));
  EXPECT_EQ(Cell(r, col::kRow), "2");
  EXPECT_EQ(Cell(r, col::kActualCode), "") << "the line waits for its size";
  ASSERT_TRUE(Type(r, col::kSize, "L"));
  EXPECT_EQ(Cell(r, col::kColumn), "3");
  EXPECT_EQ(Cell(r, col::kActualCode), "M00123");
  EXPECT_EQ(Cell(r, col::kArticleCode), "m23");
  EXPECT_EQ(Cell(r, col::kBasePrice), "22");
  // Every way in values a line alike: the document warehouse's stock, not all warehouses' (2.5).
  EXPECT_EQ(Cell(r, col::kBaseCost), "5") << "from the document warehouse's stock, cell (2, 3)";
  EXPECT_EQ(Cell(r, col::kCellDetail), "d23");
  EXPECT_EQ(Cell(r, col::kAmount), "22");
  EXPECT_EQ(e.合计标签.Caption(), "22");

  // A size belongs to the colour it was chosen for. Column and article code are cleared along with
  // it, otherwise the line would go on naming a cell that is no longer chosen.
  ASSERT_TRUE(Type(r, col::kColour, "绿"));
  EXPECT_EQ(Cell(r, col::kRow), "2") << "an unlisted colour changes nothing else";
  EXPECT_EQ(Cell(r, col::kSize), "") << "another colour clears the size";
  EXPECT_EQ(Cell(r, col::kColumn), "");
  EXPECT_EQ(Cell(r, col::kArticleCode), "");

  ASSERT_TRUE(Type(r, col::kColour, "红"));
  ASSERT_TRUE(Type(r, col::kSize, "S"));
  EXPECT_EQ(Cell(r, col::kActualCode), "M00111");
  EXPECT_EQ(Cell(r, col::kBasePrice), "10");

  // The same cell on a second line: 否 deletes it.
  const int second = AddEntryLine(kMatrixLine);
  ASSERT_TRUE(Type(second, col::kColour, "红"));
  // The answer has to be waiting before the size is typed, because that step completes the line
  // and finds cell (1, 1) of the same goods already in the document.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerNo);
  ASSERT_TRUE(Type(second, col::kSize, "S"));
  EXPECT_EQ(Rows(), second);
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据存在，需要重复添加吗");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);

  // A line without a matrix writes "综合" back and keeps its code.
  const int plain = AddEntryLine(kPlainLine, {{col::kArticleCode, "690001"}});
  ASSERT_TRUE(Type(plain, col::kColour, "红"));
  EXPECT_EQ(Cell(plain, col::kColour), "综合");
  EXPECT_EQ(Cell(plain, col::kArticleCode), "690001");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryEditTest, ATitleWithSpacesChosenFromItsListFindsItsCell) {
  OpenEntry(DocumentMode::kSales);
  // The navigator keeps the colour titles as stored; the list offers them so.
  const int r = AddEntryLine(kMatrixLine, {{col::kRowTitles, "红!浅 蓝"}, {col::kColumnTitles, "S!M!L"}});
  // The edit is opened and given up again merely to read the list; the edits that count follow.
  ASSERT_TRUE(BeginEdit(r, col::kColour));
  EXPECT_EQ(ListItems(), (std::vector<std::string>{"红", "浅 蓝"}));
  entry->LineCellEditDone(r, col::kColour, true);
  // The inner space has to survive both in the list and in the comparison, or 浅 蓝 would not be
  // found as row 2. Together with M it leads to cell (2, 2), hence code M00122 and price 21.
  ASSERT_TRUE(Type(r, col::kColour, "浅 蓝"));
  ASSERT_TRUE(Type(r, col::kSize, "M"));
  EXPECT_EQ(Cell(r, col::kColour), "浅 蓝");
  EXPECT_EQ(Cell(r, col::kActualCode), "M00122");
  EXPECT_EQ(Cell(r, col::kBasePrice), "21");
  EXPECT_EQ(Cell(r, col::kAmount), "21");
  EXPECT_TRUE(surprises.empty());
}

// A transfer passes over the cell's sales price of 22 and takes its cost. The warehouse holds 4
// pieces worth 10 in cell (2, 3), so 10 / 4 = 2.5 becomes the cost, the price and, at a factor of
// 1, the base price.
TEST_F(LineEntryEditTest, MatrixCellsOfTransfersAreValuedAtTheWarehousesCost) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock, 2);
  const int r =
      AddEntryLine(kMatrixLine, {{col::kStockQuantity, "1!1!1&1!1!4"}, {col::kStockAmount, "5!5!5&5!5!10"}});
  ASSERT_TRUE(Type(r, col::kColour, "蓝"));
  ASSERT_TRUE(Type(r, col::kSize, "L"));
  EXPECT_EQ(Cell(r, col::kBaseCost), "2.5");
  EXPECT_EQ(Cell(r, col::kPrice), "2.5");
  EXPECT_EQ(Cell(r, col::kBasePrice), "2.5");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryEditTest, UnitPriceDiscountWheelAndDeleteKey) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  State().setup.SettingsForTest().price_editable = true;
  State().setup.SettingsForTest().discount_editable = true;
  // Under strategy "3" a typed price stays on the line, where "1" and "2" would price it from the
  // base price again.
  State().setup.SettingsForTest().price_strategy = "3";
  // Three units with their factors, 包 with 0. The steps build on one another: 箱 makes the factor
  // 12, so the 24 typed next is the price of a box and gives 24 / 12 = 2 a piece.
  const int r =
      AddEntryLine(kPlainLine, {{col::kFlags, "0|0|0|0|0|1|0|0"}, {col::kUnitsText, "件!1&箱!12&包!0"}});
  ASSERT_TRUE(Type(r, col::kUnit, "箱"));
  EXPECT_EQ(Cell(r, col::kFactor), "12");
  ASSERT_TRUE(Type(r, col::kPrice, "24"));
  EXPECT_EQ(Cell(r, col::kBasePrice), "2");
  ASSERT_TRUE(Type(r, col::kUnit, "盒"));
  EXPECT_EQ(Cell(r, col::kFactor), "12") << "an unknown unit keeps the factor";
  ASSERT_TRUE(Type(r, col::kUnit, "包"));
  EXPECT_EQ(Cell(r, col::kFactor), "1") << "a zero factor counts as one";
  // A discount above 1 is brought down to 1, but a hair above it passes as typed: 1.2 becomes 1
  // while 1.00000001 stays.
  ASSERT_TRUE(Type(r, col::kDiscount, "1.2"));
  EXPECT_EQ(Cell(r, col::kDiscount), "1");
  ASSERT_TRUE(Type(r, col::kDiscount, "1.00000001"));
  EXPECT_EQ(Cell(r, col::kDiscount), "1.00000001");

  const rt::GridHandle lines = e.单据编辑表.Grid();
  // Written directly, so nothing is recomputed until the wheel turns. The wheel does not stop at
  // zero: the quantity goes from 0 to −1, back to 0 and on to 1.
  rt::GridSetCellText(lines, r, col::kQuantity, "0");
  rt::GridMoveCursor(lines, r, col::kQuantity);
  e.OnLineWheel(-1);
  EXPECT_EQ(Cell(r, col::kQuantity), "-1");
  e.OnLineWheel(1);
  e.OnLineWheel(1);
  EXPECT_EQ(Cell(r, col::kQuantity), "1");
  // This is the only line in the grid, so the total has to equal its amount.
  EXPECT_EQ(e.合计标签.Caption(), rt::GridCellText(lines, r, col::kAmount));
  // The step starts from the figure as typed, and leaves a text that reads as none.
  rt::GridSetCellText(lines, r, col::kQuantity, "1,200");
  e.OnLineWheel(1);
  EXPECT_EQ(Cell(r, col::kQuantity), "1201");
  rt::GridSetCellText(lines, r, col::kQuantity, "1e5");
  e.OnLineWheel(1);
  EXPECT_EQ(Cell(r, col::kQuantity), "1e5");
  rt::GridSetCellText(lines, r, col::kQuantity, "1");
  e.OnLineWheel(1);
  e.OnLineWheel(-1);

  rt::GridMoveCursor(lines, r, col::kQuantity);
  e.单据编辑表.SetFocus();
  // Key 46 is Delete, and the grid is given the focus first to receive it. Once the line is gone
  // there is no current row, which the grid reports as −1.
  rt::test::KeyPress(e.单据编辑表.Handle(), 46);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Rows(), r);
  EXPECT_EQ(rt::GridCursorRow(lines), -1);
  EXPECT_TRUE(surprises.empty());
}

// The cases share one line and each starts from what the one before left, so their order matters:
// 1200 is typed once and has to outlast the refusals that follow it.
TEST_F(LineEntryEditTest, TypedFiguresAreKeptAsTheirNumbersOrRefusedInTheirCell) {
  OpenEntry(DocumentMode::kSales);
  State().setup.SettingsForTest().price_editable = true;
  State().setup.SettingsForTest().discount_editable = true;
  State().setup.SettingsForTest().price_strategy = "3";
  const int r = AddEntryLine(kPlainLine);
  const struct {
    int column;
    // Grouping commas, a currency sign and full-width digits are read as the plain number, which
    // then replaces the typed text. Misplaced grouping such as 1,20 and a trailing word such as 3件
    // are refused instead of being read in part.
    const char* typed;
    const char* quantity;  // the line afterwards: 数量, 单价, 折扣, 金额
    const char* price;
    const char* discount;
    // Rounded to cents even where the price is not: 2 × 12.345 × 0.5 = 12.345 is written as 12.35.
    const char* amount;
    const char* refusal;  // the box, or empty
  } cases[] = {
      {col::kQuantity, "1,200", "1200", "100", "1", "120000", ""},
      {col::kQuantity, "3件", "1200", "100", "1", "120000", "数量：数量格式错误，请重新输入"},
      {col::kQuantity, "1,20", "1200", "100", "1", "120000", "数量：数量格式错误，请重新输入"},
      {col::kPrice, "￥1,000", "1200", "1000", "1", "1200000", ""},
      {col::kPrice, "一千", "1200", "1000", "1", "1200000", "单价：价格格式错误，请重新输入"},
      {col::kDiscount, "０.５", "1200", "1000", "0.5", "600000", ""},
      {col::kDiscount, "5折", "1200", "1000", "0.5", "600000", "折扣：比率格式错误，请重新输入"},
      // A discount below zero would sell the line for less than nothing.
      {col::kDiscount, "-0.9", "1200", "1000", "0.5", "600000", "折扣：不能为负数，请重新输入"},
      {col::kDiscount, "－0.9", "1200", "1000", "0.5", "600000", "折扣：不能为负数，请重新输入"},
      {col::kDiscount, "-.5", "1200", "1000", "0.5", "600000", "折扣：不能为负数，请重新输入"},
      {col::kQuantity, "２", "2", "1000", "0.5", "1000", ""},
      // Quantities are typed to their two decimals; a unit price keeps the decimals typed.
      {col::kQuantity, "2.345", "2", "1000", "0.5", "1000", "数量：数量最多两位小数，请重新输入"},
      {col::kPrice, "12.345", "2", "12.345", "0.5", "12.35", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t seen = rt::test::SeenTexts(script).size();
    if (*c.refusal != '\0') ExpectBox();
    ASSERT_TRUE(Type(r, c.column, c.typed));
    EXPECT_EQ(Cell(r, col::kQuantity), c.quantity);
    EXPECT_EQ(Cell(r, col::kPrice), c.price);
    EXPECT_EQ(Cell(r, col::kDiscount), c.discount);
    EXPECT_EQ(Cell(r, col::kAmount), c.amount);
    // An accepted figure must raise no box, and the checks below concern refusals alone.
    if (*c.refusal == '\0') {
      EXPECT_EQ(rt::test::SeenTexts(script).size(), seen);
      continue;
    }
    ASSERT_EQ(rt::test::SeenTexts(script).size(), seen + 1);
    EXPECT_EQ(rt::test::SeenTexts(script).back(), c.refusal);
    // The cursor is back on the refused cell, where the user can type the figure again at once.
    EXPECT_EQ(rt::GridCursorRow(entry->单据编辑表.Grid()), r);
    EXPECT_EQ(rt::GridCursorColumn(entry->单据编辑表.Grid()), c.column);
  }
  EXPECT_EQ(entry->EntryBusyFlag(), tarvin::kEntryIdle) << "a refused edit ends the edit";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryEditTest, FiguresOutOfRangeAreRefusedAndTheLineIsPutBack) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  State().setup.SettingsForTest().price_editable = true;
  State().setup.SettingsForTest().price_strategy = "3";
  const int r = AddEntryLine(kPlainLine);
  // An edit as the grid runs it, with whatever text the user typed.
  const auto edit = [&](int column, const char* typed) {
    ASSERT_TRUE(BeginEdit(r, column));
    // Set directly between the beginning and the end of the edit, so the figure reaches
    // LineCellEditDone without passing through the keyboard; the false there marks it as a text to
    // take over.
    rt::GridSetCellText(e.单据编辑表.Grid(), r, column, typed);
    e.LineCellEditDone(r, column, false);
  };
  const struct {
    int column;
    const char* typed;
  } cases[] = {
      {col::kQuantity, "1e999"},        // infinity, stored as a number that reads back as 0
      {col::kQuantity, "-1e12"},        // where cents start to go
      {col::kPrice, "1e300"},           // the amount in words would read 零元整
      {col::kQuantity, "10000000000"},  // 1e10 × 100: the product is past the limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t seen = rt::test::SeenTexts(script).size();
    ExpectBox();
    edit(c.column, c.typed);
    ASSERT_EQ(rt::test::SeenTexts(script).size(), seen + 1);
    EXPECT_EQ(rt::test::SeenTexts(script).back(), std::string(tarvin::kFigureOutOfRange));
    // Quantity, price and amount must all return to what they were. Putting back the typed cell
    // alone could leave an amount that no longer fits it.
    EXPECT_EQ(Cell(r, col::kQuantity), "1");
    EXPECT_EQ(Cell(r, col::kPrice), "100");
    EXPECT_EQ(Cell(r, col::kAmount), "100");
  }
  // The refusals leave the line usable: 999999 × 100 = 99999900 is in range and goes through.
  edit(col::kQuantity, "999999");
  EXPECT_EQ(Cell(r, col::kAmount), "99999900");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryEditTest, ACancelledEditReleasesTheBusyFlagAndLookupsStayAlive) {
  // These goods are not on the line being edited; they serve the lookup at the end of the test.
  AddGoods({{"商品编号", "P002"},
            {"商品名称", "草帽"},
            {"总条码", "690002"},
            {"扩展方式", kPlain},
            {"单位", "顶"}});
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock);
  const int r = AddEntryLine(kPlainLine);
  const rt::HWND grid = e.单据编辑表.Handle();
  // A click and a keystroke instead of Type, since the edit has to stay open for the flag to be
  // seen as kEntryEditing.
  ASSERT_TRUE(rt::test::ClickGridCell(grid, r, col::kQuantity));
  rt::test::TypeText(grid, "7");
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::GridIsEditing(grid));
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryEditing);
  // Key 27 is Escape, which gives the edit up: the 7 is dropped, the flag released, and the amount
  // taken off the total at the start put back.
  rt::test::KeyPress(grid, 27);
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(rt::test::GridIsEditing(grid));
  EXPECT_EQ(Cell(r, col::kQuantity), "1");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_EQ(e.合计标签.Caption(), "100") << "the whole total is back";

  // Shows that the release has an effect: the lookup can run and adds a second line, taking the
  // rows from r + 1 to r + 2.
  e.ShowQuickSearch(tarvin::quick_mode::kArticleCode);
  e.综合框.SetText("690002");
  e.DispatchQuickLookup(13);
  EXPECT_EQ(Rows(), r + 2) << "the lookup ran";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryEditTest, AColourOrSizeTypedOnAPlainLineKeepsTheLineAndDeletingShowsTheTotalLeft) {
  AddGoods({{"分类", "鞋帽"},
            {"商品编号", "P002"},
            {"商品名称", "草帽"},
            {"总条码", "690002"},
            {"扩展方式", kPlain},
            {"价格", "100"},
            {"单位", "顶"},
            {"K401数量", "4"},
            {"K401金额", "150"},
            {"合计数量", "4"},
            {"合计金额", "150"}});
  AddGoods({{"分类", "鞋帽"},
            {"商品编号", "P003"},
            {"商品名称", "布帽"},
            {"总条码", "690003"},
            {"扩展方式", kPlain},
            {"价格", "30.5"},
            {"单位", "顶"},
            {"K401数量", "2"},
            {"K401金额", "40"},
            {"合计数量", "2"},
            {"合计金额", "40"}});
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  // One lookup by article code and one by goods code give two lines below the title row, hence 3
  // rows and a total of 100 + 30.5 = 130.5.
  LookupInBox(tarvin::quick_mode::kArticleCode, "690002");
  LookupInBox(tarvin::quick_mode::kGoodsCode, "P003");
  ASSERT_EQ(Rows(), 3);
  // The whole line is kept for comparison, so a change in any column shows, not just in colour and
  // size.
  const std::vector<std::string> before = tarvin::GridLine(e.单据编辑表.Grid(), 1);
  // A plain item has no colour or size to choose: what is typed there goes back to "综合", and
  // the line keeps its code, its cell and its price.
  for (const auto& [column, text] : {std::pair{col::kColour, "红"}, std::pair{col::kSize, "XL"}}) {
    ASSERT_TRUE(Type(1, column, text));
    EXPECT_EQ(tarvin::GridLine(e.单据编辑表.Grid(), 1), before) << text;
  }
  EXPECT_EQ(Cell(1, col::kArticleCode), "690002");
  EXPECT_EQ(e.合计标签.Caption(), "130.5");

  // Deleting a line, by its button or the Delete key, shows the total of the lines left.
  rt::GridMoveCursor(e.单据编辑表.Grid(), 1, col::kQuantity);
  e.CommandButton(1).Click();
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(e.合计标签.Caption(), "30.5");
  // The second line has moved up to row 1, so the same row is addressed again. Its 30.5 was the
  // total left, and after it is deleted only the title row and a total of 0 remain.
  rt::GridMoveCursor(e.单据编辑表.Grid(), 1, col::kQuantity);
  e.单据编辑表.SetFocus();
  rt::test::KeyPress(e.单据编辑表.Handle(), 46);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(e.合计标签.Caption(), "0");
  EXPECT_TRUE(surprises.empty());
}

// Tests the rules behind the edits without a window. A unit missing from the list gives no factor,
// in line with the edit that keeps its old one, while an empty list, an absent factor and a 0 all
// count as 1. Unit names are compared exactly, so 箱 with a leading space is not found.
TEST(LineEditRules, UnitFactorsBasePricesAndTitles) {
  struct Case {
    const char* units;
    const char* unit;
    std::optional<std::string> factor;
  };
  const Case cases[] = {
      {"", "件", "1"},          {"件!1&箱!12", "箱", "12"}, {"件!1&箱!12", "盒", std::nullopt},
      {"件!1&箱!0", "箱", "1"}, {"件!1&箱", "箱", "1"},     {"件!1&箱!12", " 箱", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tarvin::UnitFactorOf(c.units, c.unit), c.factor) << c.units << c.unit;
  // The price is divided by the factor and rounded to the cent: 24 / 12 = 2 and 10 / 3 = 3.33. A
  // factor of 0 or an empty one leaves the price as it is, so nothing is divided by zero.
  EXPECT_EQ(tarvin::BaseUnitPriceFromPrice("24", "12"), "2");
  EXPECT_EQ(tarvin::BaseUnitPriceFromPrice("10", "3"), "3.33");
  EXPECT_EQ(tarvin::BaseUnitPriceFromPrice("10", "0"), "10");
  EXPECT_EQ(tarvin::BaseUnitPriceFromPrice("10", ""), "10");
  // Spaces around a title are cut off, so that a typed 红 can match it; an empty text gives no
  // titles at all, not one empty title.
  EXPECT_EQ(tarvin::AxisTitles(" 红 !蓝"), (std::vector<std::string>{"红", "蓝"}));
  EXPECT_TRUE(tarvin::AxisTitles("").empty());
  // Positions count from 1, which leaves 0 free to mean not found. With a last argument of 1 each
  // name is followed by its value: 12 stands in the array, but as a value, and so is no match.
  EXPECT_EQ(tarvin::FindTextInArray({"红", "蓝"}, "蓝", 0), 2);
  EXPECT_EQ(tarvin::FindTextInArray({"件", "1", "箱", "12"}, "12", 1), 0) << "only names are compared";
  // The colour's group is split into its sizes, and the column titles are that same group without
  // its closing "!". A colour past the last group offers nothing.
  const tarvin::SizeChoices sizes = tarvin::MatrixSizeChoices("31!32! &33! ", 1);
  EXPECT_EQ(sizes.choices, (std::vector<std::string>{"31", "32"}));
  EXPECT_EQ(sizes.column_titles, "31!32 ");
  EXPECT_TRUE(tarvin::MatrixSizeChoices("31! ", 3).choices.empty());
}

}  // namespace
