// The data tools' looks from their tables: each window is opened as the main panel opens it, and
// each element's look on the live window is compared with its row. The rights window's table is
// in its own test; the frames of every tool window are in the entries test. The repair, cleanup,
// help download, demo data and unit import windows give no looks of their own beyond their frames.
#include <gtest/gtest.h>

#include "admin/backup_window.h"
#include "admin/transfer_window.h"
#include "admin_fixture.h"
#include "runtime/grid/grid_types.h"
#include "runtime/win/testing/win_testing.h"
#include "support/look_table.h"

namespace {

using look_table::At;
using look_table::Cells;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

constexpr int kCentred = 2;  // a grid cell's alignment

class AdminLookSweep : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    system.Start();
    admin.UseUi(system);
  }
  static void Expect(rt::HWND window, const std::vector<LookRow>& rows) {
    look_table::ExpectNoDifferences(look_table::LookDifferences(window, rows));
  }
  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
};

// 数据备份: the two captions in the library's defaults (black at 230, the instance's font, near and
// centred down, no background); the heading row of the grid centred and bold, its last column tick
// boxes.
TEST_F(AdminLookSweep, TheBackupWindowLooksAsItsTableSays) {
  admin.OpenBackupWindow();
  ASSERT_NE(admin.OpenedBackupWindow(), nullptr);
  std::vector<LookRow> rows = {
      Cells("高级表格1", {0, 0, 0, 2}, Look::kFontStyle, rt::kGridBold),
      Cells("高级表格1", {0, 0, 0, 2}, Look::kAlignment, kCentred),
      {Part::kGridColumn, "高级表格1", Look::kColumnKind, rt::kGridColumnCheckBox, 2},
  };
  for (const char* caption : {"数据备份路径：", "数据恢复选项：："}) {
    rows.push_back({Part::kLabel, caption, Look::kTextColour, At(0x000000, 230)});
    rows.push_back({Part::kLabel, caption, Look::kGradientMode, -1});
    rows.push_back({Part::kLabel, caption, Look::kAlignment, 3});
    rows.push_back({Part::kLabel, caption, Look::kFontSize, -1});
  }
  Expect(admin.OpenedBackupWindow()->form.Handle(), rows);
}

// 数据转移: the heading white at 200, 16 bold, centred; the two location captions black at 200 in
// 11, only the current page's in full colour (the window opens on 数据导出).
TEST_F(AdminLookSweep, TheTransferWindowLooksAsItsTableSays) {
  admin.OpenTransferWindow();
  tarvin::TransferWindow* window = admin.OpenedTransferWindow();
  ASSERT_NE(window, nullptr);
  const auto rows = [](bool import_page) {
    std::vector<LookRow> rows = {
        {Part::kLabel, "数据转移", Look::kTextColour, At(0xFFFFFF, 200)},
        {Part::kLabel, "数据转移", Look::kFontSize, 16},
        {Part::kLabel, "数据转移", Look::kFontStyle, 1},
        {Part::kLabel, "数据转移", Look::kAlignment, 1},
        {Part::kLabel, "导入数据位置：", Look::kEnabled, import_page ? 1 : 0},
        {Part::kLabel, "导出数据位置：", Look::kEnabled, import_page ? 0 : 1},
    };
    for (const char* caption : {"导入数据位置：", "导出数据位置："}) {
      rows.push_back({Part::kLabel, caption, Look::kTextColour, At(0x000000, 200)});
      rows.push_back({Part::kLabel, caption, Look::kFontSize, 11});
    }
    return rows;
  };
  Expect(window->form.Handle(), rows(false));
  window->SwitchPage(tarvin::TransferWindow::kImportPage);
  {
    SCOPED_TRACE("数据导入");
    Expect(window->form.Handle(), rows(true));
  }
  window->SwitchPage(tarvin::TransferWindow::kExportPage);
  {
    SCOPED_TRACE("数据导出 again");
    Expect(window->form.Handle(), rows(false));
  }
}

// The system instance's box over a tool window: its text and button black at 210, its caption the
// close button alone, its theme the owner's white.
TEST_F(AdminLookSweep, TheSystemMessageBoxLooksAsItsTableSays) {
  admin.OpenTransferWindow();
  tarvin::TransferWindow* window = admin.OpenedTransferWindow();
  ASSERT_NE(window, nullptr);
  bool seen = false;
  script.Expect(rt::ModalKind::kMessageLoop, [&seen](const rt::ModalLoop& loop) -> std::optional<int> {
    seen = true;
    Expect(loop.window, {
                            {Part::kLabel, "尚未选择目录文件路径", Look::kTextColour, At(0, 210)},
                            {Part::kButton, "确认", Look::kTextColour, At(0, 210)},
                            {Part::kWindow, "提示：", Look::kCaptionButtons, 4},
                            {Part::kWindow, "提示：", Look::kThemeColour, 0xFFFFFF},
                        });
    return rt::kAnswerOk;
  });
  window->编辑框1.SetText("");
  window->ExportData();
  EXPECT_TRUE(seen);
}

}  // namespace
