#pragma once
// The payroll window over a program folder with the template's payroll tables and an empty pz.edb,
// the payroll instance started and the clock on 31 March 2025. Boxes are answered by the script
// and their texts noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart_writers.h"
#include "core/money.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "payroll/account_set_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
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

  // A set as 帐套设计's 保存帐套 stores it: a listed set chosen (a new one named in 新建), its
  // employees as the picker lists them with their 档案编号, its items added one by one, its accounts
  // as typed (blank: the defaults the save puts in). The designer and the window close after.
  struct SetDesign {
    std::string name;
    std::vector<std::string> employees, numbers, additions, deductions;
    std::string general, detail;
  };
  void SaveSet(const SetDesign& design) {
    PayrollWindow& window = Open();
    window.OpenAccountSets();
    AccountSetWindow* sets = window.AccountSets();
    ASSERT_NE(sets, nullptr);
    const int listed = sets->结构列表.FindItem(design.name);
    if (listed >= 0) {
      sets->结构列表.SetListIndex(listed);
    } else {
      rt::test::ExpectInputBox(script, design.name);
      sets->NewAccountSet();
    }
    for (rt::ListBox* list : {&sets->员工列表, &sets->编号列表, &sets->应发列表, &sets->应扣列表})
      list->Clear();
    for (const std::string& employee : design.employees) sets->员工列表.AddItem(employee);
    for (const std::string& number : design.numbers) sets->编号列表.AddItem(number);
    for (const bool addition : {true, false}) {
      for (const std::string& item : addition ? design.additions : design.deductions) {
        (addition ? sets->应发框 : sets->应扣框).SetText(item);
        sets->AddItem(addition);
      }
    }
    sets->组合框1.SetText(design.general);
    sets->组合框2.SetText(design.detail);
    Answer(ui::kAnswerConfirm);
    sets->SaveAccountSet();
    ASSERT_EQ(LastText(), "保存完成");
    texts.pop_back();
    module.ClosePayroll();
  }

  // The template's set with these employees ("!"-list), saved through 帐套设计 (SaveSet) with the
  // items the first run ships. 保存帐套 puts the default accounts 管理费用/工资 in, which a save of
  // the month then looks up in the unit's chart: the chart is made as the first run makes it.
  void SetEmployees(const std::string& names) {
    MakeFirstRunChart();
    SaveTemplateSet(names, {"基本工资", "奖金"}, {"扣款"});
  }
  // The template's set saved through 帐套设计 with these employees, items and accounts. The picker
  // lists the roster, so each name is a roster record first: the first record of that name the set
  // does not list yet, or one saved now (numbered 901 on).
  void SaveTemplateSet(const std::string& names, const std::vector<std::string>& additions,
                       const std::vector<std::string>& deductions, const std::string& general = {},
                       const std::string& detail = {}) {
    std::vector<std::string> employees = rt::Split(names, "!"), numbers;
    for (const std::string& name : employees) {
      numbers.push_back(RosterNumber(name, numbers));
      if (numbers.back().empty()) {
        numbers.back() = std::to_string(901 + RosterRecords());
        AddEmployee(name.c_str(), numbers.back().c_str(), "");
      }
    }
    SaveSet({"示例帐套", employees, numbers, additions, deductions, general, detail});
  }
  // The 档案编号 of the first roster record of `name` that `taken` does not hold; empty for none.
  std::string RosterNumber(const std::string& name, const std::vector<std::string>& taken) const {
    rt::TableFile roster;
    EXPECT_TRUE(roster.Open(rt::JoinPath(context.personnel_folder, "hmc.edb"), Password()));
    for (bool more = roster.First(); more; more = roster.Next()) {
      const std::string number = roster.ReadText("档案编号");
      if (roster.ReadText("姓名") == name && std::find(taken.begin(), taken.end(), number) == taken.end())
        return number;
    }
    return {};
  }
  int RosterRecords() const { return Records(rt::JoinPath(context.personnel_folder, "hmc.edb")); }
  // The unit's chart tables as the first run makes them (管理费用's details shipped in dlkm.edb),
  // and 管理费用 added through 一级科目编辑 as a multi-column account, once.
  void MakeFirstRunChart() {
    TableSchemaRegistry registry;
    RegisterAccountingTables(registry);
    std::string error;
    ASSERT_TRUE(MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    const AccountingModule books(context);
    std::vector<ChartAccountRow> accounts;
    ASSERT_TRUE(ReadGeneralAccounts(books, accounts));
    for (const ChartAccountRow& account : accounts)
      if (account.name == "管理费用") return;
    accounting_test::AddAccount(books, "管理费用", "真", kMultiColumnAccount, "glfy");
  }

  // A roster record, saved as the record editor's 保存 saves a card.
  void AddEmployee(const char* name, const char* number, const char* department) {
    tarvin::CardRecord card;
    card.values = {{"姓名", name}, {"档案编号", number}};
    card.department = department;
    std::string error;
    ASSERT_EQ(
        tarvin::SaveEmployeeAsNew(context, {rt::JoinPath(context.personnel_folder, "hmc.edb")}, card, error),
        tarvin::RecordOutcome::kDone)
        << error;
  }

  // A record of a roster kept before numbers were checked, which may share its 档案编号: no window
  // writes one now, so it is appended as such a roster holds it.
  void AddUncheckedEmployee(const char* name, const char* number) {
    rt::TableFile roster;
    ASSERT_TRUE(roster.Open(rt::JoinPath(context.personnel_folder, "hmc.edb"), Password()));
    ASSERT_TRUE(roster.AppendBlank());
    ASSERT_TRUE(roster.Write("档案编号", number) && roster.Write("姓名", name));
  }

  // A month saved as the window's 保存 saves it, with its voucher on the default accounts: 数据 rows
  // "&"-joined, 表头 names "&" items, 应发 and 应扣 the grid's totals, the net the voucher's amount.
  void AddMonth(const std::string& set, int year, int month, const std::string& data,
                const std::string& heading, const std::string& additions, const std::string& deductions,
                int split = 2) {
    PayrollMonthSave save;
    save.payroll_table = module.MonthsPath();
    save.voucher_table = module.VouchersPath();
    save.backup_folder = module.ScratchFolder();
    save.帐套 = set;
    save.年 = std::to_string(year);
    save.月 = std::to_string(month);
    save.数据 = data;
    save.表头 = heading;
    save.additions = split;
    save.应发 = additions.empty() ? 0 : std::stod(additions);
    save.应扣 = deductions.empty() ? 0 : std::stod(deductions);
    save.amount = Cents(save.应发 - save.应扣);
    save.operator_name = context.operator_name;
    save.today_day = rt::Today().Day();
    ASSERT_EQ(SavePayrollMonthRecord(save, Password()), PayrollSaveOutcome::kSaved);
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
