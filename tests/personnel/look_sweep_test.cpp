// The personnel windows' looks from their table: each window is opened from the roster as a person
// opens it, and each element's look on the live window is compared with its row. The roster's own
// table is with the roster's tests; the card designer's with the setting windows'.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "personnel/birthday_window.h"
#include "personnel/record_editor.h"
#include "roster_window_fixture.h"
#include "support/look_table.h"
#include "ui/core/module_routines.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class PersonnelLookSweep : public personnel_test::RosterWindowFixture {};

TEST_F(PersonnelLookSweep, EveryElementLooksAsItsTableRowSays) {
  tarvin::RosterWindow& roster = OpenRoster();
  struct WindowLooks {
    const char* window;
    std::function<rt::HWND()> open;
    std::vector<LookRow> rows;
  };
  // The editor's eight tiles: white at alpha 200, their captions 14.
  std::vector<LookRow> editor_rows;
  for (const char* tile : {"新建", "修改", "删除", "打印", "保存", "上一个", "下一个", "窗口调整"}) {
    editor_rows.push_back({Part::kTile, tile, Look::kTextColour, At(0xFFFFFF, 200)});
    editor_rows.push_back({Part::kTile, tile, Look::kFontSize, 14});
  }
  // The reminder's one line white at the library's default alpha, after it has counted.
  const std::string today = "今天  " + rt::Today().ToDateText() + "  共0人";
  const WindowLooks windows[] = {
      {"花名册编辑",
       [&roster] {
         roster.RosterCommand(1);
         return roster.Editor() ? roster.Editor()->form.Handle() : 0;
       },
       editor_rows},
      {"生日唤醒",
       [&roster] {
         roster.OpenPersonnelSubWindow(5);
         return roster.Birthday() ? roster.Birthday()->form.Handle() : 0;
       },
       {{Part::kLabel, today, Look::kTextColour, tarvin::ui::ColorToArgb(0xFFFFFF)}}},
  };
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    const rt::HWND handle = window.open();
    ASSERT_NE(handle, 0);
    look_table::ExpectNoDifferences(look_table::LookDifferences(handle, window.rows));
  }
}

}  // namespace
