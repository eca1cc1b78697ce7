// The report windows' looks from their table: each window is opened as the accounting entry opens
// it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "accounting/reports/windows/editor_fixture.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "accounting/reports/windows/report_editor_window.h"
#include "support/look_table.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class ReportLookSweep : public reports_test::EditorFixture {};

TEST_F(ReportLookSweep, EveryElementLooksAsItsTableRowSays) {
  std::unique_ptr<tarvin::ReportCentreWindow> centre;
  std::unique_ptr<tarvin::ReportEditorWindow> editor;
  struct WindowLooks {
    const char* window;
    std::function<rt::HWND()> open;
    std::vector<LookRow> rows;
    std::vector<look_table::ColourSettingRow> colours = {};
  };
  const WindowLooks windows[] = {
      {"报表中心",
       [this, &centre] {
         centre = std::make_unique<tarvin::ReportCentreWindow>(accounting_ui, module);
         EXPECT_TRUE(centre->Create());
         return centre->form.Handle();
       },
       {{Part::kLabel, "Tarvin软件财务报告中心", Look::kTextColour, At(0xFFFFFF, 255)},
        {Part::kLabel, "Tarvin软件财务报告中心", Look::kFontSize, 22},
        look_table::FontName(Part::kLabel, "Tarvin软件财务报告中心", "黑体")}},
      // The editor's title white at 200; its template list white at 220 under a blue header.
      {"报表编辑",
       [this, &editor] {
         editor = Open();
         return editor->form.Handle();
       },
       {{Part::kLabel, "Tarvin软件财务报告设置中心", Look::kTextColour, At(0xFFFFFF, 200)},
        {Part::kLabel, "Tarvin软件财务报告设置中心", Look::kFontSize, 22},
        look_table::FontName(Part::kLabel, "Tarvin软件财务报告设置中心", "黑体"),
        {Part::kList, "1", Look::kTextColour, At(0xFFFFFF, 220)},
        {Part::kList, "1", Look::kHeaderColour, At(0xFF8800, 180)}},
       // The grid's 点燃 row: red 213, green 230, blue 250.
       {{"会计设置表", rt::GridColour::kHighlight, 0xFAE6D5}}},
      // 表格属性 shows the grid's colours, the 点燃 colour as the editor set it; both zebra
      // colours start white. Its other boxes and the other four dialogs give no looks.
      {"表格属性",
       [&editor] {
         editor->RunButtonCommand(5);
         return editor->表格属性窗口.form.Handle();
       },
       {},
       {{"点燃颜色选择器", std::nullopt, 0xFAE6D5},
        {"奇数斑马线颜色选择器", std::nullopt, 0xFFFFFF},
        {"偶数斑马线颜色选择器", std::nullopt, 0xFFFFFF}}},
  };
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    const rt::HWND handle = window.open();
    ASSERT_NE(handle, 0);
    look_table::ExpectNoDifferences(look_table::LookDifferences(handle, window.rows));
    look_table::ExpectNoDifferences(look_table::ColourSettingDifferences(handle, window.colours));
  }
}

}  // namespace
