// The payroll window on a program folder made by the real first run: the shipped set's month of
// this month is stored without employee rows.
#include <gtest/gtest.h>

#include "admin/admin_fixture.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "support/table_texts.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

using namespace tarvin;

class PayrollFirstMonthTest : public admin_test::AdminTest {
 protected:
  PayrollFirstMonthTest() { rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 31, 9, 0)); }
  ~PayrollFirstMonthTest() override {
    module.ClosePayroll();
    rt::SetClockForTest(std::nullopt);
  }
  std::string Password() { return std::string(TablePassword(context).View()); }
  std::string LastText() const { return texts.empty() ? std::string() : texts.back(); }

  // Answers the next box with the button of this answer.
  void Answer(int answer) {
    script.Expect(rt::ModalKind::kMessageLoop, [this, answer](const rt::ModalLoop&) -> std::optional<int> {
      ui::MessageBoxState& box = *payroll_ui.Ui().message_boxes.back();
      texts.push_back(box.label.SetText());
      for (const auto& button : box.buttons) {
        if (!button || !button->IsRegistered() || button->Tag() != std::to_string(answer)) continue;
        const rt::RectF r = button->GetRect();
        rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                        static_cast<int>(r.y + r.height / 2));
      }
      return std::nullopt;
    });
  }

  PayrollModule module{context};
  ui::PayrollUi payroll_ui;
  std::vector<std::string> surprises, texts;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

TEST_F(PayrollFirstMonthTest, TheShippedSetsStoredMonthWithoutEmployeesOpensWithTheSetsStaff) {
  MakeTemplates();
  std::string failed;
  ASSERT_TRUE(admin.FirstRunSetup(11, 1, &failed)) << failed;
  const std::string months = rt::JoinPath(context.payroll_folder, "gzjl.edb");
  // First run keeps its record: 示例帐套's month of today, without employee rows.
  testing_support::TableTexts stored = testing_support::ReadTableTexts(months, Password());
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1],
            (std::vector<std::string>{"示例帐套", "2025", "3", "", "&基本工资!奖金!扣款", "2", "0", "0"}));
  {
    rt::TableFile sets;
    ASSERT_TRUE(sets.Open(rt::JoinPath(context.payroll_folder, "gzzt.edb"), Password()));
    ASSERT_TRUE(sets.First() && sets.Write({{"姓名", "张三!李四"}, {"编号", "001!002"}}));
  }
  payroll_ui.Start();
  module.SetUi(&payroll_ui);
  module.OpenPayroll();
  PayrollWindow& window = *module.Window();
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  EXPECT_EQ(rt::GridCellText(grid, 2, 0), "张三");
  EXPECT_EQ(rt::GridCellText(grid, 3, 0), "李四");
  rt::GridSetCellText(grid, 2, 1, "3000");
  rt::GridMoveCursor(grid, 2, 1);
  window.RefreshPayrollTotals();
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  EXPECT_EQ(LastText(), "保持成功");
  // The stored month is updated, never doubled.
  stored = testing_support::ReadTableTexts(months, Password());
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1][3], "3000!!!3000&!!! &3000!0!0!3000");
  EXPECT_EQ(stored[1][4], "张三!李四&基本工资!奖金!扣款");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
