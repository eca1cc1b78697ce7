// The setting windows' looks from their table: the card designer is opened as the roster opens it,
// and each of its buttons' looks on the live window is compared with its row. The other setting
// windows are plain run-time windows with no looks of their own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "personnel/card_layout.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "setting_windows_fixture.h"
#include "support/look_table.h"
#include "ui/core/module_routines.h"

namespace {

using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class SettingWindowsLookSweep : public personnel_test::SettingWindowsFixture {
 protected:
  SettingWindowsLookSweep() { EXPECT_TRUE(tarvin::WriteDefaultCardsIfMissing(context.personnel_folder)); }
};

// The designer's eleven buttons: black at the library's default alpha, their captions 12.
TEST_F(SettingWindowsLookSweep, EveryCardDesignerButtonLooksAsItsTableRowSays) {
  std::vector<LookRow> rows;
  for (const char* button : {"上插入行", "下插入行", "删除行", "前插入列", "后插入列", "删除列", "合并行列",
                             "分开合并", "保存", "预览", "窗口调整"}) {
    rows.push_back({Part::kButton, button, Look::kTextColour, tarvin::ui::ColorToArgb(0)});
    rows.push_back({Part::kButton, button, Look::kFontSize, 12});
  }
  tarvin::CardDesignerWindow window(personnel_ui, module);
  ASSERT_TRUE(window.Create(form.Handle()));
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.form.Handle(), rows));
}

}  // namespace
