// The modal employee picker of 编辑: starting from the caller's lists, adding by record number,
// removing, and writing back only on 确定.
#include "payroll/employee_picker.h"

#include <gtest/gtest.h>

#include "payroll/account_set_window.h"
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

TEST_F(EmployeePickerTest, StatisticsListWithoutNumbersGetsATickedNameAgainButOnlyOnce) {
  AddEmployee("张三", "001", "门店");
  AddEmployee("李四", "002", "门店");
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
  EXPECT_EQ(Items(stats.职工表), (std::vector<std::string>{"张三", "李四", "张三"}));
  EXPECT_EQ(Items(stats.编号表), (std::vector<std::string>{"", "", "001"}));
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
