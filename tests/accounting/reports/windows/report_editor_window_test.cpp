#include "accounting/reports/windows/report_editor_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/reports/windows/editor_fixture.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/core/ui_message_box.h"

namespace {

using ReportEditorTest = reports_test::EditorFixture;

TEST_F(ReportEditorTest, OpensOnTheUnitsTemplatesWithABlankGrid) {
  {
    auto w = Open();
    EXPECT_EQ(Names(*w), (std::vector<std::string>{"资产负债表", "现金流量表", "利润表", "利润分配表"}));
    const rt::GridHandle grid = w->会计设置表.Grid();
    EXPECT_EQ(w->标签1.SetText(), "行：1 列：1 宽：" + std::to_string(rt::GridColumnWidth(grid, 1)));
    EXPECT_EQ(rt::GridColumnWidth(grid, 0), 39);
    w->SelectTemplate(1);
    EXPECT_EQ(rt::GridRowCount(grid), 2);
    EXPECT_EQ(rt::GridColumnCount(grid), 2);
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(w->标签1.SetText(), "行：-1 列：-1 宽：0");
  }
  auto again = Open();
  EXPECT_EQ(again->报表标题.RowCount(), 4) << "a second opening adds nothing";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportEditorTest, SavedTemplateWritesItsGridAndData) {
  auto w = Open();
  w->SelectTemplate(3);
  const rt::GridHandle grid = w->会计设置表.Grid();
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetRowCount(grid, 3);
  w->RenumberRows();
  rt::GridSetCellText(grid, 1, 1, "x");
  rt::GridSetCellText(grid, 1, 2, "y");
  rt::GridSetCellText(grid, 2, 1, "z");
  Answer();
  w->RunTemplateCommand(3);
  EXPECT_EQ(said, (std::vector<std::string>{"保存成功"}));
  EXPECT_TRUE(rt::FileExists(GridFile("利润表")));
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(module.UnitTable("bbzt.edb"), table));
  ASSERT_TRUE(table.Goto(3));
  EXPECT_EQ(table.ReadText("数据"), "1!x!y&2!z! ");
  table.Close();

  w->SelectTemplate(1);
  EXPECT_EQ(rt::GridColumnCount(grid), 2);
  w->SelectTemplate(3);
  EXPECT_EQ(rt::GridCellText(grid, 2, 1), "z") << "choosing the template loads its grid again";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportEditorTest, TemplateCommandsNeedAChosenTemplate) {
  auto w = Open();
  for (int tile : {2, 3, 4}) {
    Answer();
    w->RunTemplateCommand(tile);
  }
  EXPECT_EQ(said, (std::vector<std::string>(3, "请选择报表")));
  EXPECT_FALSE(rt::FileExists(GridFile(""))) << "nothing is saved as grf\\.egd";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportEditorTest, DeleteAsksThenRemovesTheTemplateAndLoadsTheNextOne) {
  ASSERT_TRUE(rt::WriteFileBytes(GridFile("现金流量表"), "old grid"));
  auto w = Open();
  w->SelectTemplate(2);
  Answer(true);
  w->RunTemplateCommand(2);
  EXPECT_EQ(w->报表标题.RowCount(), 4) << "closing the box keeps everything";

  Answer();
  w->RunTemplateCommand(2);
  EXPECT_EQ(Names(*w), (std::vector<std::string>{"资产负债表", "利润表", "利润分配表"}));
  EXPECT_FALSE(rt::FileExists(GridFile("现金流量表")));
  EXPECT_EQ(w->ChosenTemplate(), "利润表");

  // The last item: the grid keeps its content, cut to 2 × 2.
  w->SelectTemplate(3);
  rt::GridSetRowCount(w->会计设置表.Grid(), 5);
  rt::GridSetCellText(w->会计设置表.Grid(), 1, 1, "留");
  Answer();
  w->RunTemplateCommand(2);
  EXPECT_EQ(w->报表标题.RowCount(), 2);
  EXPECT_EQ(rt::GridRowCount(w->会计设置表.Grid()), 2);
  EXPECT_EQ(rt::GridCellText(w->会计设置表.Grid(), 1, 1), "留");
  EXPECT_EQ(said, (std::vector<std::string>(3, "即将删除报表模板，请确认操作")));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportEditorTest, RowAndColumnButtonsRenumberAndClearKeepsTheFirstRow) {
  auto w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  rt::GridMoveCursor(grid, 1, 1);
  w->RunButtonCommand(6);
  w->RunButtonCommand(6);
  w->RunButtonCommand(7);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 60);
  rt::GridMoveCursor(grid, 2, 1);
  w->RunButtonCommand(8);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0", "1", "2"}));

  rt::GridSetRowCount(grid, 5);
  rt::GridSetColumnCount(grid, 4);
  for (int row = 0; row < 5; ++row) {
    for (int column = 1; column < 4; ++column) rt::GridSetCellText(grid, row, column, "t");
  }
  w->RenumberRows();
  w->RunButtonCommand(10);
  EXPECT_EQ(rt::GridCellText(grid, 0, 3), "t");
  EXPECT_EQ(rt::GridCellText(grid, 1, 2), "t");
  EXPECT_EQ(rt::GridCellText(grid, 2, 1), "");
  EXPECT_EQ(rt::GridCellText(grid, 4, 3), "");
  EXPECT_EQ(rt::GridCellText(grid, 4, 0), "4");

  rt::GridMoveCursor(grid, -1, -1);
  Answer();
  w->RunButtonCommand(4);
  EXPECT_EQ(said, (std::vector<std::string>{"请将光标放置对应单元格中"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportEditorTest, HeaderEventMakesTheHeadingBoldAndCentred) {
  auto w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  rt::GridSetColumnCount(grid, 4);
  rt::GridSetCellText(grid, 0, 3, "期末数");
  w->BeginHeaderEdit(0, 3);
  EXPECT_EQ(rt::GridCellFontStyle(grid, 0, 3) & 1, 1);
  EXPECT_EQ(rt::GridCellAlignment(grid, 0, 3), 2);
  EXPECT_EQ(w->表头框.Text(), "期末数");
  w->表头框.SetText("年初数");
  EXPECT_EQ(rt::GridCellText(grid, 0, 3), "年初数");
}

}  // namespace
