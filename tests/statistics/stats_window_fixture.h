#pragma once
// A shop for the statistics windows: a program folder with the goods tables, the drafts and this
// year's sales and purchase document tables (2024), a context pointing at it, the clock on 15 March
// 2024, the statistics instance of the UI library started and a script that answers the boxes a
// test expects. Tables are plain. Goods and executed documents are stored by the program's own
// routines (goods editor, stock sheet, posting's stored-document step).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared_context.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/doc_types.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "goods/matrix_text.h"
#include "goods/parameter_heads.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "stock/goods_matrix.h"
#include "stock/stock_sheet.h"
#include "stock/warehouse_changes.h"
#include "stored_parties.h"
#include "support/entered_goods.h"
#include "support/stored_documents.h"
#include "support/stored_goods.h"
#include "support/temp_folder.h"
#include "ui/instances/ui_instances.h"

namespace stats_test {

// One stored document line, with the fields the statistics read.
struct Line {
  rt::DateTime date;
  std::string number;  // 单据号, its first two letters the source
  std::string code;    // 编号
  std::string cell;    // 实际编号
  double quantity = 0;
  double amount = 0;
  double profit = 0;
  std::string name = "衬衫";
  std::string colour;
  std::string size;
  std::string unit_name = "默认";  // 单位名
  std::string category;            // 大类名称
  int kind = 0;                    // 单据类别; 0: the type whose code starts 单据号
};

// A line of these figures; the other fields as Line gives them.
inline Line L(rt::DateTime date, std::string number, std::string code, std::string cell, double quantity,
              double amount, double profit) {
  Line line;
  line.date = date;
  line.number = std::move(number);
  line.code = std::move(code);
  line.cell = std::move(cell);
  line.quantity = quantity;
  line.amount = amount;
  line.profit = profit;
  return line;
}
template <typename F>
Line With(Line line, F change) {
  change(line);
  return line;
}

inline rt::DateTime Day(int month, int day, int hour = 0, int minute = 0) {
  return rt::DateTime::FromParts(2024, month, day, hour, minute);
}

// A line of one goods cell on 1 March.
inline Line Item(std::string number, std::string code, std::string cell, std::string name, std::string colour,
                 std::string size, double quantity, double amount, double profit) {
  return With(L(Day(3, 1), std::move(number), std::move(code), std::move(cell), quantity, amount, profit),
              [&](Line& l) {
                l.name = std::move(name);
                l.colour = std::move(colour);
                l.size = std::move(size);
              });
}

class StatsShop : public ::testing::Test {
 protected:
  StatsShop() {
    rt::SetClockForTest(Day(3, 15, 10, 0));
    tarvin::SetFolderValues(context, folder.path());
    context.axis_captions = {"颜色", "尺码"};
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    tarvin::RegisterDocumentTables(registry);
    // The purchase area's drafts: first run copies the sales area's table.
    registry.Register({"cgk\\lszdt", tarvin::DraftTableFields(), {}});
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
    EXPECT_TRUE(tarvin::EnsureYearDocumentTables(context.sales_folder, tarvin::YearLetters(2024), ""));
    EXPECT_TRUE(tarvin::EnsureYearDocumentTables(context.purchase_folder, tarvin::YearLetters(2024), ""));
    rt::CreateFolder(rt::JoinPath(folder.path(), "lsk"));
  }
  ~StatsShop() override { rt::SetClockForTest(std::nullopt); }

  std::string SalesLines() const {
    return rt::JoinPath(context.sales_folder, tarvin::YearLetters(2024) + "spltw.edb");
  }
  std::string PurchaseLines() const {
    return rt::JoinPath(context.purchase_folder, tarvin::YearLetters(2024) + "spltw.edb");
  }
  // Stores the lines as posting stores an executed document (StoreDocument, the step that writes
  // the year's header and line tables and takes the draft away): each run of lines with one 单据号
  // is one document, dated, typed and addressed as its first line (the date part, as the window
  // gives it; the type whose code starts the number unless the line names another). One change
  // for all of them: a thousand documents, each committed on its own, take seconds.
  void AddLines(const std::string& path, const std::vector<Line>& lines) {
    std::vector<tarvin::PostingDocument> documents;
    for (const Line& l : lines) {
      if (documents.empty() || documents.back().number != l.number) documents.push_back(Document(l));
      tarvin::PostingDocument& d = documents.back();
      ASSERT_EQ(d.date, l.date.DatePart()) << l.number << ": a document has one date";
      ASSERT_EQ(d.party, l.unit_name) << l.number << ": a document has one party";
      d.lines.push_back(DocumentLine(l));
      d.subtotal = rt::NumberToText(rt::TextToNumber(d.subtotal) + l.amount);
      d.profit = rt::NumberToText(rt::TextToNumber(d.profit) + l.profit);
    }
    testing_support::StoreExecutedDocuments(rt::FolderPart(path), tarvin::YearLetters(2024), "",
                                            std::move(documents));
  }
  // A goods item as the goods editor's 保存 stores it (AddGoodsItem) and the stock sheet's 保存 gives
  // it its article codes (SaveStockSheet). With a header "rows&columns" ("红!蓝&S!M": each row item
  // takes every column item) it is a matrix of those cells, 数量 ticked, and with `cell_codes` 货号
  // too: `cell_texts` then holds one article code per cell ("A1!A2&A3!A4"). Without a header it is
  // a plain item whose one article code is `cell_texts` (the editor gives it its own code). A matrix
  // without `cell_codes` has `cell_texts` as the one code of the whole item.
  void AddGoods(const std::string& code, const std::string& name, const std::string& cell_texts,
                const std::string& header = "", bool cell_codes = true, const std::string& quick = "") {
    tarvin::GoodsModule goods(context);
    EnterGoods(goods);
    testing_support::StoredGoodsItem item{.code = code,
                                          .name = name,
                                          .header = header,
                                          .ticks = {true, false, false, cell_codes, false},
                                          .quick = quick};
    if (!header.empty() && !cell_codes) {
      // One code for the whole of a colour × size item, typed once in the stock sheet.
      if (!cell_texts.empty()) item.cells.push_back({.article_code = cell_texts});
    } else if (header.empty() ? cell_texts != code : cell_codes) {
      for (const std::string& codes : rt::Split(cell_texts, "&"))
        for (const std::string& cell : rt::Split(codes, "!")) item.cells.push_back({.article_code = cell});
    }
    testing_support::StoreGoodsItem(goods, item);
  }
  // Customers as the customer editor adds them (stored_parties.h), numbered 800001… in the order
  // given.
  void AddCustomers(const std::vector<std::string>& names) {
    stats_parties::AddCustomers(context, "", names, 800001 + customers_added_);
    customers_added_ += static_cast<int>(names.size());
  }
  // A goods record as given, for inputs no window stores (a finder's hostile codes: an article
  // code twice in one item or held by another item, codes with blanks or separators, the column
  // titles in 表头 as records of older builds keep them).
  void AddCraftedGoods(const std::string& code, const std::string& name, const std::string& cell_texts,
                       const std::string& header = "", bool cell_codes = true) {
    std::string codes = cell_texts;
    if (cell_codes && !header.empty()) {
      tarvin::TextGrid grid = tarvin::SplitText2D(cell_texts, "&", "!", 0, 0);
      const int rows = static_cast<int>(grid.size());
      const int columns = static_cast<int>(grid.front().size());
      for (std::vector<std::string>& row : grid) row.resize(static_cast<std::size_t>(columns) + 1);
      grid.resize(static_cast<std::size_t>(rows) + 1, std::vector<std::string>(columns + 1));
      tarvin::SetMatrixTotals(grid, rows, columns, tarvin::RoundQuantity);
      codes = tarvin::JoinText2D(grid, "&", "!");
    }
    rt::TableFile goods;
    ASSERT_TRUE(goods.Open(rt::JoinPath(context.goods_folder, "spkc.edb"), ""));
    ASSERT_TRUE(goods.AppendBlank());
    ASSERT_TRUE(
        goods.Write({{"商品编号", rt::Value(code)},
                     {"商品名称", rt::Value(name)},
                     {"扩展方式", rt::Value(std::string(cell_codes ? "1|0|0|1|0|0|0|0" : "0|0|0|0|0|0|0|0"))},
                     {"表头", rt::Value(header)},
                     {"总条码", rt::Value(codes)}}))
        << rt::TableLastError();
  }

 private:
  // The goods module as the goods windows enter it; the shop's one warehouse is made through the
  // warehouse window's routine the first time (its box about a shop without warehouses answered).
  void EnterGoods(tarvin::GoodsModule& goods) {
    testing_support::EnterGoodsWithWarehouse(goods, warehouse_made_);
  }
  tarvin::PostingDocument Document(const Line& l) const {
    tarvin::PostingDocument d;
    d.type =
        l.kind != 0 ? l.kind : tarvin::DocTypeNumberOf(tarvin::BuildDocTypeTable(), 2, l.number.substr(0, 2));
    d.mode = d.type >= tarvin::doc_type::kPurchase ? tarvin::DocumentMode::kPurchase
                                                   : tarvin::DocumentMode::kSales;
    d.boxes = {"2024", std::to_string(l.date.Month()), std::to_string(l.date.Day())};
    d.date = l.date.DatePart();
    d.number = l.number;
    d.party = l.unit_name;
    d.warehouse = "总仓";
    d.warehouse_code = "401";
    d.maker = "操作员";
    d.discount = "1";
    return d;
  }
  static tarvin::DocLine DocumentLine(const Line& l) {
    namespace c = tarvin::line_col;
    tarvin::DocLine line = testing_support::PlainDocLine(l.code, l.name, l.quantity, l.amount);
    line[c::kColour] = l.colour;
    line[c::kSize] = l.size;
    line[c::kProfit] = rt::NumberToText(l.profit);
    line[c::kCategory] = l.category;
    line[c::kActualCode] = l.cell;
    return line;
  }
  bool warehouse_made_ = false;
  int customers_added_ = 0;

 protected:
  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
};

class StatsWindowFixture : public StatsShop {
 protected:
  StatsWindowFixture() {
    statistics_ui.Start();
    module.SetUi(&statistics_ui);
  }
  ~StatsWindowFixture() override { module.CloseWindow(); }

  // Opens the window of the type with the navigator's period set to March.
  tarvin::ReportWindow& Open(int type = 1) {
    module.OpenStatisticsModule(type, 0);
    EXPECT_NE(module.Window(), nullptr);
    Navigator().日期框1.SetValue(Day(3, 1));
    Navigator().日期框2.SetValue(Day(3, 31));
    return *module.Window();
  }
  tarvin::StatsNavigator& Navigator() { return module.Window()->Navigator(); }
  std::vector<std::string> BoxTexts() const { return rt::test::SeenTexts(script); }
  rt::GridHandle Goods() { return module.Window()->销售统计表.Grid(); }
  rt::GridHandle Detail() { return module.Window()->明细统计表.Grid(); }

  tarvin::ui::StatisticsUi statistics_ui;
  tarvin::StatisticsModule module{context};
};

}  // namespace stats_test
