#pragma once
// A shop for the statistics windows: a program folder with the goods tables, this year's sales and
// purchase document tables (2024), a context pointing at it, the clock on 15 March 2024, the
// statistics instance of the UI library started and a script that answers the boxes a test
// expects. Tables are plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared_context.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_tables.h"
#include "goods/matrix_text.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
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
  int kind = 1;                    // 单据类别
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
  void AddLines(const std::string& path, const std::vector<Line>& lines) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    // One write group: a thousand lines, each written on its own, take seconds.
    ASSERT_TRUE(table.Begin());
    for (const Line& l : lines) {
      ASSERT_TRUE(table.AppendBlank());
      ASSERT_TRUE(table.Write({{"日期", rt::Value(l.date)},
                               {"单据类别", rt::Value(l.kind)},
                               {"单据号", rt::Value(l.number)},
                               {"单位名", rt::Value(l.unit_name)},
                               {"编号", rt::Value(l.code)},
                               {"实际编号", rt::Value(l.cell)},
                               {"名称", rt::Value(l.name)},
                               {"颜色", rt::Value(l.colour)},
                               {"尺码", rt::Value(l.size)},
                               {"数量", rt::Value(l.quantity)},
                               {"单位", rt::Value(std::string("件"))},
                               {"金额", rt::Value(l.amount)},
                               {"利润", rt::Value(l.profit)},
                               {"大类名称", rt::Value(l.category)}}))
          << rt::TableLastError();
    }
    ASSERT_TRUE(table.Commit());
  }
  // A goods record: 扩展方式 character 7 "0" for goods with one code (总条码 the code itself). A
  // matrix item's cell codes are stored as the stock sheet stores them, with their totals row and
  // column after the cells (SetMatrixTotals, the sheet's own sums: a code that is no number
  // counts 0).
  void AddGoods(const std::string& code, const std::string& name, const std::string& cell_texts,
                const std::string& header = "", bool cell_codes = true, const std::string& quick = "") {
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
                     {"助记码", rt::Value(quick)},
                     {"扩展方式", rt::Value(std::string(cell_codes ? "1|0|0|1|0|0|0|0" : "0|0|0|0|0|0|0|0"))},
                     {"表头", rt::Value(header)},
                     {"总条码", rt::Value(codes)}}))
        << rt::TableLastError();
  }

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
