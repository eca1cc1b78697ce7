// The people's records opened again by every way their windows offer and saved with nothing
// changed are what they were: a payroll month from every set and month row that shows it, and
// roster records (the first run's and one entered on the card) from their rows of the roster and
// the card's 上一个 and 下一个, with the card designs drk.grd and czy.grd byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/key_holders.h"
#include "parties/card_windows.h"
#include "parties/parties_entry.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_window.h"
#include "round_trip_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"

namespace {

using round_trip::AnswerEveryBox;
using round_trip::Joined;

std::vector<std::vector<std::string>> PayrollRows(rt::GridHandle grid) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < rt::GridRowCount(grid); ++row) {
    rows.emplace_back();
    for (int column = 0; column < rt::GridColumnCount(grid); ++column)
      rows.back().push_back(rt::GridCellText(grid, row, column));
  }
  return rows;
}

class RoundTripPeopleTest : public round_trip::RoundTripTest {
 protected:
  tarvin::PayrollWindow& OpenPayroll() {
    ClickGroup(5);
    ClickCentre(3);  // 工资
    tarvin::PayrollWindow* window = globals->Payroll().Window();
    if (window == nullptr) throw std::runtime_error("Tarvin工资管理 did not open");
    return *window;
  }

  tarvin::RosterWindow& OpenRoster() {
    globals->Personnel().OpenPersonnelRecords();
    tarvin::RosterWindow* roster = globals->Personnel().Roster();
    if (roster == nullptr) throw std::runtime_error("花名册 did not open");
    return *roster;
  }
};

// The month's pay saved for two employees, then opened from every row of the set list and the
// month list whose grid shows it, and saved again: nothing of the folder changes.
TEST_F(RoundTripPeopleTest, APayrollMonthReopenedAndSavedIsAsStored) {
  OpenShop();
  std::vector<std::string> staff;
  std::vector<std::vector<std::string>> stored;
  {
    tarvin::PayrollWindow& w = OpenPayrollWithStaff(staff);
    AnswerEveryBox boxes(*globals);
    ClickRow(w.Handle(), w.帐套列表, 1);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 2, 1, "3000"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 3, 1, "2800"));
    ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
    ASSERT_FALSE(boxes.texts.empty());
    ASSERT_EQ(boxes.texts.back(), "保持成功") << rt::GbkToUtf8(Joined(boxes.texts));
    stored = PayrollRows(w.Grid());
    CloseWindow(w.Handle());
  }
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  int opened = 0;
  int sets = 0, months = 0;
  {
    tarvin::PayrollWindow& w = OpenPayroll();
    sets = w.帐套列表.RowCount();
    months = w.月份列表.RowCount();
    CloseWindow(w.Handle());
  }
  for (int set = 1; set <= sets; ++set)
    for (int month = 1; month <= months; ++month) {
      AnswerEveryBox boxes(*globals);
      tarvin::PayrollWindow& w = OpenPayroll();
      ClickRow(w.Handle(), w.帐套列表, set);
      w.月份列表.CurrentRow(month);
      w.LoadSelectedPayrollMonth();
      const std::string where = "set row " + std::to_string(set) + ", month row " + std::to_string(month);
      if (PayrollRows(w.Grid()) == stored) {
        ++opened;
        NoteChanges(*records, where + ": opening", faults, round_trip::InProgramsOwnAreas);
        ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
        if (boxes.texts.empty() || boxes.texts.back() != "保持成功")
          faults.push_back(rt::GbkToUtf8(where + ": 保存 said " + Joined(boxes.texts)));
        NoteChanges(*records, where + ", then 保存", faults, round_trip::InProgramsOwnAreas);
      }
      CloseWindow(w.Handle());
    }
  EXPECT_GE(opened, 1);
  EXPECT_EQ(Joined(faults), "");
}

// Roster records, the first run's and one entered on the card, opened on the card from their rows
// of the roster (修改) and by the card's 上一个 and 下一个, and saved with 修改: nothing of the
// folder changes, the card designs included.
TEST_F(RoundTripPeopleTest, RosterRecordsReopenedAndModifiedAreAsStored) {
  OpenShop();
  std::string entered;
  {
    AnswerEveryBox boxes(*globals);
    tarvin::RosterWindow& roster = OpenRoster();
    roster.RosterCommand(1);  // 新建
    ASSERT_NE(roster.Editor(), nullptr);
    tarvin::RecordEditorWindow& card = *roster.Editor();
    const tarvin::CardField name = card.FieldCell("姓名");
    ASSERT_GE(name.row, 0);
    rt::GridSetCellText(card.表格1.Grid(), name.row, name.column, "王小明");
    card.RunEditorCommand(5);  // 保存
    ASSERT_TRUE(card.LoadedNumber().has_value()) << rt::GbkToUtf8(Joined(boxes.texts));
    entered = *card.LoadedNumber();
    globals->Personnel().CloseRoster();
  }
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  AnswerEveryBox boxes(*globals);
  tarvin::RosterWindow& roster = OpenRoster();
  const int rows = roster.RowCount();
  ASSERT_GE(rows, 3) << "the first run's staff and the one entered";
  int modified = 0;
  const auto modify = [&](tarvin::RecordEditorWindow& card, const std::string& way) {
    const std::string where = way + " (" + card.LoadedNumber().value_or("no record") + ")";
    NoteChanges(*records, where + ": opening", faults, round_trip::InProgramsOwnAreas);
    const std::size_t said = boxes.texts.size();
    card.RunEditorCommand(2);  // 修改
    if (boxes.texts.size() > said && boxes.texts.back() == "修改完成！") ++modified;
    NoteChanges(*records, where + ", then 修改", faults, round_trip::InProgramsOwnAreas);
  };
  // The first run's roster holds hundreds of records of one shape, each opened the same ways: the
  // ways are taken from both ends of the roster and from the middle, and the record entered is the
  // last row. From each row: the card opened by 修改 (the open card follows the row), then its
  // neighbours by 上一个 and 下一个.
  std::set<std::string> numbers;
  for (const int row : {0, rows / 2, rows - 1}) {
    roster.SelectRow(row);
    roster.RosterCommand(2);  // 修改
    tarvin::RecordEditorWindow* card = roster.Editor();
    ASSERT_NE(card, nullptr) << row;
    numbers.insert(card->LoadedNumber().value_or(""));
    modify(*card, "row " + std::to_string(row));
    card->RunEditorCommand(6);  // 上一个
    modify(*card, "row " + std::to_string(row) + ", 上一个");
    roster.SelectRow(row);
    card->RunEditorCommand(7);  // 下一个
    modify(*card, "row " + std::to_string(row) + ", 下一个");
  }
  globals->Personnel().CloseRoster();
  EXPECT_TRUE(numbers.contains(entered)) << rt::GbkToUtf8(entered);
  EXPECT_GE(modified, 7);
  EXPECT_EQ(Joined(faults), "");
}

// A stored-value card opened for a customer (the key registry's sample, as the customer windows
// store one), then shown from every row of 储值卡管理 that lists it and saved again with 保存 and
// the same password: the second opening is refused and nothing of the folder changes, the balance
// least of all.
TEST_F(RoundTripPeopleTest, ACardReopenedAndSavedAgainIsAsStored) {
  OpenShop();
  const tarvin::KeySample* sample = Context().key_holders.SampleOf(tarvin::KeyKind::kCustomer);
  ASSERT_NE(sample, nullptr);
  const std::optional<tarvin::KeyRef> customer = sample->add(Context(), 1);
  ASSERT_TRUE(customer);
  {
    AnswerEveryBox boxes(*globals);
    tarvin::CardWindow w(globals->Customers(), Main().Handle());
    ASSERT_TRUE(w.Create());
    w.NewEntry();
    w.储值编号框.SetText(customer->code);
    w.储值卡人框.SetText(customer->name);
    w.储值卡号框.SetText("K001");
    w.密码框.SetText("2222");
    w.储值当前余额框.SetText("200");
    w.Open();
    ASSERT_EQ(boxes.texts.front(), "是否打印收据") << rt::GbkToUtf8(Joined(boxes.texts));
  }
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  std::vector<int> rows;
  {
    tarvin::CardWindow w(globals->Customers(), Main().Handle());
    ASSERT_TRUE(w.Create());
    for (int row = 1; row < rt::GridRowCount(w.Grid()); ++row)
      if (rt::GridCellText(w.Grid(), row, 0) == customer->code) rows.push_back(row);
  }
  for (const int row : rows) {
    AnswerEveryBox boxes(*globals);
    tarvin::CardWindow w(globals->Customers(), Main().Handle());
    ASSERT_TRUE(w.Create());
    rt::GridMoveCursor(w.Grid(), row, 0);
    w.RowToBoxes();
    const std::string where = "card row " + std::to_string(row);
    EXPECT_EQ(w.储值当前余额框.Text(), "200") << where;
    NoteChanges(*records, where + ": showing", faults, round_trip::InProgramsOwnAreas);
    w.密码框.SetText("2222");
    w.Open();  // 保存
    EXPECT_FALSE(boxes.texts.empty()) << "the second opening is refused with its reason";
    NoteChanges(*records, where + ", then 保存", faults, round_trip::InProgramsOwnAreas);
  }
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(Joined(faults), "");
}

}  // namespace
