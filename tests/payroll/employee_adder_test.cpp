// 添加行: the employee adder's department filter and its rows above 累计.
#include "payroll/employee_adder.h"

#include <gtest/gtest.h>

#include "payroll/payroll_tables.h"
#include "payroll_window_fixture.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/controls/testing/controls_testing.h"

namespace {

using namespace tarvin;

class EmployeeAdderTest : public payroll_test::PayrollWindowFixture {
 protected:
  std::vector<std::string> Offered(PayrollEmployeeAdder& adder) {
    std::vector<std::string> names;
    for (int i = 0; i < adder.所有名框.Count(); ++i) names.push_back(adder.所有名框.ItemText(i));
    return names;
  }
};

TEST_F(EmployeeAdderTest, ADepartmentOffersItsOwnAndLowerEmployeesButNoSameNamedSibling) {
  AddEmployee("张三", "001", "总部\\销售");
  AddEmployee("李四", "002", "总部\\销售\\一组");
  AddEmployee("王五", "003", "总部\\销售部");
  AddEmployee("赵六", "004", "门店");
  PayrollWindow& window = Open();
  window.RunPayrollCommand(6);
  ASSERT_NE(window.Adder(), nullptr);
  PayrollEmployeeAdder& adder = *window.Adder();
  EXPECT_EQ(Offered(adder), (std::vector<std::string>{"张三", "李四", "王五", "赵六"}));
  adder.部门树型框.Clear();
  const int head_office = adder.部门树型框.AddItem(-1, "总部");
  const int sales = adder.部门树型框.AddItem(head_office, "销售");
  adder.部门树型框.AddItem(head_office, "销售部");
  adder.部门树型框.SetSelection(sales);
  adder.FilterEmployeesByDepartment();
  EXPECT_EQ(Offered(adder), (std::vector<std::string>{"张三", "李四"}));
  adder.部门树型框.SetSelection(head_office);
  adder.FilterEmployeesByDepartment();
  EXPECT_EQ(Offered(adder), (std::vector<std::string>{"张三", "李四", "王五"}));
  // 清空 empties the offer, 全部显示 brings the whole roster back.
  adder.全部显示按钮1.Click();
  EXPECT_TRUE(Offered(adder).empty());
  adder.全部显示按钮.Click();
  EXPECT_EQ(Offered(adder), (std::vector<std::string>{"张三", "李四", "王五", "赵六"}));
}

TEST_F(EmployeeAdderTest, AddingPutsTheEmployeeAboveTheTotalsAndAsksBeforeATwin) {
  AddEmployee("张三", "001", "门店");
  PayrollWindow& window = Open();
  window.RunPayrollCommand(6);
  PayrollEmployeeAdder& adder = *window.Adder();
  const rt::GridHandle grid = window.Grid();
  adder.所有名框.SetListIndex(0);
  adder.按钮1.Click();
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridCellText(grid, 2, 0), "张三");
  EXPECT_EQ(rt::GridCellText(grid, 3, 0), "累计");
  rt::GridSetCellText(grid, 2, 1, "1000");
  // A second 张三: 取消 (or the close box) keeps the grid, 确认 adds the twin.
  rt::test::ExpectMessageBoxClick(script, "取消");
  adder.按钮1.Click();
  EXPECT_EQ(rt::GridRowCount(grid), 4);
  rt::test::ExpectMessageBoxClick(script, "确认");
  adder.按钮1.Click();
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  EXPECT_EQ(rt::GridCellText(grid, 3, 0), "张三");
  EXPECT_EQ(rt::GridCellText(grid, 4, 1), "1000") << "the column sums cover the new row";
  EXPECT_TRUE(surprises.empty());
}

// The adder stands open beside the month while 花名册编辑 renames an employee it lists and deletes
// another: 添加 puts her in under the name the roster has now, and adds no one for the deleted one
// (the list is read again without her).
TEST_F(EmployeeAdderTest, AddingTakesTheNameTheRosterHasNowAndNoneDeletedSince) {
  AddEmployee("张三", "001", "门店");
  AddEmployee("李四", "002", "门店");
  PayrollWindow& window = Open();
  window.RunPayrollCommand(6);
  PayrollEmployeeAdder& adder = *window.Adder();
  const rt::GridHandle grid = window.Grid();
  // The roster's own write, its name carried to payroll's holders.
  tarvin::RegisterPersonnelKeyHolders(context.key_holders);
  tarvin::RegisterPayrollKeyHolders(context.key_holders);
  const tarvin::RosterTablePaths roster{rt::JoinPath(context.personnel_folder, "hmc.edb"), {}, false};
  std::string error;
  ASSERT_EQ(tarvin::SaveEmployeeChanges(context, roster, "001",
                                        {{{"档案编号", "001"}, {"姓名", "张三丰"}}, {}, {}}, error),
            tarvin::RecordOutcome::kDone)
      << error;
  ASSERT_EQ(tarvin::DeleteEmployee(context, roster, "002", error), tarvin::RecordOutcome::kDone) << error;
  adder.所有名框.SetListIndex(0);
  adder.按钮1.Click();
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridCellText(grid, 2, 0), "张三丰");
  adder.所有名框.SetListIndex(1);
  adder.按钮1.Click();
  EXPECT_EQ(rt::GridRowCount(grid), 4) << "a deleted employee is added";
  EXPECT_EQ(Offered(adder), std::vector<std::string>{"张三丰"});
  EXPECT_TRUE(surprises.empty());
}

// Rows 添加 put in stand in no stored month or set until 保存: while the month is open, 花名册编辑
// renames them. 保存 stores, and 打印工资条 prints, each row under the name the roster has now for
// its own 档案编号, before the month is stored and after.
TEST_F(EmployeeAdderTest, AddedRowsFollowARenameByTheirOwnNumberUntilSavedAndAfter) {
  SetEmployees("张三");
  AddEmployee("王五", "005", "门店");
  AddEmployee("李四", "006", "门店");
  tarvin::RegisterPersonnelKeyHolders(context.key_holders);
  tarvin::RegisterPayrollKeyHolders(context.key_holders);
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(PayrollNames(grid), std::vector<std::string>{"张三"});
  window.RunPayrollCommand(6);
  PayrollEmployeeAdder& adder = *window.Adder();
  for (const char* number : {"006", "005"}) {
    adder.所有名框.SetListIndex(adder.所有号框.FindItem(number));
    adder.按钮1.Click();
  }
  ASSERT_EQ(PayrollNames(grid), (std::vector<std::string>{"张三", "李四", "王五"}));
  const tarvin::RosterTablePaths roster{rt::JoinPath(context.personnel_folder, "hmc.edb"), {}, false};
  const auto rename = [&](const std::string& number, const char* name) {
    std::string error;
    ASSERT_EQ(tarvin::SaveEmployeeChanges(context, roster, number,
                                          {{{"档案编号", number}, {"姓名", name}}, {}, {}}, error),
              tarvin::RecordOutcome::kDone)
        << error;
  };
  rename("005", "王武");
  rename("006", "李思");
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()) && months.First());
  ASSERT_TRUE(
      months.Find(rt::TableFilter().Equals("年", "2025").Equals("月", "3").Equals("帐套", "示例帐套")));
  const std::string heading = months.ReadText("表头");
  EXPECT_EQ(heading.substr(0, heading.find('&')), "张三!李思!王武");
  months.Close();
  // Stored now, every row is followed, the set's as well as the added ones.
  rename("005", "王舞");
  rename(RosterNumber("张三", {}), "张叁");
  window.RunPayrollCommand(4);
  ASSERT_NE(window.PaySlips(), nullptr);
  EXPECT_EQ(PayrollNames(grid), (std::vector<std::string>{"张叁", "李思", "王舞"}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// 添加 with no employee highlighted adds no row: a row without a name was booked by 保存 and,
// its name the last of 表头 and dropped as an empty final item, lost when the month was opened
// again. Saved and opened again, the month shows every row it booked.
TEST_F(EmployeeAdderTest, AddingWithNoEmployeeHighlightedAddsNoRowSoTheSavedMonthOpensAsBooked) {
  SetEmployees("李四");
  AddEmployee("张三", "001", "门店");
  PayrollWindow& window = Open();
  window.RunPayrollCommand(6);
  PayrollEmployeeAdder& adder = *window.Adder();
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(adder.所有名框.ListIndex(), -1);
  adder.按钮1.Click();
  for (int row = 2; row < rt::GridRowCount(grid) - 1; ++row) {
    rt::GridMoveCursor(grid, row, 1);
    rt::GridSetCellText(grid, row, 1, "1000");
    window.RefreshPayrollTotals();
  }
  const int rows = rt::GridRowCount(grid);
  const std::string total = rt::GridCellText(grid, rows - 1, 4);
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  window.LoadSelectedPayrollMonth();
  EXPECT_EQ(rt::GridRowCount(grid), rows);
  EXPECT_EQ(rt::GridCellText(grid, rt::GridRowCount(grid) - 1, 4), total);
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(module.VouchersPath(), Password()) && vouchers.First());
  EXPECT_EQ(MoneyText(vouchers.ReadNumber("借方金额")), total);
  EXPECT_EQ(rows, 4);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
