#include "accounting/reports/windows/report_editor_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounting/reports/report_evaluation.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/windows/editor_fixture.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "core/read_result.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"
#include "support/write_limits.h"
#include "ui/core/ui_message_box.h"

namespace {

class ReportEditorTest : public reports_test::EditorFixture {
 protected:
  // A design of 3 × 3 whose cell (1, 1) holds `text`.
  void SaveDesign(const std::string& name, const std::string& text) {
    const rt::GridHandle design = rt::CreateGrid();
    rt::GridSetRowCount(design, 3);
    rt::GridSetColumnCount(design, 3);
    rt::GridSetCellText(design, 1, 1, text);
    ASSERT_TRUE(rt::GridSaveFile(design, GridFile(name)));
    rt::DestroyGrid(design);
  }
  // Cuts a file to its first half, as a disk or copy that failed would leave it.
  static void Cut(const std::string& path) {
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
    ASSERT_TRUE(rt::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
  }
  static bool Says(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
  }
};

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
  SaveDesign("现金流量表", "old grid");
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

// A delete that fails says why before "删除失败": the template table cut (named with the engine's
// reason), or the template taken off the list since the window listed it; the list stays.
TEST_F(ReportEditorTest, AFailedDeleteSaysTheTableOrTheTemplateAndWhy) {
  const std::string table = module.UnitTable("bbzt.edb");
  const struct {
    std::string name;  // the third listed
    std::function<void()> before;
    std::string said;  // how the box begins
  } cases[] = {
      {"利润表",
       [this] {
         ASSERT_EQ(tarvin::DeleteReportTemplate(module, "利润表"), tarvin::TemplateDeleteResult::kDeleted);
       },
       "报表“利润表”已不在报表列表中"},
      {"利润分配表", [&table] { Cut(table); }, "无法读取 " + tarvin::ShownFileName(table) + "（"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Open();
    w->SelectTemplate(3);
    ASSERT_EQ(w->ChosenTemplate(), c.name);
    const int listed = w->报表标题.RowCount();
    c.before();
    said.clear();
    Answer();
    Answer();
    w->RunTemplateCommand(2);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1].rfind(c.said, 0), 0u) << said[1];
    EXPECT_TRUE(said[1].ends_with("，删除失败")) << said[1];
    EXPECT_EQ(w->报表标题.RowCount(), listed);
  }
  EXPECT_TRUE(surprises.empty());
}

// A design that cannot be written (the disk refuses it) says the file and why before its word, and
// no file is left under its name.
TEST_F(ReportEditorTest, ADesignThatCannotBeSavedSaysTheFileAndWhy) {
  auto w = Open();
  const std::string path = rt::JoinPath(module.ProgramArea("lsk"), "设计.egd");
  rt::test::ExpectFileChoice(script, path);
  rt::test::ExpectMessageBoxClick(script, "确定");
  {
    const testing_support::FileSizeLimit full(64);
    w->SaveGridFile();
  }
  EXPECT_FALSE(rt::FileExists(path));
  ASSERT_FALSE(script.Seen().empty());
  const std::string said = script.Seen().back().text;
  EXPECT_TRUE(Says(said, "设计.egd（")) << said;
  EXPECT_TRUE(said.ends_with("），保存失败!")) << said;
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

// A totals row names the rows it adds by number: a row added among them, or one deleted, moves
// the numbers with the rows, so the statement still adds what it added.
TEST_F(ReportEditorTest, FormulasFollowTheRowsAndColumnsTheyName) {
  auto w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  rt::GridSetRowCount(grid, 5);
  rt::GridSetColumnCount(grid, 3);
  w->RenumberRows();
  for (int row = 1; row <= 3; ++row) rt::GridSetCellText(grid, row, 1, std::to_string(row * 10));
  rt::GridSetCellText(grid, 4, 1, "4|1*+*3* ");
  rt::GridSetCellText(grid, 1, 2, "3|1*4**1*+*1*2");  // column 2 doubles column 1
  const auto statement = [&] {
    tarvin::ReportCells cells(rt::GridRowCount(grid), std::vector<std::string>(rt::GridColumnCount(grid)));
    for (int r = 0; r < rt::GridRowCount(grid); ++r)
      for (int c = 0; c < rt::GridColumnCount(grid); ++c) cells[r][c] = rt::GridCellText(grid, r, c);
    tarvin::EvaluateReportCells(cells, [](std::string_view) { return std::string(); });
    return cells;
  };
  EXPECT_EQ(statement()[4][1], "60");

  // The formula dialog open on the total follows too: its 保存 keeps the moved rows.
  rt::GridMoveCursor(grid, 4, 1);
  w->RunButtonCommand(4);
  ASSERT_NE(w->Formula(), nullptr);
  rt::GridMoveCursor(grid, 1, 1);
  w->RunButtonCommand(6);  // 添加行 after row 1
  w->Formula()->SaveCellFormula();
  rt::GridSetCellText(grid, 2, 1, "5");
  EXPECT_EQ(rt::GridCellText(grid, 5, 1), "4|1*+*4* ");
  EXPECT_EQ(rt::GridCellText(grid, 1, 2), "3|1*5**1*+*1*2");
  EXPECT_EQ(statement()[5][1], "65");
  EXPECT_EQ(statement()[2][2], "10");

  rt::GridMoveCursor(grid, 3, 1);
  w->RunButtonCommand(8);  // 删除行: the row of 20
  EXPECT_EQ(rt::GridCellText(grid, 4, 1), "4|1*+*3* ");
  EXPECT_EQ(statement()[4][1], "45");

  rt::GridMoveCursor(grid, 1, 1);
  rt::test::ExpectMenuChoice(script, w->form.Menu(), "插入列");  // before column 1
  w->RunButtonCommand(3);
  EXPECT_EQ(rt::GridCellText(grid, 1, 3), "3|1*4**2*+*2*3");
  EXPECT_EQ(statement()[1][3], "20");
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

// The heading box belongs to the heading it was opened on: another template shown, or its column
// moved or deleted, leaves no box that writes its old text over another heading.
TEST_F(ReportEditorTest, TheHeadingBoxWritesOnlyTheHeadingItWasOpenedOn) {
  const auto design = [this](const std::string& name, const std::string& heading) {
    const rt::GridHandle g = rt::CreateGrid();
    rt::GridSetRowCount(g, 3);
    rt::GridSetColumnCount(g, 4);
    rt::GridSetCellText(g, 0, 2, heading);
    ASSERT_TRUE(rt::GridSaveFile(g, GridFile(name)));
    rt::DestroyGrid(g);
  };
  design("资产负债表", "年初数");
  design("利润表", "本月数");
  auto w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  struct Case {
    const char* what;
    std::function<void()> change;
    int column;  // where 本月数 stands afterwards
  };
  const std::vector<Case> cases = {
      {"another template", [&] { w->SelectTemplate(3); }, 2},
      {"a column inserted before it",
       [&] {
         rt::GridMoveCursor(grid, 1, 1);
         rt::test::ExpectMenuChoice(script, w->form.Menu(), "插入列");
         w->RunButtonCommand(3);
       },
       3},
      {"its column deleted",
       [&] {
         rt::GridMoveCursor(grid, 1, 2);
         w->RunButtonCommand(9);
       },
       -1},
  };
  for (const Case& c : cases) {
    w->SelectTemplate(c.column == 2 ? 1 : 3);
    w->BeginHeaderEdit(0, 2);
    c.change();
    w->表头框.SetText(w->表头框.Text() + "x");
    for (int column = 0; column < rt::GridColumnCount(grid); ++column)
      EXPECT_EQ(rt::GridCellText(grid, 0, column).find('x'), std::string::npos) << c.what << " " << column;
    if (c.column >= 0) EXPECT_EQ(rt::GridCellText(grid, 0, c.column), "本月数") << c.what;
  }
  // The row-number column has no heading to type: its cells are renumbered.
  w->BeginHeaderEdit(0, 0);
  w->表头框.SetText("序号");
  EXPECT_EQ(rt::GridCellText(grid, 0, 0), "0");
  EXPECT_TRUE(surprises.empty());
}

// A design this build cannot read is said when it is chosen, shows nothing of the design shown
// before, and 保存报表 leaves its file as it is; another template's design saves as before.
TEST_F(ReportEditorTest, ADesignThatDoesNotLoadIsSaidAndNeverSavedOver) {
  SaveDesign("资产负债表", "现金");
  SaveDesign("利润表", "营业收入");
  Cut(GridFile("利润表"));
  std::string damaged;
  ASSERT_TRUE(rt::ReadFileBytes(GridFile("利润表"), damaged));
  auto w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  w->SelectTemplate(1);
  ASSERT_EQ(rt::GridCellText(grid, 1, 1), "现金");
  Answer();
  w->SelectTemplate(3);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(Says(said[0], "grf\\利润表.egd")) << said[0];
  EXPECT_TRUE(Says(said[0], "报表没有载入")) << said[0];
  EXPECT_EQ(rt::GridRowCount(grid), 2);
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "") << "nothing of 资产负债表 shows under 利润表";
  rt::GridSetCellText(grid, 1, 1, "新写的");
  Answer();
  w->RunTemplateCommand(3);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_TRUE(Says(said[1], "不能保存")) << said[1];
  std::string after;
  ASSERT_TRUE(rt::ReadFileBytes(GridFile("利润表"), after));
  EXPECT_EQ(after, damaged);

  w->SelectTemplate(1);
  Answer();
  w->RunTemplateCommand(3);
  EXPECT_EQ(said.back(), "保存成功");
  EXPECT_TRUE(surprises.empty());
}

// A table file opened into the grid of a chosen template is never saved as that template's design:
// 保存报表 refuses, the design's file stays, and the template chosen again loads and saves as before.
TEST_F(ReportEditorTest, ATableFileShownInTheGridIsNeverSavedAsTheChosenDesign) {
  SaveDesign("资产负债表", "现金");
  std::string design;
  ASSERT_TRUE(rt::ReadFileBytes(GridFile("资产负债表"), design));
  const std::string path = rt::JoinPath(program.path(), "看.edb");
  ASSERT_TRUE(rt::CreateTable(path, {{"名称", rt::FieldType::Text, 10}}));
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.Append({"甲"}));
  }
  auto w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  w->SelectTemplate(1);
  ASSERT_EQ(rt::GridCellText(grid, 1, 1), "现金");
  rt::test::ExpectMenuChoice(script, w->form.Menu(), "打开数据库文件");
  rt::test::ExpectFileChoice(script, path);
  w->RunButtonCommand(1);
  ASSERT_EQ(rt::GridCellText(grid, 1, 0), "甲");
  Answer();
  w->RunTemplateCommand(3);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(Says(said[0], "不能保存")) << said[0];
  std::string after;
  ASSERT_TRUE(rt::ReadFileBytes(GridFile("资产负债表"), after));
  EXPECT_EQ(after, design);

  w->SelectTemplate(1);
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "现金");
  Answer();
  w->RunTemplateCommand(3);
  EXPECT_EQ(said.back(), "保存成功");
  EXPECT_TRUE(surprises.empty());
}

// bbzt.edb that cannot be read is said as the editor and the report centre open, naming the file;
// neither lists a template, and 创建 says why it adds none.
TEST_F(ReportEditorTest, ATemplateTableThatCannotBeReadIsSaidByBothWindowsAndByCreate) {
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(module));
  Cut(module.UnitTable("bbzt.edb"));
  Answer();
  auto editor = Open();
  EXPECT_EQ(editor->报表标题.RowCount(), 0);
  Answer();
  tarvin::ReportCentreWindow centre(accounting_ui, module);
  ASSERT_TRUE(centre.Create());
  EXPECT_EQ(centre.报表标题.RowCount(), 0);
  tarvin::NewTemplateDialog added(accounting_ui, module);
  ASSERT_TRUE(added.Create(editor->form.Handle(), [](const std::string&) {}));
  added.编辑框2.SetText("现金日报");
  Answer();
  added.CreateTemplate();
  ASSERT_EQ(said.size(), 3u);
  for (const std::string& text : said) EXPECT_TRUE(Says(text, "bbzt.edb")) << text;
  EXPECT_TRUE(Says(said[0], "报表列表不能列出")) << said[0];
  EXPECT_TRUE(Says(said[1], "报表列表不能列出")) << said[1];
  EXPECT_TRUE(Says(said[2], "报表没有创建")) << said[2];
  EXPECT_TRUE(surprises.empty());
}

// A label typed into the grid is fixed text, as the formula dialog stores it: "2|月末余额" is saved
// behind "1|", edited as typed, and the report centre shows it as typed instead of computing it.
TEST_F(ReportEditorTest, ALabelTypedIntoTheGridIsStoredAsFixedText) {
  {
    auto w = Open();
    w->SelectTemplate(1);
    const rt::HWND grid = w->会计设置表.Handle();
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 1, 1, "2|月末余额"));
    EXPECT_EQ(rt::GridCellText(grid, 1, 1), "1|2|月末余额");
    // Edited again and left as it was, it stays one label, not a label of a label.
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 1, 1, "2|月末余额"));
    EXPECT_EQ(rt::GridCellText(grid, 1, 1), "1|2|月末余额");
    Answer();
    w->RunTemplateCommand(3);
  }
  auto again = Open();
  again->SelectTemplate(1);
  EXPECT_EQ(rt::GridCellText(again->会计设置表.Grid(), 1, 1), "1|2|月末余额");
  tarvin::ReportCentreWindow centre(accounting_ui, module);
  ASSERT_TRUE(centre.Create());
  centre.PickTemplate(1);
  EXPECT_EQ(rt::GridCellText(centre.会计报表.Grid(), 1, 1), "2|月末余额");
  EXPECT_EQ(said, std::vector<std::string>{"保存成功"});
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
