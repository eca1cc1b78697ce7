// The payroll window on a program folder made by the real first run: the shipped set's month of
// this month is stored without employee rows.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/voucher_writers.h"
#include "admin/admin_fixture.h"
#include "payroll/account_set_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "personnel/employee_records.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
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

  // The payroll window on the shipped set with these employees: each saved on the roster by the
  // record editor, numbered 001 on, then picked into the set in 帐套设计 and 保存帐套 (its items as
  // shipped, the default accounts the first run's chart holds). The window is opened again after.
  PayrollWindow& OpenWithStaff(const std::vector<std::string>& names) {
    std::vector<std::string> numbers;
    for (const std::string& name : names) {
      CardRecord card;
      numbers.push_back("00" + std::to_string(numbers.size() + 1));
      card.values = {{"档案编号", numbers.back()}, {"姓名", name}};
      std::string error;
      EXPECT_EQ(SaveEmployeeAsNew(context, {rt::JoinPath(context.personnel_folder, "hmc.edb")}, card, error),
                RecordOutcome::kDone)
          << error;
    }
    payroll_ui.Start();
    module.SetUi(&payroll_ui);
    module.OpenPayroll();
    module.Window()->OpenAccountSets();
    AccountSetWindow& sets = *module.Window()->AccountSets();
    sets.结构列表.SetListIndex(sets.结构列表.FindItem("示例帐套"));
    sets.ShowAccountSet();
    for (std::size_t i = 0; i < names.size(); ++i) {
      sets.员工列表.AddItem(names[i]);
      sets.编号列表.AddItem(numbers[i]);
    }
    Answer(ui::kAnswerConfirm);
    sets.SaveAccountSet();
    EXPECT_EQ(LastText(), "保存完成");
    module.ClosePayroll();
    module.OpenPayroll();
    return *module.Window();
  }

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
  PayrollWindow& window = OpenWithStaff({"张三", "李四"});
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

// The month's wages (摘要 "发放本月工资(示例帐套)", 22 bytes) and a line whose 摘要 fills its 60
// bytes are both listed, whole, by the multi-column ledger of 管理费用 the first run made.
TEST_F(PayrollFirstMonthTest, TheManagementExpenseMultiColumnLedgerListsTheWagesAndAFullSummary) {
  MakeTemplates();
  std::string failed;
  ASSERT_TRUE(admin.FirstRunSetup(11, 1, &failed)) << failed;
  PayrollWindow& window = OpenWithStaff({"张三"});
  rt::GridSetCellText(window.Grid(), 2, 1, "3000");
  rt::GridMoveCursor(window.Grid(), 2, 1);
  window.RefreshPayrollTotals();
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  ASSERT_EQ(LastText(), "保持成功");
  module.ClosePayroll();

  AccountingModule accounting(context);
  const std::string full = rt::Repeat("房", 30);
  ASSERT_EQ(full.size(), VoucherTextWidth("摘要"));
  {
    // Voucher 90: 管理费用 split to 房租 in the allocation window, saved by the voucher window with its
    // other side on 实收资本.
    accounting_test::WindowVouchers vouchers(accounting, "实收资本", "假");
    vouchers.AllocatedLine({2025, 3, 90}, 31, "管理费用", 800, 0, "真", full, {{"房租", 800}});
  }
  ui::AccountingUi accounting_ui;
  accounting_ui.Start();
  MultiColumnLedgerWindow ledger(accounting_ui, accounting);
  ASSERT_TRUE(ledger.Create());
  int row = 0;
  for (int r = 1; r <= ledger.科目列表.RowCount() && row == 0; ++r)
    if (ledger.科目列表.CellText(r, 1) == "管理费用") row = r;
  ASSERT_GT(row, 0);
  ledger.SetBoxText(1, "2025");
  ledger.SetBoxText(2, "3");
  ledger.SetBoxText(3, "3");
  ledger.科目列表.CurrentRow(row);
  ledger.OpenMultiColumnLedger();
  std::vector<std::string> summaries;
  for (const MultiColumnLedgerRow& listed : ledger.Ledger().rows) summaries.push_back(listed[4]);
  EXPECT_EQ(summaries, (std::vector<std::string>{"发放本月工资(示例帐套)", full}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
