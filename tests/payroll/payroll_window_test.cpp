// The payroll window: opening, the year wheel, 删除行 and 保存.
#include "payroll/payroll_window.h"

#include <gtest/gtest.h>

#include "payroll/payroll_import_window.h"
#include "payroll_window_fixture.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace tarvin;

class PayrollWindowTest : public payroll_test::PayrollWindowFixture {};

TEST_F(PayrollWindowTest, OpensOnTheFirstSetAndThisMonthAndASecondOpenActivatesIt) {
  PayrollWindow& window = Open();
  EXPECT_EQ(window.form.Caption(), "Tarvin工资管理");
  EXPECT_EQ(window.帐套列表.RowCount(), 1);
  EXPECT_EQ(window.ChosenSet(), "示例帐套");
  EXPECT_EQ(window.月份列表.RowCount(), 12);
  EXPECT_EQ(window.ChosenMonth(), 3);
  EXPECT_EQ(window.status[1].SetText(), "2025年3月份工资表");
  const rt::GridHandle grid = window.Grid();
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_EQ(rt::GridCellText(grid, 1, 2), "奖金");
  EXPECT_EQ(rt::GridCellText(grid, 0, 3), "应扣项目");
  const rt::HWND first = window.Handle();
  module.OpenPayroll();
  EXPECT_EQ(module.Window()->Handle(), first);
  EXPECT_EQ(module.Calls(), 2);
  // Tiles sit at CW − 290 + 80 × (n − 1).
  EXPECT_EQ(window.打印设置.Left(), window.form.ClientWidth() - 290 + 160);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, YearWheelStepsTheYearAndABoxOfZeroStartsAtOne) {
  PayrollWindow& window = Open();
  window.YearBoxWheel(1);
  EXPECT_EQ(window.Year(), "2026");
  window.编辑框1.SetText("0");
  window.YearBoxWheel(2);
  EXPECT_EQ(window.Year(), "3");
}

TEST_F(PayrollWindowTest, DeleteRowDeletesOnlyOnYes) {
  {
    rt::TableFile sets;
    ASSERT_TRUE(sets.Open(module.AccountSetsPath(), Password()));
    ASSERT_TRUE(sets.First() && sets.Write("姓名", std::string("张三!李四")));
  }
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  struct Case {
    int answer;  // -1: Esc or the close box
    int rows_after;
  };
  for (const Case& c : {Case{ui::kAnswerNo, 5}, Case{-1, 5}, Case{ui::kAnswerYes, 4}}) {
    SCOPED_TRACE(c.answer);
    rt::GridMoveCursor(grid, 2, 1);
    Answer(c.answer);
    window.RunPayrollCommand(7);
    EXPECT_EQ(rt::GridRowCount(grid), c.rows_after);
  }
  EXPECT_EQ(rt::GridCellText(grid, 2, 0), "李四");
  // The 累计 row is no employee row.
  rt::GridMoveCursor(grid, 3, 1);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(7);
  EXPECT_EQ(texts.back(), "请选择要删除的职工姓名！");
  EXPECT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, SaveAfterConfirmationWritesTheMonthAndVoucher) {
  {
    rt::TableFile sets;
    ASSERT_TRUE(sets.Open(module.AccountSetsPath(), Password()));
    ASSERT_TRUE(sets.First() && sets.Write("姓名", std::string("张三")));
  }
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  for (auto [column, text] : {std::pair{1, "3000"}, {2, "500"}, {3, "200"}}) {
    rt::GridMoveCursor(grid, 2, column);
    rt::GridSetCellText(grid, 2, column, text);
    window.RefreshPayrollTotals();
  }
  EXPECT_EQ(rt::GridCellText(grid, 2, 4), "3300");
  EXPECT_EQ(window.status[9].SetText(), "3300");
  EXPECT_EQ(window.status[7].SetText(), "200");
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "保持成功");
  EXPECT_EQ(Records(module.VouchersPath()), 2);
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter march;
  march.Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("数据"), "3000!500!200!3300&3000!500!200!3300");
  EXPECT_EQ(months.ReadText("表头"), "张三&基本工资!奖金!扣款");
  EXPECT_EQ(months.ReadText("应发"), "3500");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

using namespace tarvin;

class PayrollImportTest : public payroll_test::PayrollWindowFixture {};

TEST_F(PayrollImportTest, ImportComparesThePeriodAsTextsAndSaveStoresItAsTheShownMonth) {
  {
    rt::TableFile months;
    ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
    ASSERT_TRUE(months.Append({"示例帐套", "2024", "3", "3000!500!200!3300&3000!500!200!3300",
                               "张三&基本工资!奖金!扣款", "2", "3500", "200"}));
  }
  PayrollWindow& window = Open();
  PayrollImportWindow import(window);
  ASSERT_TRUE(import.Create());
  import.年框.SetText("2024");
  struct Case {
    const char* month;
    int rows;
  };
  for (const Case& c : {Case{"03", 3}, Case{"3", 4}}) {
    SCOPED_TRACE(c.month);
    import.月框.SetText(c.month);
    import.按钮1.Click();
    EXPECT_EQ(rt::GridRowCount(window.Grid()), c.rows);
    EXPECT_EQ(window.status[1].SetText(), "2025年3月份工资表");
  }
  EXPECT_EQ(rt::GridCellText(window.Grid(), 2, 4), "3300");
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter march;
  march.Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("表头"), "张三&基本工资!奖金!扣款");
  EXPECT_EQ(months.ReadText("应扣"), "200");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

TEST_F(PayrollWindowTest, PrintedTableTitlesItsTwoHeaderRowsAndListsOnlyTheRowsBelow) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  rt::GridSetCellText(grid, 2, 1, "3000");
  rt::GridMoveCursor(grid, 2, 1);
  window.RefreshPayrollTotals();
  window.RunPayrollCommand(3);
  // The preview's pages, laid out while the print ran.
  const rt::print::Document* shown = rt::print::PreviewDocument(module.TablePrinting().Preview());
  ASSERT_NE(shown, nullptr);
  const std::vector<rt::print::Page>& pages = shown->pages;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(report_test::CountText(pages[0], "姓名"), 1);
  EXPECT_EQ(report_test::CountText(pages[0], "应发项目"), 1);
  const rt::print::TextItem* name = report_test::FindText(pages[0], "张三");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(report_test::RowOf(pages[0], *name), (std::vector<std::string>{"张三", "3000", "3000"}));
  // The grid is as it was: header cells and cursor.
  EXPECT_EQ(rt::GridFixedRows(grid), 0);
  EXPECT_EQ(rt::GridCursorRow(grid), 2);
}

}  // namespace
