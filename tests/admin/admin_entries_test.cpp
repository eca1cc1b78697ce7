// A walk over the data-administration windows: every box and grid column a person types into
// declares the fields its text reaches, and takes no more than the narrowest of them holds. The
// accounting-unit windows are walked as the rights window opens them, modal over it.
#include <gtest/gtest.h>

#include <memory>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "admin/accounting_units_window.h"
#include "admin/backup_window.h"
#include "admin/data_cleanup_window.h"
#include "admin/help_download_window.h"
#include "admin/repair_window.h"
#include "admin/rights_window.h"
#include "admin/transfer_window.h"
#include "core/operator_table.h"
#include "goods/goods_tables.h"
#include "goods/windows/class_windows.h"
#include "personnel/personnel_tables.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/win/window.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_model.h"
#include "ui/core/window_host.h"
#include "units_fixture.h"

namespace admin_test {
namespace {

using tarvin::GroupTreeFields;

// The two units and their operators of UnitsTest, the group tree that shows their group, and the
// system instance handed to the module.
class AdminEntriesTest : public UnitsTest {
 protected:
  AdminEntriesTest() {
    admin.UseUi(system);
    tarvin::TableSchemaRegistry tree;
    tree.Register({"tzrb\\ztfl", GroupTreeFields(), {{"管理员", 0, 0, 1, 0, 1}}});
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(tree, folder.path(), tarvin::TablePassword(context).View(), &error))
        << error;
    // The books of the program folder itself, which 数据清理 lists outside mode 21.
    for (const std::string& file : rt::ListFiles(folder.File("ys\\hsk\\1001")))
      EXPECT_TRUE(rt::CopyFileReplace(folder.File("ys\\hsk\\1001\\" + file), folder.File("hsk\\" + file)));
    // The operator tables are made by first run itself, from these field lists; the group tree is
    // a copy of the data set's common parameter classes.
    registry.Register({"tzrb\\pswd", tarvin::OperatorTableFields(), {}});
    registry.Register({"tzrb\\ztfl", GroupTreeFields(), {}});
    registry.Register({"tzrb\\hsdw", tarvin::AccountingUnitFields(), {}});
    tarvin::RegisterAccountingTables(registry);
  }

  // The next modal window is walked under `caption` and closed.
  void ExpectWalkedWindow(const std::string& caption) {
    script.Expect(rt::ModalKind::kMessageLoop,
                  [this, caption](const rt::ModalLoop& loop) -> std::optional<int> {
                    walked.push_back(rt::GetWindowTextString(loop.window));
                    entry_walk::ExpectEntriesDeclared(loop.window, caption, registry);
                    return 0;
                  });
  }

  void WalkRightsWindows();
  void WalkDataTools();

  tarvin::TableSchemaRegistry registry;
  std::vector<std::string> walked;
};

TEST_F(AdminEntriesTest, TheRightsWindowAndTheUnitWindowsItOpensTakeNoMoreThanTheirFieldsHold) {
  WalkRightsWindows();
  EXPECT_EQ(walked, (std::vector<std::string>{"设置核算单位", "导入可核算单位"}));
}

TEST_F(AdminEntriesTest, TheDataToolsWindowsTakeNoMoreThanTheirFieldsHold) { WalkDataTools(); }

TEST_F(AdminEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles(
      {folder.path(), std::string(tarvin::TablePassword(context).View()), &registry}, [this] {
        WalkRightsWindows();
        WalkDataTools();
      });
}

TEST_F(AdminEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  write_refusal::SweepRefusedWrites({folder.path(), "管理"}, [this] {
    WalkRightsWindows();
    WalkDataTools();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(AdminEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{folder.path(), std::string(tarvin::TablePassword(context).View())};
  options.kept_by_no_save = {{"帮助下载", "the address 下载更新 fetches from, kept nowhere"},
                             {"数据备份与恢复", "the folder 备份 and 恢复 work on, kept nowhere"},
                             {"数据转移", "the files 开始导出 and 开始导入 work on, kept nowhere"}};
  // 设置核算单位's 保存 adds a unit, each once: every entry has a fresh one from 新建, given a code and
  // a name of its own, the entry's marker typed after what it holds.
  int units = 0;
  options.renew = {{"设置核算单位", [&units](rt::HWND form) {
                      for (const said_stored::Save& fresh : said_stored::SavesOf(form, "新建")) fresh.press();
                      const std::string n = std::to_string(2001 + units++);
                      rt::test::SetEntryText(rt::test::FindControl(form, "代码编辑框"), n);
                      rt::test::SetEntryText(rt::test::FindControl(form, "名称编辑框"), "新单位" + n);
                    }}};
  const std::vector<std::string> swept = said_stored::SweepWalk(options, [this] {
    WalkRightsWindows();
    WalkDataTools();
  });
  said_stored::ExpectFormsSwept(swept, {"设置核算单位"});
}

void AdminEntriesTest::WalkRightsWindows() {
  for (const int mode : {11, 21}) {
    SCOPED_TRACE(mode);
    tarvin::RightsWindow window(system, admin, mode);
    ASSERT_TRUE(window.Create());
    window.form.Show();
    ASSERT_EQ(window.CurrentGroup(), "管理员");
    entry_walk::ExpectEntriesDeclared(window.Handle(), "操作员权限设置", registry);
    window.OpenGroupEditor();
    ASSERT_NE(window.group_editor, nullptr);
    entry_walk::ExpectEntriesDeclared(window.group_editor->form.Handle(), "登录权限分组", registry);
    window.group_editor.reset();
    if (mode != 21) continue;
    const auto press = [&window](tarvin::ui::UiButton& button) {
      rt::test::Mouse(window.Handle(), rt::test::MouseAction::kClick, button.Left() + button.Width() / 2,
                      button.Top() + button.Height() / 2);
      rt::test::ProcessPendingEvents();
    };
    ExpectWalkedWindow("设置核算单位");
    press(window.核算单位设置);
    rt::GridMoveCursor(window.姓名表.Grid(), 1, 0);
    ExpectWalkedWindow("导入可核算单位");
    press(window.导入单位);
  }
}

void AdminEntriesTest::WalkDataTools() {
  // The module keeps these two open: each run of the walk opens its own.
  const entry_walk::AtEnd closed([this] {
    if (admin.OpenedBackupWindow() != nullptr) admin.OpenedBackupWindow()->form.Destroy();
    if (admin.OpenedTransferWindow() != nullptr) admin.OpenedTransferWindow()->form.Destroy();
  });
  admin.OpenBackupWindow();
  ASSERT_NE(admin.OpenedBackupWindow(), nullptr);
  entry_walk::ExpectEntriesDeclared(admin.OpenedBackupWindow()->form.Handle(), "数据备份与恢复", registry);

  admin.OpenTransferWindow();
  // Both pages' boxes are on the form whichever page shows.
  ASSERT_NE(admin.OpenedTransferWindow(), nullptr);
  entry_walk::ExpectEntriesDeclared(admin.OpenedTransferWindow()->form.Handle(), "数据转移", registry);

  tarvin::RepairWindow repair(system, admin);
  ASSERT_TRUE(repair.Create(0));
  entry_walk::ExpectEntriesDeclared(repair.Handle(), "数据修复", registry);

  tarvin::HelpDownloadWindow help(system, admin, "软件说明\\仓库说明\\2.htm");
  ASSERT_TRUE(help.Create());
  entry_walk::ExpectEntriesDeclared(help.Handle(), "帮助下载", registry);

  // Each mode shows its own pages of the cleanup window.
  for (const int mode : {11, 12, 21, 31}) {
    tarvin::DataCleanupWindow cleanup(system, admin, mode, "1001");
    ASSERT_TRUE(cleanup.Create());
    entry_walk::ExpectEntriesDeclared(cleanup.Handle(), "数据清理/" + std::to_string(mode), registry);
  }
}

// The system windows are white-themed whatever their skin: the theme is what a message box over
// them takes (10242), and what their captions and elements are drawn against. Their corners are
// square (corner radius 0), and their caption rows hold the close button alone, the accounting
// units' also the icon and the caption text.
TEST_F(AdminEntriesTest, EverySystemWindowIsWhiteThemedWithSquareCornersWhateverItsSkin) {
  std::vector<std::pair<std::string, rt::HWND>> windows;
  admin.OpenBackupWindow();
  ASSERT_NE(admin.OpenedBackupWindow(), nullptr);
  windows.emplace_back("backup", admin.OpenedBackupWindow()->form.Handle());
  admin.OpenTransferWindow();
  ASSERT_NE(admin.OpenedTransferWindow(), nullptr);
  windows.emplace_back("transfer", admin.OpenedTransferWindow()->form.Handle());
  tarvin::RepairWindow repair(system, admin);
  ASSERT_TRUE(repair.Create(0));
  windows.emplace_back("repair", repair.Handle());
  tarvin::HelpDownloadWindow help(system, admin, "软件说明\\仓库说明\\2.htm");
  ASSERT_TRUE(help.Create());
  windows.emplace_back("help download", help.Handle());
  tarvin::DataCleanupWindow cleanup(system, admin, 21, "1001");
  ASSERT_TRUE(cleanup.Create());
  windows.emplace_back("cleanup", cleanup.Handle());
  tarvin::RightsWindow rights(system, admin, 21);
  ASSERT_TRUE(rights.Create());
  windows.emplace_back("rights", rights.Handle());
  tarvin::AccountingUnitsWindow units(system, admin);
  ASSERT_TRUE(units.Create());
  windows.emplace_back("accounting units", units.Handle());
  for (const auto& [name, window] : windows) {
    SCOPED_TRACE(name);
    EXPECT_EQ(rt::SendMessageA(window, tarvin::ui::kMsgGetThemeColour, 0, 0), 0xFFFFFF);
    const auto* host = dynamic_cast<const tarvin::ui::WindowHost*>(
        tarvin::ui::WindowHostOf(system.Ui(), tarvin::ui::FindWindowIndex(system.Ui(), window)));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->background_mode, 0) << "square corners";
    const bool units_window = window == units.Handle();
    EXPECT_EQ(host->caption_button_bits,
              units_window
                  ? tarvin::ui::kFrameIcon | tarvin::ui::kFrameCaptionText | tarvin::ui::kFrameCloseButton
                  : tarvin::ui::kFrameCloseButton);
    EXPECT_EQ(host->caption_buttons.size(), 1u) << "the close button";
  }
}

}  // namespace
}  // namespace admin_test
