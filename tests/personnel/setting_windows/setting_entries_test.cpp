// A walk over the personnel setting windows: every box and grid column a person types into declares
// the fields its text reaches or why it reaches none (names of fields, figures, card layout).
#include <gtest/gtest.h>

#include "core/table_schema.h"
#include "personnel/card_layout.h"
#include "personnel/personnel_tables.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "personnel/setting_windows/department_window.h"
#include "personnel/setting_windows/field_designer_window.h"
#include "personnel/setting_windows/option_list_window.h"
#include "personnel/setting_windows/roster_column_visibility_window.h"
#include "personnel/setting_windows/window_size_dialog.h"
#include "setting_windows_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

class SettingEntriesTest : public personnel_test::SettingWindowsFixture {
 protected:
  SettingEntriesTest() {
    tarvin::RegisterPersonnelTables(registry);
    EXPECT_TRUE(tarvin::WriteDefaultCardsIfMissing(context.personnel_folder));
  }

  // Opens a window class over the roster's form and walks it.
  template <typename Window>
  void Walk(const std::string& caption) {
    Window window(personnel_ui, module);
    ASSERT_TRUE(window.Create(form.Handle()));
    window.form.Show();
    rt::test::ProcessPendingEvents();
    entry_walk::ExpectEntriesDeclared(window.form.Handle(), caption, registry);
  }

  void WalkSettingWindows();
  void WalkCardDesigner();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(SettingEntriesTest, EveryBoxOfEverySettingWindowTakesNoMoreThanItsFieldHolds) {
  WalkSettingWindows();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SettingEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] {
    WalkSettingWindows();
    WalkCardDesigner();
  });
}

TEST_F(SettingEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  write_refusal::SweepRefusedWrites({folder.path(), "人事设置"}, [this] {
    WalkSettingWindows();
    WalkCardDesigner();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(SettingEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{folder.path(), Password()};
  // A field's name and length are kept in the roster's scheme, in the personnel settings, and its
  // name as the card's label; the card's cells in its design and the design's reference copy.
  options.kept_in = {{"人事栏目设计/", "rsk\\zovo.ini", "the roster's field scheme"},
                     {"人事栏目设计/", "rsk\\drk.grd", "the card's labels"},
                     {"人事栏目设计/", "rsk\\czy.grd", "the card's labels, in the reference copy"},
                     {"人事登记卡设计/", "rsk\\drk.grd", "the card design"},
                     {"人事登记卡设计/", "rsk\\czy.grd", "the card design's reference copy"}};
  options.handed_on_by = {{"人事栏目设计/编辑框2", "添加"}};
  said_stored::SweepWalk(options, [this] {
    WalkSettingWindows();
    WalkCardDesigner();
  });
}

void SettingEntriesTest::WalkSettingWindows() {
  Walk<tarvin::FieldDesignerWindow>("人事栏目设计");
  Walk<tarvin::DepartmentWindow>("部门设置(DepartmentWindow)");
  Walk<tarvin::OptionListWindow>("选填内容设置(OptionListWindow)");
  Walk<tarvin::RosterColumnVisibilityWindow>("表格列显示与否设置");
}

// A department's name typed in the rename box takes the width and the separator of 标题.
TEST_F(SettingEntriesTest, TheRenameBoxOfTheDepartmentsTakesTheTitlesField) {
  tarvin::DepartmentWindow window(personnel_ui, module);
  ASSERT_TRUE(window.Create(form.Handle()));
  window.form.Show();
  rt::test::ProcessPendingEvents();
  window.部门树型框.AddItem(-1, "销售部");
  window.部门树型框.SetSelection(0);
  entry_walk::ExpectWalkedInputBox(script, "修改部门名称", registry);
  window.RenameDepartment();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SettingEntriesTest, TheCardDesignerDeclaresColumnsItInsertsAndItsSizeDialogsBoxes) {
  WalkCardDesigner();
  EXPECT_TRUE(surprises.empty());
}

void SettingEntriesTest::WalkCardDesigner() {
  tarvin::CardDesignerWindow designer(personnel_ui, module);
  ASSERT_TRUE(designer.Create(form.Handle()));
  designer.form.Show();
  rt::test::ProcessPendingEvents();
  entry_walk::ExpectEntriesDeclared(designer.form.Handle(), "人事登记卡设计", registry);
  // A column put in before the first and one after the last: each takes typing at once.
  const int columns = rt::GridColumnCount(designer.Card());
  rt::GridMoveCursor(designer.Card(), 1, 0);
  designer.RunDesignerCommand(4);
  rt::GridMoveCursor(designer.Card(), 1, columns);
  designer.RunDesignerCommand(5);
  ASSERT_EQ(rt::GridColumnCount(designer.Card()), columns + 2);
  entry_walk::ExpectEntriesDeclared(designer.form.Handle(), "人事登记卡设计/插入列", registry);

  tarvin::WindowSizeDialog dialog(personnel_ui, module, designer.form, designer.卡片表,
                                  tarvin::CardDesignerWindow::kCaption);
  ASSERT_TRUE(dialog.Create());
  dialog.form.Show();
  entry_walk::ExpectEntriesDeclared(dialog.form.Handle(), "窗口显示调整", registry);
}

}  // namespace
