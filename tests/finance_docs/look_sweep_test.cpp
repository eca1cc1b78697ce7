// The finance window's looks from its table: the window is opened as 营业结算 opens it, and its
// own looks and those of the message box it shows are compared with their rows. The numbering
// check box and the skinned frame are drawn as the UI library draws them; the report templates'
// look is the report component's.
#include <gtest/gtest.h>

#include "finance_window_fixture.h"
#include "support/look_table.h"

namespace {

namespace fin_type = tarvin::fin_type;
using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class FinanceLookSweep : public finance_test::FinanceWindowFixture {
 protected:
  static void Expect(rt::HWND window, const std::vector<LookRow>& rows) {
    look_table::ExpectNoDifferences(look_table::LookDifferences(window, rows));
  }
};

// The window white-themed with the close button and button 64 on its caption; the document title
// and the type's caption labels with no background of their own, over the skin.
TEST_F(FinanceLookSweep, TheFinanceWindowLooksAsItsTableSays) {
  tarvin::FinanceDocWindow& window = Open();
  Expect(window.form.Handle(), {
                                   {Part::kWindow, "财务单据", Look::kThemeColour, 0xFFFFFF},
                                   {Part::kWindow, "财务单据", Look::kCaptionButtons, 4 + 64},
                                   {Part::kLabel, "财务管理单据", Look::kGradientMode, -1},
                                   {Part::kControl, "标签1", Look::kTransparent, 1},
                               });
}

// The finance instance's own box, shown when a save fails: its text and buttons black at 210, its
// caption the close button alone.
TEST_F(FinanceLookSweep, TheFinanceMessageBoxLooksAsItsTableSays) {
  tarvin::FinanceDocWindow& window = Open();
  ChooseType(window, fin_type::k日常报销);
  window.单位名称框.SetText("办公费");
  window.实际发生金额.SetText("40");
  window.单据编号框.SetText("TX1");
  AnswerBox();  // 数据备份失败, the standard box
  bool seen = false;
  script.Expect(rt::ModalKind::kMessageLoop, [&seen](const rt::ModalLoop& loop) -> std::optional<int> {
    seen = true;
    const std::vector<LookRow> rows = {
        {Part::kLabel, "保存失败", Look::kTextColour, At(0, 210)},
        {Part::kButton, "确认", Look::kTextColour, At(0, 210)},
        {Part::kWindow, "保存失败", Look::kCaptionButtons, 4},
    };
    Expect(loop.window, rows);
    return rt::kAnswerOk;
  });
  window.FinanceSaveDispatch(
      [](tarvin::FinanceSaveEvent event) { return event != tarvin::FinanceSaveEvent::kCopy; });
  EXPECT_TRUE(seen);
}

}  // namespace
