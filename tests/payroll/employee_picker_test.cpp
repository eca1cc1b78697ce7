// The modal employee picker of 编辑: starting from the caller's lists, adding by record number,
// removing, and writing back only on 确定.
#include "payroll/employee_picker.h"

#include <gtest/gtest.h>

#include "payroll/account_set_window.h"
#include "payroll/employee_adder.h"
#include "payroll/payroll_grid.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll_window_fixture.h"
#include "runtime/controls/testing/controls_testing.h"

namespace {

using namespace tarvin;

std::vector<std::string> Items(const rt::ItemControl& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
  return items;
}

class EmployeePickerTest : public payroll_test::PayrollWindowFixture {
 protected:
  // The next picker is worked by `steps` on its form, then closed with 确定 or its close box.
  void ExpectPicker(std::function<void(rt::HWND)> steps, bool confirm) {
    script.Expect(rt::ModalKind::kMessageLoop,
                  [steps, confirm](const rt::ModalLoop& loop) -> std::optional<int> {
                    EXPECT_EQ(loop.title, "职工筛选器");
                    steps(loop.window);
                    if (confirm)
                      rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));
                    else
                      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
                    return std::nullopt;
                  });
  }
};

// The statistics list hands the picker each listed employee's number: a ticked employee already
// listed is not listed twice, and after 确定 every item keeps its number, so a rename in 花名册编辑
// reaches it (a list whose numbers the picker dropped would sum her months under her old name).
TEST_F(EmployeePickerTest,
       StatisticsListKeepsItsNumbersThroughThePickerSoNoOneIsListedTwiceAndRenamesFollow) {
  AddEmployee("张三", "001", "门店");
  AddEmployee("李四", "002", "门店");
  RegisterPersonnelKeyHolders(context.key_holders);
  RegisterPayrollKeyHolders(context.key_holders);
  PayrollWindow& window = Open();
  window.OpenStatistics();
  PayrollStatisticsWindow& stats = *window.Statistics();
  ASSERT_EQ(Items(stats.职工表), (std::vector<std::string>{"张三", "李四"}));
  ExpectPicker(
      [](rt::HWND picker) {
        rt::test::TickItem(rt::test::FindControl(picker, "所有名框"), 0);
        const rt::HWND add = rt::test::FindControl(picker, "按钮2");
        rt::test::Click(add);
        rt::test::Click(add);
      },
      true);
  rt::test::Click(rt::test::FindControl(stats.form.Handle(), "按钮4"));
  EXPECT_EQ(Items(stats.职工表), (std::vector<std::string>{"张三", "李四"}));
  EXPECT_EQ(Items(stats.编号表), (std::vector<std::string>{"001", "002"}));
  std::string error;
  ASSERT_EQ(SaveEmployeeChanges(context, {rt::JoinPath(context.personnel_folder, "hmc.edb")}, "001",
                                {{{"档案编号", "001"}, {"姓名", "张三丰"}}, {}, {}}, error),
            RecordOutcome::kDone)
      << error;
  stats.职工表.SetListIndex(0);
  Answer(ui::kAnswerConfirm);  // no set chosen
  stats.EmployeeMonthTotals();
  EXPECT_EQ(Items(stats.职工表), (std::vector<std::string>{"张三丰", "李四"}));
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EmployeePickerTest, TheCloseBoxKeepsTheSetsListsAnd确定WritesBoth) {
  AddEmployee("张三", "001", "门店");
  AddEmployee("李四", "002", "门店");
  PayrollWindow& window = Open();
  window.OpenAccountSets();
  AccountSetWindow& sets = *window.AccountSets();
  // No set chosen: nothing opens.
  Answer(ui::kAnswerConfirm);
  sets.EditSetEmployees();
  ASSERT_EQ(texts, (std::vector<std::string>{"请选择一个帐套"}));
  sets.结构列表.SetListIndex(0);
  const auto tick_all_and_add = [](rt::HWND picker) {
    rt::test::Click(rt::test::FindControl(picker, "选择框1"));
    rt::test::Click(rt::test::FindControl(picker, "按钮2"));
  };
  ExpectPicker(tick_all_and_add, false);
  sets.EditSetEmployees();
  EXPECT_TRUE(Items(sets.员工列表).empty());
  ExpectPicker(
      [&](rt::HWND picker) {
        tick_all_and_add(picker);
        // 减除 on the last one removes its name and its number.
        rt::test::ChooseListItem(rt::test::FindControl(picker, "已选名框"), 1);
        rt::test::Click(rt::test::FindControl(picker, "按钮3"));
      },
      true);
  sets.EditSetEmployees();
  EXPECT_EQ(Items(sets.员工列表), (std::vector<std::string>{"张三"}));
  EXPECT_EQ(Items(sets.编号列表), (std::vector<std::string>{"001"}));
  EXPECT_EQ(sets.状态条1.PartText(7), "1");
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

using namespace tarvin;

// A roster kept from before numbers were checked holds 张三 and 李四 under one 档案编号, 001. Every
// payroll reference to 李四 (the set's list, the statistics' list, a row 添加行 put in) reaches her
// own record, never the first of her number; one her number no longer finds alone is refused or
// dropped, never handed to her twin.
class TwinNumberTest : public EmployeePickerTest {
 protected:
  TwinNumberTest() {
    AddEmployee("张三", "001", "门店");
    AddUncheckedEmployee("李四", "001");
    RegisterPersonnelKeyHolders(context.key_holders);
    RegisterPayrollKeyHolders(context.key_holders);
  }
  // 花名册编辑's 修改 of the record at `record` (the row the roster shows), or its 删除.
  void Rename(int record, const char* name) {
    std::string error;
    ASSERT_EQ(SaveEmployeeChanges(context, {rt::JoinPath(context.personnel_folder, "hmc.edb")}, "001",
                                  {{{"档案编号", "001"}, {"姓名", name}}, {}, {}}, error, nullptr, {record}),
              RecordOutcome::kDone)
        << error;
  }
  void Delete(int record) {
    std::string error;
    ASSERT_EQ(
        DeleteEmployee(context, {rt::JoinPath(context.personnel_folder, "hmc.edb")}, "001", error, {record}),
        RecordOutcome::kDone)
        << error;
  }
  std::string StoredNames() {
    rt::TableFile sets;
    EXPECT_TRUE(sets.Open(module.AccountSetsPath(), Password()) && sets.First());
    return sets.ReadText("姓名");
  }
  // Ticks the roster's record at `index` (the picker lists the roster in record order) and adds.
  static void TickAndAdd(rt::HWND picker, int index) {
    rt::test::TickItem(rt::test::FindControl(picker, "所有名框"), index);
    rt::test::Click(rt::test::FindControl(picker, "按钮2"));
  }
};

TEST_F(TwinNumberTest, TheSetDesignerChoosesAndSavesEachTwinAndRefusesOneItCannotTellApart) {
  MakeFirstRunChart();
  PayrollWindow& window = Open();
  window.OpenAccountSets();
  AccountSetWindow& sets = *window.AccountSets();
  sets.结构列表.SetListIndex(0);
  ExpectPicker(
      [](rt::HWND picker) {
        TickAndAdd(picker, 0);
        TickAndAdd(picker, 1);
      },
      true);
  sets.EditSetEmployees();
  ASSERT_EQ(Items(sets.员工列表), (std::vector<std::string>{"张三", "李四"})) << "her number was taken";
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  ASSERT_EQ(LastText(), "保存完成");
  EXPECT_EQ(StoredNames(), "张三!李四");
  EXPECT_EQ(Items(sets.员工列表), (std::vector<std::string>{"张三", "李四"}));

  // 李四 renamed while the designer holds her: her number finds 张三 and 李思, neither by the name
  // listed, so 保存帐套 refuses and names the way: take her out and choose her again.
  Rename(2, "李思");
  EXPECT_EQ(StoredNames(), "张三!李思") << "the registry renames the stored set";
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  EXPECT_EQ(LastText(),
            SharedNumberRefusal("001", "李四") + "\n请按“编辑”在职工筛选器中减除该职工，再选入其本人");
  EXPECT_EQ(StoredNames(), "张三!李思");
  ExpectPicker(
      [](rt::HWND picker) {
        rt::test::ChooseListItem(rt::test::FindControl(picker, "已选名框"), 1);
        rt::test::Click(rt::test::FindControl(picker, "按钮3"));
        TickAndAdd(picker, 1);
      },
      true);
  sets.EditSetEmployees();
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  EXPECT_EQ(LastText(), "保存完成");
  EXPECT_EQ(StoredNames(), "张三!李思");
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(TwinNumberTest, StatisticsAndAddedRowsKeepEachTwinUnderHerOwnName) {
  SetEmployees("王五");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  window.OpenStatistics();
  PayrollStatisticsWindow& stats = *window.Statistics();
  ASSERT_EQ(Items(stats.职工表), (std::vector<std::string>{"张三", "李四", "王五"}));
  stats.帐套框.SetListIndex(0);
  stats.职工表.SetListIndex(1);
  Answer(ui::kAnswerConfirm);  // no month of hers is saved yet
  stats.EmployeeMonthTotals();
  EXPECT_EQ(Items(stats.职工表), (std::vector<std::string>{"张三", "李四", "王五"}));
  EXPECT_EQ(stats.职工表.ListIndex(), 1);

  window.RunPayrollCommand(6);
  PayrollEmployeeAdder& adder = *window.Adder();
  adder.所有名框.SetListIndex(adder.所有名框.FindItem("李四"));
  adder.按钮1.Click();
  ASSERT_EQ(PayrollNames(grid), (std::vector<std::string>{"王五", "李四"}));
  // Her twin renamed: 李四's row and list item keep her own name. 张三's item, whose number finds
  // two records and neither by her name, is dropped (编辑 takes 张三丰 in again).
  Rename(1, "张三丰");
  window.RunPayrollCommand(4);
  EXPECT_EQ(PayrollNames(grid), (std::vector<std::string>{"王五", "李四"}));
  Answer(ui::kAnswerConfirm);
  stats.EmployeeMonthTotals();
  EXPECT_EQ(Items(stats.职工表), (std::vector<std::string>{"李四", "王五"}));
  EXPECT_EQ(stats.职工表.ListIndex(), 0);
  // 李四 deleted: 001 now finds 张三丰 alone, who is not the one the row and the item were read as.
  Delete(2);
  window.RunPayrollCommand(4);
  EXPECT_EQ(PayrollNames(grid), (std::vector<std::string>{"王五", "李四"}));
  Answer(ui::kAnswerConfirm);
  stats.EmployeeMonthTotals();
  EXPECT_EQ(Items(stats.职工表), std::vector<std::string>{"王五"});
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
