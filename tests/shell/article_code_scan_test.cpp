// A cashier's scan in line entry on a shop made by the real first run: per-cell article codes are
// stored with a totals row and column of their sums, and a scanned code equal to such a sum finds
// the item that really holds it, or nothing, never a cell the item does not have.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/table_schema.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/document_window.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "support/stored_goods.h"

namespace {

namespace col = tarvin::line_col;

class ArticleCodeScanTest : public shell_test::ShopDayTest {
 protected:
  ArticleCodeScanTest() { rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 16, 9, 30)); }
  ~ArticleCodeScanTest() override { rt::SetClockForTest(std::nullopt); }

  // The goods item as the goods editor's 保存 and the stock sheet's store it.
  void AddGoods(const testing_support::GoodsFieldTexts& fields) {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsFields(goods, fields);
    goods.CloseAllTables();
  }

  // A 商品零售 document window, and line entry opened by its toolbar button as the window opens
  // it, modally, worked by `steps`, then 保存.
  void InLineEntry(const std::function<void(tarvin::LineEntryWindow&)>& steps) {
    tarvin::DocumentsModule& documents = globals->Documents();
    documents.PrepareEntry(tarvin::DocumentMode::kSales,
                           tarvin::AllowedDocumentTypes(tarvin::DocumentMode::kSales));
    tarvin::DocumentWindow* window = documents.MakeWindow();
    ASSERT_NE(window, nullptr);
    window->商品单据.Show();
    rt::test::ProcessPendingEvents();
    const int type = window->单据类型框.FindItem("商品零售");
    ASSERT_TRUE(rt::test::DoubleClickListItem(window->单据类型框.Handle(), type)) << "商品零售 listed";
    EXPECT_EQ(window->HeaderCell(2, 1), "主仓库");
    documents.Hooks().open_line_entry = [this](tarvin::DocumentWindow& document) {
      tarvin::LineEntryWindow entry(document.Module(), document);
      line_entry_ = &entry;
      if (entry.Create()) entry.ShowModal();
      line_entry_ = nullptr;
    };
    bool ran = false;
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
      if (line_entry_ != nullptr) {
        steps(*line_entry_);
        ran = true;
        rt::test::Click(line_entry_->CommandButton(2).Handle());  // 保存
      }
      return std::nullopt;
    });
    EXPECT_TRUE(rt::test::ClickToolbarButton(window->单据工具条.Handle(), tarvin::doc_button::kLines));
    EXPECT_TRUE(ran) << "line entry opened";
    window->商品单据.Destroy();
    rt::test::ProcessPendingEvents();
  }

  tarvin::LineEntryWindow* line_entry_ = nullptr;
};

TEST_F(ArticleCodeScanTest, ACodeEqualToATotalsCellFindsTheItemThatHoldsItOrNothing) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  AddFirstWarehouse();
  // One row of two cells coded 1001 and 1002, as the stock sheet saves them: the row sum and the
  // grand total read 2003, the totals row repeats the codes. Then an item whose code is 2003, and
  // one whose codes are no numbers, so its sums read 0.
  AddGoods(testing_support::WithHeads({{"分类", "服装"},
                                       {"商品编号", "G1"},
                                       {"商品名称", "编码帽"},
                                       {"单位", "件"},
                                       {"扩展方式", "2|0|0|1|0|0|0|0"},
                                       {"总条码", "1001!1002!2003&1001!1002!2003"}},
                                      "红&S!M"));
  AddGoods({{"分类", "服装"},
            {"商品编号", "2003"},
            {"商品名称", "草帽"},
            {"单位", "件"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"},
            {"总条码", "2003"}});
  AddGoods(testing_support::WithHeads({{"分类", "服装"},
                                       {"商品编号", "G3"},
                                       {"商品名称", "字母帽"},
                                       {"单位", "件"},
                                       {"扩展方式", "2|0|0|1|0|0|0|0"},
                                       {"总条码", "g11!g12!0&g21!g22!0&0!0!0"}},
                                      "黑!白&S!M"));

  struct Line {
    std::string goods, colour, size, actual;
  };
  std::vector<Line> lines;
  std::size_t boxes_before = 0;
  InLineEntry([&](tarvin::LineEntryWindow& e) {
    boxes_before = texts.size();
    for (const char* code : {"2003", "1001", "0"}) {
      if (std::string(code) == "0") ExpectStandardBox();
      e.ShowQuickSearch(tarvin::quick_mode::kArticleCode);
      rt::test::Type(e.综合框.Handle(), code);
      rt::test::PressKey(e.综合框.Handle(), rt::VK_RETURN);
    }
    const rt::GridHandle grid = e.单据编辑表.Grid();
    for (int r = 1; r < rt::GridRowCount(grid); ++r)
      lines.push_back({rt::GridCellText(grid, r, col::kGoodsCode), rt::GridCellText(grid, r, col::kColour),
                       rt::GridCellText(grid, r, col::kSize), rt::GridCellText(grid, r, col::kActualCode)});
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].goods, "2003") << "not G1's row sum";
  EXPECT_EQ(lines[0].actual, "200311");
  EXPECT_EQ(lines[1].goods, "G1");
  EXPECT_EQ(lines[1].colour, "红") << "its own row, not the totals row";
  EXPECT_EQ(lines[1].size, "S");
  EXPECT_EQ(lines[1].actual, "G111");
  EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(boxes_before), texts.end()),
            std::vector<std::string>{"指定的查询对象不存在"})
      << "a 0 names no cell of G3";
}

}  // namespace
