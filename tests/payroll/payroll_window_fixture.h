#pragma once
// The payroll window over a program folder with the template's payroll tables and an empty pz.edb,
// the payroll instance started and the clock on 31 March 2025. Boxes are answered by the script
// and their texts noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "personnel/personnel_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace payroll_test {

using namespace tarvin;

class PayrollWindowFixture : public ::testing::Test {
 protected:
  PayrollWindowFixture() {
    context.key_text = "test-key";
    context.key_list[kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    SetFolderValues(context, folder.path());
    context.operator_name = "管理员";
    TableSchemaRegistry registry;
    RegisterPayrollTables(registry);
    RegisterPersonnelTables(registry);
    std::string error;
    EXPECT_TRUE(MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    rt::CreateFolder(context.accounting_folder);
    EXPECT_TRUE(rt::CreateTable(module.VouchersPath(), VoucherLineFields()));
    rt::TableFile vouchers;
    EXPECT_TRUE(vouchers.Open(module.VouchersPath(), "") && vouchers.ChangePassword(Password()));
    rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 31, 9, 0));
    payroll_ui.Start();
    module.SetUi(&payroll_ui);
  }
  ~PayrollWindowFixture() override {
    module.ClosePayroll();
    rt::SetClockForTest(std::nullopt);
  }

  std::string Password() const { return std::string(TablePassword(context).View()); }

  PayrollWindow& Open() {
    module.OpenPayroll();
    PayrollWindow* window = module.Window();
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // Answers the next box with the button of this answer, or by closing it (Esc and the close box
  // both give 1).
  void Answer(int answer) {
    script.Expect(rt::ModalKind::kMessageLoop, [this, answer](const rt::ModalLoop&) -> std::optional<int> {
      ui::MessageBoxState& box = *payroll_ui.Ui().message_boxes.back();
      texts.push_back(box.label.SetText());
      const auto button = std::find_if(box.buttons.begin(), box.buttons.end(), [answer](const auto& b) {
        return b && b->IsRegistered() && b->Tag() == std::to_string(answer);
      });
      if (button == box.buttons.end()) {
        rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
      } else {
        const rt::RectF r = (*button)->GetRect();
        rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                        static_cast<int>(r.y + r.height / 2));
      }
      return std::nullopt;
    });
  }

  // The template's set gets these employees ("!"-list).
  void SetEmployees(const std::string& names) {
    rt::TableFile sets;
    ASSERT_TRUE(sets.Open(module.AccountSetsPath(), Password()));
    ASSERT_TRUE(sets.First() && sets.Write("姓名", names));
  }

  // A roster record.
  void AddEmployee(const char* name, const char* number, const char* department) {
    rt::TableFile roster;
    ASSERT_TRUE(roster.Open(rt::JoinPath(context.personnel_folder, "hmc.edb"), Password()));
    ASSERT_TRUE(roster.AppendBlank());
    ASSERT_TRUE(roster.Write({{"姓名", name}, {"档案编号", number}, {"部门", department}}));
  }

  // A saved month as the save writes it: 数据 rows "&"-joined, 表头 names "&" items.
  void AddMonth(const std::string& set, int year, int month, const std::string& data,
                const std::string& heading, const std::string& additions, const std::string& deductions,
                int split = 2) {
    rt::TableFile months;
    ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
    ASSERT_TRUE(months.Append({set, std::to_string(year), std::to_string(month), data, heading,
                               std::to_string(split), additions, deductions}));
  }

  // 保存 answered 确认 at the question and at the box that follows.
  void SaveConfirmed(PayrollWindow& window) {
    Answer(ui::kAnswerConfirm);
    Answer(ui::kAnswerConfirm);
    window.RunPayrollCommand(5);
  }

  // What the last box said; empty when none showed.
  std::string LastText() const { return texts.empty() ? std::string() : texts.back(); }

  int Records(const std::string& path) const {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password()));
    return table.RecordCount();
  }

  testing_support::TempProgramFolder folder;
  SharedContext context;
  PayrollModule module{context};
  ui::PayrollUi payroll_ui;
  std::vector<std::string> surprises, texts;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

}  // namespace payroll_test
