#include "stock/stock_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <variant>

#include "core/report_template.h"
#include "goods/goods_fixture.h"
#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/text/gbk.h"

namespace {

using namespace tarvin;
namespace print = rt::print;

// A plain item, a matrix item whose 黄 has no size 2 (prices and barcodes per cell), a kit, and a
// plain item of another category.
StockPrintChoices Choices(int warehouse_option, int range, int warehouse, std::string chosen_code,
                          std::string current_code) {
  StockPrintChoices choices;
  choices.warehouse_option = warehouse_option;
  choices.range = range;
  choices.warehouse = warehouse;
  choices.chosen_code = std::move(chosen_code);
  choices.current_code = std::move(current_code);
  return choices;
}

class StockPrintTest : public goods_test::GoodsFixture {
 protected:
  void ReleaseWorkingTables() override { goods.CloseAllTables(); }
  StockPrintTest() {
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    AddGoods({{"商品编号", "P01"},
              {"商品名称", "棉袜"},
              {"分类", "服装\\袜子"},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"表头", "&"},
              {"单位", "双"},
              {"K401数量", "3"},
              {"K401金额", "30"},
              {"K402数量", "1"},
              {"K402金额", "12"},
              {"合计数量", "4"},
              {"合计金额", "42"},
              {"价格", "15"},
              {"总条码", "P01"}});
    AddGoods(
        {{"商品编号", "M01"},
         {"商品名称", "T恤"},
         {"分类", "服装\\T恤"},
         {"扩展方式", "2|1|1|1|0|0|0|0"},
         {"表头", "红!黄&1!2"},
         {"内容", "S!M! &M!! &!! "},
         {"单位", "件"},
         {"K401数量", "1!2!3&4!0!4&5!2!7"},
         {"K401金额", "10!20!30&40!0!40&50!20!70"},
         {"合计数量", "1!2!3&4!0!4&5!2!7"},
         {"合计金额", "10!20!30&40!0!40&50!20!70"},
         // The sheet sums prices and article codes into their totals as it sums figures.
         {"价格", "99!89!188&79!!79&178!89!267"},
         {"总条码",
          "690123456789!690123456790!1380246913579&690123456791!!690123456791&1380246913580!690123456790!"
          "2070370370370"}});
    AddGoods(
        {{"商品编号", "K01"}, {"商品名称", "套装"}, {"分类", "服装\\T恤"}, {"扩展方式", "0|0|0|0|0|0|0|1"}});
    goods.GoodsModuleEntry(99, 0);
    EXPECT_TRUE(job.Prepare());
  }

  print::Document Print(StockPrintMode mode, StockPrintChoices choices) {
    EXPECT_EQ(CheckStockPrintChoices(mode, choices), "");
    job.SetMode(mode);
    job.SetChoices(std::move(choices));
    return job.Main().Generate();
  }
  static std::vector<std::string> Texts(const print::Document& document) {
    std::vector<std::string> texts;
    for (const print::Page& page : document.pages)
      for (const print::PageItem& item : page.items)
        if (const auto* text = std::get_if<print::TextItem>(&item)) texts.push_back(text->text);
    return texts;
  }
  static int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return Count(texts, text) > 0;
  }
  static std::vector<const print::BarcodeItem*> Barcodes(const print::Page& page) {
    std::vector<const print::BarcodeItem*> codes;
    for (const print::PageItem& item : page.items)
      if (const auto* code = std::get_if<print::BarcodeItem>(&item)) codes.push_back(code);
    return codes;
  }
  // Keeps the rendered pages for a look when TARVIN_KEEP_PRINTS names a folder.
  void Keep(const print::Document& document, const std::string& name) {
    const char* folder = std::getenv("TARVIN_KEEP_PRINTS");
    if (folder == nullptr) return;
    EXPECT_TRUE(print::SavePdf(document, rt::JoinPath(folder, name + ".pdf")));
    EXPECT_TRUE(print::SavePngs(document, rt::JoinPath(folder, name + ".png")));
  }

  GoodsModule goods{context};
  StockPrintJob job{goods};
};

TEST_F(StockPrintTest, ChoicesAreCheckedInTheirOrder) {
  struct Case {
    StockPrintMode mode;
    int option, warehouse, range;
    const char* message;
  } cases[] = {
      {StockPrintMode::kStock, -1, -1, -1, "没有选取仓库选项"},
      {StockPrintMode::kStock, 0, -1, -1, "没有选取商品范围"},
      {StockPrintMode::kStock, 1, -1, 3, "请选择仓库"},
      {StockPrintMode::kStock, 1, 0, 3, ""},
      {StockPrintMode::kLabels, -1, -1, -1, "没有选取商品范围"},
      {StockPrintMode::kPrices, -1, -1, 0, ""},
  };
  for (const Case& c : cases) {
    StockPrintChoices choices;
    choices.warehouse_option = c.option;
    choices.warehouse = c.warehouse;
    choices.range = c.range;
    EXPECT_EQ(CheckStockPrintChoices(c.mode, choices), c.message);
  }
}

TEST_F(StockPrintTest, OneWarehouseListsOneRowPerCellInUse) {
  const print::Document document = Print(StockPrintMode::kStock, Choices(1, 3, 0, "", ""));
  Keep(document, "stock_one_warehouse");
  const std::vector<std::string> texts = Texts(document);
  EXPECT_TRUE(Has(texts, "商品库存表"));
  EXPECT_TRUE(Has(texts, "仓库：总仓"));
  EXPECT_TRUE(Has(texts, "范围：全部商品"));
  EXPECT_TRUE(Has(texts, "Tarvin软件商品库存打印"));
  // The captions stand over their values; 红 shows once over its two sizes.
  EXPECT_TRUE(Has(texts, "颜色"));
  EXPECT_TRUE(Has(texts, "尺码"));
  EXPECT_EQ(Count(texts, "红"), 1);
  EXPECT_EQ(Count(texts, "黄"), 1);
  EXPECT_TRUE(Has(texts, "S"));
  EXPECT_EQ(Count(texts, "M"), 2);
  // The kit is listed, with its "综合" row; a plain item's row is "综合" too.
  EXPECT_TRUE(Has(texts, "套装"));
  EXPECT_GE(Count(texts, "综合"), 4);
  // 平均进价 of a zero quantity stays empty, never inf or nan.
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  }
  // The main row shows the item's all-warehouse totals.
  EXPECT_TRUE(Has(texts, "42.00"));
}

// A matrix item whose amounts are not per cell keeps one amount for the whole item, as the sheet
// shows it merged over every cell: it is no cell's, so no cell shows it or an average price of it;
// it stands once as the item's "综合" row, and the total holds it.
TEST_F(StockPrintTest, AnAmountKeptOnceForTheItemIsPrintedOnceNotOnItsFirstCell) {
  AddGoods({{"商品编号", "M02"},
            {"商品名称", "衬衣"},
            {"分类", "服装\\T恤"},
            {"扩展方式", "2|0|1|0|0|0|0|0"},
            {"表头", "红!黄&1!2"},
            {"内容", "S!M! &M!! &!! "},
            {"单位", "件"},
            {"K401数量", "2!1!3&4!0!4&6!1!7"},
            {"K401金额", "105"},
            {"合计数量", "2!1!3&4!0!4&6!1!7"},
            {"合计金额", "105"},
            {"价格", "99!89!188&79!!79&178!89!267"},
            {"总条码", "M02"}});
  const std::vector<std::string> texts = Texts(Print(StockPrintMode::kStock, Choices(1, 1, 0, "M02", "")));
  EXPECT_FALSE(Has(texts, "52.50")) << "105 over the first cell's 2";
  EXPECT_EQ(Count(texts, "综合"), 2) << "one row, under both captions";
  // The item's row, its 综合 row and the cells' 合计: 105 over the item's 7.
  EXPECT_EQ(Count(texts, "105.00"), 3);
  EXPECT_EQ(Count(texts, "15.00"), 2);
}

TEST_F(StockPrintTest, EveryWarehouseGetsItsOwnGroupAndTotal) {
  const print::Document document = Print(StockPrintMode::kStock, Choices(2, 1, -1, "P01", ""));
  Keep(document, "stock_all_warehouses");
  const std::vector<std::string> texts = Texts(document);
  EXPECT_TRUE(Has(texts, "仓库：所有仓库列表数"));
  EXPECT_TRUE(Has(texts, "总仓"));
  EXPECT_TRUE(Has(texts, "门店"));
  EXPECT_EQ(Count(texts, "合计"), 2);
  EXPECT_TRUE(Has(texts, "12.00"));
  EXPECT_FALSE(Has(texts, "T恤"));
}

TEST_F(StockPrintTest, TheTotalListHasOneRowPerItemAndAGrandTotal) {
  const print::Document document = Print(StockPrintMode::kStock, Choices(0, 3, -1, "", ""));
  const std::vector<std::string> texts = Texts(document);
  EXPECT_TRUE(Has(texts, "仓库：不分仓库合计数"));
  EXPECT_TRUE(Has(texts, "合计"));
  EXPECT_TRUE(Has(texts, "棉袜"));
  EXPECT_TRUE(Has(texts, "T恤"));
  EXPECT_TRUE(Has(texts, "112.00"));  // 42 + 70
}

// The scratch table the goods are printed from cannot be opened: the build says so by its file and
// leaves no report of a shop without goods.
TEST_F(StockPrintTest, AnUnreadablePrintTableIsSaidNotPrintedEmpty) {
  goods.CloseAllTables();
  ASSERT_TRUE(rt::WriteFileBytes(goods.TableSet().print_copy, "not a table"));
  Print(StockPrintMode::kStock, Choices(0, 3, -1, "", ""));
  ASSERT_FALSE(job.Failure());
  EXPECT_NE(job.Failure().Reason().find("无法读取 lsk\\ggckdyk.edb"), std::string::npos)
      << rt::GbkToUtf8(job.Failure().Reason());
}

TEST_F(StockPrintTest, ACategoryLeavesKitsOutAndTheCurrentGoodsPrintsAlone) {
  StockPrintChoices in_shirts = Choices(0, 2, -1, "", "");
  in_shirts.in_category = [](std::string_view category) { return category == "服装\\T恤"; };
  std::vector<std::string> texts = Texts(Print(StockPrintMode::kStock, in_shirts));
  EXPECT_TRUE(Has(texts, "T恤"));
  EXPECT_FALSE(Has(texts, "套装"));
  EXPECT_FALSE(Has(texts, "棉袜"));
  texts = Texts(Print(StockPrintMode::kStock, Choices(0, 0, -1, "", "K01")));
  EXPECT_TRUE(Has(texts, "套装"));
  EXPECT_FALSE(Has(texts, "T恤"));
  texts = Texts(Print(StockPrintMode::kStock, Choices(0, 0, -1, "", "")));
  EXPECT_FALSE(Has(texts, "套装"));
}

TEST_F(StockPrintTest, LabelsRunFourAcrossWithEan13AndAShortCodeAsText) {
  const print::Document document = Print(StockPrintMode::kLabels, Choices(-1, 1, -1, "M01", ""));
  Keep(document, "labels");
  ASSERT_EQ(document.pages.size(), 1u);
  const std::vector<const print::BarcodeItem*> codes = Barcodes(document.pages[0]);
  ASSERT_EQ(codes.size(), 3u);  // (红, S), (红, M), (黄, M)
  EXPECT_EQ(codes[0]->digits, "6901234567892");
  // Four across: the first three labels stand side by side on one line.
  EXPECT_DOUBLE_EQ(codes[0]->box.y, codes[2]->box.y);
  EXPECT_LT(codes[0]->box.x, codes[1]->box.x);
  const std::vector<std::string> texts = Texts(document);
  EXPECT_TRUE(Has(texts, "颜色：红"));
  EXPECT_TRUE(Has(texts, "尺码：M"));
  EXPECT_TRUE(Has(texts, "￥79.00"));

  // A plain item prints its goods code, which is no EAN-13, as text.
  const print::Document plain = Print(StockPrintMode::kLabels, Choices(-1, 1, -1, "P01", ""));
  EXPECT_TRUE(Barcodes(plain.pages[0]).empty());
  const std::vector<std::string> plain_texts = Texts(plain);
  EXPECT_TRUE(Has(plain_texts, "P01"));
  EXPECT_TRUE(Has(plain_texts, "颜色：综合"));
}

// A label carries the code the till scans the item by, a plain item's 货号 typed for it rather than
// its goods code, and a kit's price as line entry sells it (the sum of its components' prices), on
// its label and on its row of the price list.
TEST_F(StockPrintTest, LabelsAndThePriceListCarryTheScanCodeAndAKitsSellingPrice) {
  AddGoods({{"商品编号", "P02"},
            {"商品名称", "毛袜"},
            {"分类", "服装\\袜子"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"},
            {"单位", "双"},
            {"价格", "8"},
            {"总条码", "WZ-7"}});
  AddGoods({{"商品编号", "K02"},
            {"商品名称", "礼盒"},
            {"分类", "服装\\T恤"},
            {"扩展方式", "0|0|0|0|0|0|0|1"},
            {"合计数量", "P01*综合*综合*2*综合"}});
  goods.GoodsModuleEntry(99, 0);
  const std::vector<std::string> plain = Texts(Print(StockPrintMode::kLabels, Choices(-1, 1, -1, "P02", "")));
  EXPECT_TRUE(Has(plain, "WZ-7")) << "the 货号 the till finds the item by";
  EXPECT_TRUE(Has(plain, "￥8.00"));
  const std::vector<std::string> kit = Texts(Print(StockPrintMode::kLabels, Choices(-1, 1, -1, "K02", "")));
  EXPECT_TRUE(Has(kit, "￥30.00")) << "two of P01 at 15";
  const std::vector<std::string> prices =
      Texts(Print(StockPrintMode::kPrices, Choices(-1, 1, -1, "K02", "")));
  EXPECT_TRUE(Has(prices, "礼盒"));
  EXPECT_TRUE(Has(prices, "￥30.00"));
}

TEST_F(StockPrintTest, SwappedAxesSwapTheCaptionsWithTheValues) {
  StockPrintChoices choices = Choices(-1, 1, -1, "M01", "");
  choices.axes_swapped = true;
  const std::vector<std::string> texts = Texts(Print(StockPrintMode::kLabels, choices));
  EXPECT_TRUE(Has(texts, "尺码：S"));
  EXPECT_TRUE(Has(texts, "颜色：红"));
  EXPECT_FALSE(Has(texts, "颜色：S"));
}

TEST_F(StockPrintTest, ThePriceListShowsEachCellsPrice) {
  const print::Document document = Print(StockPrintMode::kPrices, Choices(-1, 3, -1, "", ""));
  Keep(document, "prices");
  const std::vector<std::string> texts = Texts(document);
  EXPECT_TRUE(Has(texts, "商品价格表"));
  EXPECT_TRUE(Has(texts, "￥99.00"));
  EXPECT_TRUE(Has(texts, "￥89.00"));
  EXPECT_TRUE(Has(texts, "￥79.00"));
  EXPECT_TRUE(Has(texts, "￥15.00"));
  EXPECT_TRUE(Has(texts, "标价"));
}

TEST_F(StockPrintTest, AfterAPreviewTheHandOverFileHoldsThePicture) {
  Print(StockPrintMode::kPrices, Choices(-1, 3, -1, "", ""));
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(rt::JoinPath(context.program_folder, "grf"), "bb.grf"), bytes));
  EXPECT_EQ(bytes, FixedReportPicture());
}

}  // namespace
