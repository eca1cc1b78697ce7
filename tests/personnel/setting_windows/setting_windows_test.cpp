// The roster's opener slots: each opens its window modally.
#include "personnel/setting_windows/setting_windows.h"

#include <gtest/gtest.h>

#include "personnel/card_layout.h"
#include "personnel/setting_windows/window_size_dialog.h"
#include "runtime/ini/ini.h"
#include "setting_windows_fixture.h"

namespace {

using Opener = std::function<void(rt::HWND)> tarvin::PersonnelOpeners::*;

class SettingWindowOpenersTest : public personnel_test::SettingWindowsFixture {};

// Drives the five slots through one loop, so a new opener needs only another row with its slot and
// a control of its window.
TEST_F(SettingWindowOpenersTest, EachSlotOpensItsWindowModally) {
  tarvin::WriteDefaultCardsIfMissing(context.personnel_folder);
  tarvin::RegisterPersonnelSettingWindows(module, personnel_ui);
  // Each row pairs a pointer to a slot with the name of a control that the opened window must
  // hold.
  const struct {
    Opener slot;
    const char* control;
  } cases[] = {
      {&tarvin::PersonnelOpeners::field_designer, "高级表格1"},
      {&tarvin::PersonnelOpeners::card_designer, "卡片表"},
      {&tarvin::PersonnelOpeners::departments, "部门树型框"},
      {&tarvin::PersonnelOpeners::option_lists, "树型框1"},
      {&tarvin::PersonnelOpeners::column_visibility, "选择列表框"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    bool found = false;
    // Set before the opener is called, since the opener runs its message loop inside that call.
    // The handler looks for the control while the window is still there, then posts the close that
    // ends the loop.
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
      found = rt::test::FindControl(loop.window, c.control) != 0;
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    (module.Openers().*c.slot)(form.Handle());
    // Reset to false for each row, so it fails when the handler never ran as well as when the
    // control is missing.
    EXPECT_TRUE(found);
    EXPECT_EQ(script.Pending(), 0);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SettingWindowOpenersTest, TheEditorsSizeSlotOpensTheSizeDialogOverItsWindowAndGrid) {
  tarvin::RegisterPersonnelSettingWindows(module, personnel_ui);
  // Written after the registration, so the dialog can show 90 only if the slot reads the settings
  // when it is called.
  rt::WriteIniItem(module.SettingsFile(), "花名册编辑", tarvin::kGridScaleKey, "90");
  rt::GridControl grid;
  ASSERT_TRUE(grid.Create(form.Handle(), "表格1", 16, 16, 300, 200));
  std::string scale;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    scale = rt::test::ControlText(rt::test::FindControl(loop.window, "比例框"));
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  module.Openers().window_size(form, grid, "花名册编辑");
  EXPECT_EQ(scale, "90") << "the editor's own section is read";
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
