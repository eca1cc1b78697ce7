// A walk over the statement windows: the report centre, the report editor with its dialogs and
// the cell formula dialog in each of its kinds. Every box and grid column a person types into
// declares the fields its text reaches, or why it reaches none: statement cells and the parts of
// their formulas go whole into the template's grid file and its memo, which have no width.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "accounting/chart/accounting_tables.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/windows/editor_fixture.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

using tarvin::ReportEditorWindow;

class ReportEntriesTest : public reports_test::EditorFixture {
 protected:
  ReportEntriesTest() {
    tarvin::RegisterAccountingTables(registry);
    registry.Register({std::string(tarvin::kReportTemplateTable), tarvin::ReportTemplateFields(), {}});
  }
  void Walk(rt::HWND form, const std::string& name) {
    entry_walk::ExpectEntriesDeclared(form, name, registry);
  }
  // 资产负债表 designed: a statement brings its own columns into the computed grid.
  void SaveDesign() {
    const rt::GridHandle design = rt::CreateGrid();
    rt::GridSetColumnCount(design, 5);
    rt::GridSetRowCount(design, 3);
    rt::GridSetCellText(design, 0, 4, "年初数");
    rt::GridSetCellText(design, 1, 1, "现金");
    rt::GridSetCellText(design, 1, 2, "2|现金**+*本年累计*借方*1");
    ASSERT_TRUE(rt::GridSaveFile(design, GridFile("资产负债表")));
    rt::DestroyGrid(design);
  }
  void WalkCentre();
  void WalkEditor();
  void WalkFormulaDialog();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(ReportEntriesTest, EveryBoxOfTheReportCentreTakesNoMoreThanItsFieldHolds) {
  SaveDesign();
  WalkCentre();
}

TEST_F(ReportEntriesTest, TheWalkFindsTheSkinnedBoxesDrawnOnAForm) {
  auto centre = std::make_unique<tarvin::ReportCentreWindow>(accounting_ui, module);
  ASSERT_TRUE(centre->Create());
  const rt::HWND form = centre->form.Handle();
  const struct {
    std::int32_t mode;
    int declaration;  // 0 none, 1 a field, 2 fieldless
    const char* fault;
  } cases[] = {
      {tarvin::ui::kEditNormal, 0, "no declaration"},
      {tarvin::ui::kEditPassword, 0, "no declaration"},
      {tarvin::ui::kEditReadOnly, 0, ""},  // shows what the window computes
      {tarvin::ui::kEditNormal, 1, ""},
      {tarvin::ui::kEditNormal, 2, ""},
  };
  for (const auto& c : cases) {
    tarvin::ui::UiEditBox box(accounting_ui.Ui());
    box.Create(form, "", 300, 10, 60, 20, {.input_mode = c.mode});
    if (c.declaration == 1)
      tarvin::LimitToFields(box, {{tarvin::kReportTemplateTable, tarvin::ReportTemplateFields(), "名称"}});
    if (c.declaration == 2) tarvin::MarkFieldless(box, tarvin::kSearchBox);
    const auto faults = entry_walk::SkinnedEntryFaults(form, "报表中心", registry);
    if (*c.fault == '\0') {
      EXPECT_TRUE(faults.empty()) << c.mode << " " << c.declaration;
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.mode;
      EXPECT_EQ(faults.begin()->second, c.fault);
    }
    box.Remove();
  }
}

TEST_F(ReportEntriesTest, EveryBoxOfTheEditorAndItsDialogsTakesNoMoreThanItsFieldHolds) {
  WalkEditor();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportEntriesTest, EveryKindOfTheFormulaDialogTakesNoMoreThanItsFieldHolds) { WalkFormulaDialog(); }

TEST_F(ReportEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  SaveDesign();
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(module));
  Journal(2024, 3, "现金", 100, 0);
  damage_sweep::SweepDamagedFiles(
      {program.path(), std::string(tarvin::TablePassword(context).View()), &registry}, [this] {
        WalkCentre();
        WalkEditor();
        WalkFormulaDialog();
      });
}

TEST_F(ReportEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  SaveDesign();
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(module));
  Journal(2024, 3, "现金", 100, 0);
  write_refusal::SweepRefusedWrites({program.path(), "报表"}, [this] {
    WalkCentre();
    WalkEditor();
    WalkFormulaDialog();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(ReportEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  SaveDesign();
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(module));
  Journal(2024, 3, "现金", 100, 0);
  said_stored::WalkOptions options{program.path(), std::string(tarvin::TablePassword(context).View())};
  options.kept_by_no_save = {
      {"单元格公式", "its 保存 writes the formula into the report's cell, which the editor's 保存 stores"},
      {"表格属性", "确定 hands the sizes to the report editor, whose 保存 stores the design"},
      {"打印设置", "确定 hands the settings to the report editor, whose 保存 stores the design"},
      {"单元格颜色", "确定 hands the colours to the report editor, whose 保存 stores the design"}};
  options.kept_by_no_save.emplace(
      "报表中心",
      "a computed statement's cells are printed as shown and stored nowhere; the period boxes "
      "choose what is computed");
  // A statement cell is kept whole with its design: the template's grid file and its 数据 memo.
  options.kept_in = {{"报表设置", "grf\\资产负债表.egd", "the design's grid file"},
                     {"报表设置", "hsk\\bbzt.edb", "the design kept in the template's 数据"}};
  options.saves = {{"新建报表", "创建"}};
  const std::vector<std::string> swept = said_stored::SweepWalk(options, [this] {
    WalkCentre();
    WalkEditor();
    WalkFormulaDialog();
  });
  // The editor's 保存报表 is an icon tile; 新建报表's 创建 stores the name it is given.
  said_stored::ExpectFormsSwept(swept, {"报表设置", "新建报表"});
}

void ReportEntriesTest::WalkCentre() {
  auto centre = std::make_unique<tarvin::ReportCentreWindow>(accounting_ui, module);
  ASSERT_TRUE(centre->Create());
  Walk(centre->form.Handle(), "报表中心");
  centre->PickTemplate(1);
  ASSERT_EQ(rt::GridColumnCount(centre->会计报表.Grid()), 5);
  Walk(centre->form.Handle(), "报表中心 (a statement computed)");
}

void ReportEntriesTest::WalkEditor() {
  const std::unique_ptr<ReportEditorWindow> w = Open();
  Walk(w->form.Handle(), "报表设置");
  w->SelectTemplate(1);
  Walk(w->form.Handle(), "报表设置 (资产负债表)");
  // Columns the editor adds are statement cells too.
  const rt::GridHandle grid = w->会计设置表.Grid();
  rt::GridMoveCursor(grid, 1, 1);
  w->RunButtonCommand(7);
  w->表格属性窗口.Open();
  w->表格属性窗口.表格列数编辑框.SetText("6");
  w->表格属性窗口.Apply();
  ASSERT_EQ(rt::GridColumnCount(grid), 7);
  Walk(w->form.Handle(), "报表设置 (more columns)");

  Walk(w->表格属性窗口.form.Handle(), "表格属性");
  Walk(w->打印设置窗口.form.Handle(), "打印设置");
  Walk(w->单元格颜色窗口.form.Handle(), "单元格颜色");
  script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
    Walk(loop.window, "选择");
    rt::test::Click(rt::test::FindControl(loop.window, "取消按钮"));
    return std::nullopt;
  });
  ASSERT_TRUE(w->form.Menu().Choose("选择"));
  // The input boxes the menu asks a currency prefix and a number of decimals in.
  entry_walk::ExpectWalkedInputBox(script, "货币前缀设置", registry);
  ASSERT_TRUE(w->form.Menu().Choose("自定义"));
  entry_walk::ExpectWalkedInputBox(script, "小数位数", registry);
  ASSERT_TRUE(w->form.Menu().Choose("置单元格小数位数"));
  EXPECT_EQ(script.Pending(), 0);
  tarvin::NewTemplateDialog added(accounting_ui, module);
  ASSERT_TRUE(added.Create(w->form.Handle(), [](const std::string&) {}));
  Walk(added.form.Handle(), "新建报表");
}

void ReportEntriesTest::WalkFormulaDialog() {
  const std::unique_ptr<ReportEditorWindow> w = Open();
  const rt::GridHandle grid = w->会计设置表.Grid();
  rt::GridSetRowCount(grid, 6);
  rt::GridSetColumnCount(grid, 4);
  w->RenumberRows();
  // A saved account formula: loading it reshapes its panel grid.
  rt::GridSetCellText(grid, 2, 2, "2|银行存款**+*本月合计*借方*1");
  rt::GridMoveCursor(grid, 2, 2);
  w->RunButtonCommand(4);
  ASSERT_NE(w->Formula(), nullptr);
  tarvin::FormulaDialog& d = *w->Formula();
  for (int kind = 1; kind <= 4; ++kind) {
    d.报表属性框.SetListIndex(kind - 1);
    d.ShowFormulaPanel();
    Walk(d.form.Handle(), "单元格公式 (kind " + std::to_string(kind) + ")");
  }
}

}  // namespace
