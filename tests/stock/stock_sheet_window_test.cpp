// The stock sheet editor and warehouse data printing as the stock navigator opens them, driven
// through real input.
#include "stock/stock_sheet_window.h"

#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_print_window.h"
#include "stock/stock_window_testing.h"
#include "ui/core/ui_message_box.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;

class StockSheetWindowTest : public goods_test::GoodsFixture {
 public:
  StockSheetWindowTest() {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    for (const goods_test::FieldTexts& goods_item : stock_test::SockAndShirt()) AddGoods(goods_item);
    stock_test::OpenWindow(goods, navigator);
    EXPECT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 3, 1));
    rt::test::ProcessPendingEvents();
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
};

TEST_F(StockSheetWindowTest, TheSheetEditorSavesTheNavigatorsGoodsAndStepsThroughItsRows) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "M01");
  EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), 2, 1), "S");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  // A click on a cell shows its detail text in the box.
  ASSERT_TRUE(rt::test::ClickGridCell(sheet.单表.Handle(), 3, mc::kQuantity));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(sheet.详情.Visible());
  EXPECT_EQ(sheet.详情.超级编辑框1.Text(), "纯棉");

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");
  EXPECT_EQ(rt::GridCellText(navigator.库存总表.Grid(), 3, 6), "12");

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 4));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 3));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "P01");
  // The menu 全球 steps as the toolbar does.
  ASSERT_TRUE(sheet.form.Menu().Choose("下翻"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "M01");
  ASSERT_TRUE(sheet.form.Menu().Choose("上翻"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "P01");
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"保存成功", "到底了"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockSheetWindowTest, SheetFiguresAreSavedAsTheirNumbersOrRefusedWithNothingWritten) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle grid = sheet.单表.Grid();
  const goods_test::TableTexts before = Texts(Goods());
  const struct {
    int row, column;
    const char* text;
    const char* message;
  } refused[] = {
      {2, mc::kQuantity, "-", "库存数量：数量格式错误，请重新输入"},
      {3, mc::kAmount, "1,0", "库存金额：金额格式错误，请重新输入"},
      {2, mc::kPrice, "12元", "标价：金额格式错误，请重新输入"},
      {2, mc::kQuantity, "1.005", "库存数量：数量最多两位小数，请重新输入"},
      {3, mc::kAmount, "33.333", "库存金额：金额最多两位小数，请重新输入"},
      {2, mc::kPrice, "9.999", "标价：金额最多两位小数，请重新输入"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    const std::string kept = rt::GridCellText(grid, c.row, c.column);
    rt::GridSetCellText(grid, c.row, c.column, c.text);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    sheet.Save();
    EXPECT_EQ(goods_test::BoxTexts(script).back(), c.message);
    EXPECT_EQ(rt::GridCursorRow(grid), c.row);
    EXPECT_EQ(rt::GridCursorColumn(grid), c.column);
    EXPECT_EQ(Texts(Goods()), before);
    rt::GridSetCellText(grid, c.row, c.column, kept);
  }
  // Read back by the stored-text rule, "1,200" would be a price of 1.
  rt::GridSetCellText(grid, 2, mc::kPrice, "1,200");
  rt::GridSetCellText(grid, 2, mc::kQuantity, "６");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  sheet.Save();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功");
  EXPECT_EQ(FieldOf(Goods(), 2, "价格"), "1200");
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");
  EXPECT_EQ(rt::GridCellText(grid, 2, mc::kPrice), "1200");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockSheetWindowTest, PrintingChecksTheChoicesThenPreviewsTheCurrentGoods) {
  StockPrintWindow printing(
      goods_ui, goods, [this] { return navigator.CurrentGoodsCode(); }, false);
  ASSERT_TRUE(printing.Create(navigator.Handle()));
  printing.form.Show();
  rt::test::ProcessPendingEvents();
  // The goods instance's own box says what is missing.
  std::string said;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    said = goods_ui.Ui().message_boxes.back()->label.SetText();
    return 1;
  });
  printing.按钮2.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(said, "没有选取仓库选项");
  EXPECT_TRUE(rt::print::PreviewWindows().empty());

  printing.选择仓库框.SetListIndex(1);
  printing.方法列表框.SetListIndex(0);
  EXPECT_TRUE(printing.仓库列表框.Enabled());
  printing.仓库列表框.SetListIndex(0);
  printing.按钮2.Click();
  rt::test::ProcessPendingEvents();
  const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
  ASSERT_EQ(previews.size(), 1u);
  const rt::print::Document document = printing.Job().Main().Generate();
  std::string texts;
  for (const rt::print::Page& page : document.pages)
    for (const rt::print::PageItem& item : page.items)
      if (const auto* text = std::get_if<rt::print::TextItem>(&item)) texts += text->text + "|";
  EXPECT_NE(texts.find("T恤"), std::string::npos);
  EXPECT_EQ(texts.find("棉袜"), std::string::npos);
  EXPECT_NE(texts.find("仓库：总仓"), std::string::npos);
  for (rt::HWND preview : previews) rt::DestroyWindow(preview);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
