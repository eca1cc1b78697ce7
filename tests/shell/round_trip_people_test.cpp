// The people's records opened again by every way their windows offer and saved with nothing
// changed are what they were: a payroll month from every set and month row that shows it, roster
// records (the first run's and one entered on the card) from their rows of the roster, of its query
// results and the card's 上一个 and 下一个, with the card designs drk.grd and czy.grd byte for byte
// (the card designer saved unchanged keeps them too), and a customer's points with the points rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/key_holders.h"
#include "parties/card_windows.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/customer_query_window.h"
#include "parties/parties_entry.h"
#include "parties/party_tables.h"
#include "parties/points_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_query_window.h"
#include "personnel/roster_window.h"
#include "personnel/setting_windows/card_designer_window.h"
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

  // A new shop, and a record entered on its roster's card (EnterRosterRecord); its number.
  std::string OpenShopWithARosterRecord() {
    OpenShop();
    return EnterRosterRecord();
  }

  // A record entered on the card of a new roster entry (档案编号 RT001, 姓名 王小明) and saved; its
  // number, empty when it was not stored.
  std::string EnterRosterRecord() {
    AnswerEveryBox boxes(*globals);
    tarvin::RosterWindow& roster = OpenRoster();
    roster.RosterCommand(1);  // 新建
    if (roster.Editor() == nullptr) return {};
    tarvin::RecordEditorWindow& card = *roster.Editor();
    for (const auto& [field, text] : {std::pair{"档案编号", "RT001"}, {"姓名", "王小明"}}) {
      const tarvin::CardField cell = card.FieldCell(field);
      if (cell.row < 0) return {};
      rt::GridSetCellText(card.表格1.Grid(), cell.row, cell.column, text);
    }
    card.RunEditorCommand(5);  // 保存
    const std::string entered = card.LoadedNumber().value_or("");
    EXPECT_FALSE(entered.empty()) << rt::GbkToUtf8(Joined(boxes.texts));
    globals->Personnel().CloseRoster();
    return entered;
  }

  // The card opened from rows of the roster as it shows now (its first, middle and last) by 修改,
  // then its neighbours by 上一个 and 下一个, each saved with 修改; the changes each left are
  // faults. The numbers opened join `numbers`; how many saves were done.
  int ModifyFromRows(tarvin::RosterWindow& roster, const std::string& way,
                     testing_support::FolderRecords& records, std::vector<std::string>& faults,
                     AnswerEveryBox& boxes, std::set<std::string>& numbers) {
    int modified = 0;
    const auto modify = [&](tarvin::RecordEditorWindow& card, const std::string& where_from) {
      const std::string where = where_from + " (" + card.LoadedNumber().value_or("no record") + ")";
      NoteChanges(records, where + ": opening", faults, round_trip::InProgramsOwnAreas);
      const std::size_t said = boxes.texts.size();
      card.RunEditorCommand(2);  // 修改
      if (boxes.texts.size() > said && boxes.texts.back() == "修改完成！") ++modified;
      NoteChanges(records, where + ", then 修改", faults, round_trip::InProgramsOwnAreas);
    };
    // The first run's roster holds hundreds of records of one shape, each opened the same ways: the
    // ways are taken from both ends of the rows and from the middle.
    const int rows = roster.RowCount();
    for (const int row : std::set<int>{0, rows / 2, rows - 1}) {
      roster.SelectRow(row);
      roster.RosterCommand(2);  // 修改
      tarvin::RecordEditorWindow* card = roster.Editor();
      if (card == nullptr) {
        faults.push_back(rt::GbkToUtf8(way) + " " + std::to_string(row) + ": 修改 opened no card");
        continue;
      }
      numbers.insert(card->LoadedNumber().value_or(""));
      const std::string from = way + " " + std::to_string(row);
      modify(*card, from);
      card->RunEditorCommand(6);  // 上一个
      modify(*card, from + ", 上一个");
      roster.SelectRow(row);
      card->RunEditorCommand(7);  // 下一个
      modify(*card, from + ", 下一个");
    }
    return modified;
  }
};

// The month's pay saved for two employees, and the next month saved with both deleted by 删除行,
// then each opened from every row of the set list and the month list whose grid shows it, and
// saved again: nothing of the folder changes.
TEST_F(RoundTripPeopleTest, APayrollMonthReopenedAndSavedIsAsStored) {
  OpenShop();
  std::vector<std::string> staff;
  std::vector<std::vector<std::vector<std::string>>> stored;
  {
    tarvin::PayrollWindow& w = OpenPayrollWithStaff(staff);
    AnswerEveryBox boxes(*globals);
    ClickRow(w.Handle(), w.帐套列表, 1);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 2, 1, "3000"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 3, 1, "2800"));
    ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
    ASSERT_FALSE(boxes.texts.empty());
    ASSERT_EQ(boxes.texts.back(), "保持成功") << rt::GbkToUtf8(Joined(boxes.texts));
    stored.push_back(PayrollRows(w.Grid()));
    ClickRow(w.Handle(), w.月份列表, w.ChosenMonth() % 12 + 1);
    for (int deleted = 0; deleted < 2; ++deleted) {
      rt::GridMoveCursor(w.Grid(), 2, 1);
      ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "删除行"));
    }
    ASSERT_EQ(rt::GridRowCount(w.Grid()), 3);
    ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
    ASSERT_EQ(boxes.texts.back(), "保持成功") << rt::GbkToUtf8(Joined(boxes.texts));
    stored.push_back(PayrollRows(w.Grid()));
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
      if (std::find(stored.begin(), stored.end(), PayrollRows(w.Grid())) != stored.end()) {
        ++opened;
        NoteChanges(*records, where + ": opening", faults, round_trip::InProgramsOwnAreas);
        ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
        if (boxes.texts.empty() || boxes.texts.back() != "保持成功")
          faults.push_back(rt::GbkToUtf8(where + ": 保存 said " + Joined(boxes.texts)));
        NoteChanges(*records, where + ", then 保存", faults, round_trip::InProgramsOwnAreas);
      }
      CloseWindow(w.Handle());
    }
  EXPECT_GE(opened, 2);
  EXPECT_EQ(Joined(faults), "");
}

// Roster records, the first run's and one entered on the card, opened on the card from their rows
// of the roster (修改) and by the card's 上一个 and 下一个, and saved with 修改: nothing of the
// folder changes, the card designs included.
TEST_F(RoundTripPeopleTest, RosterRecordsReopenedAndModifiedAreAsStored) {
  const std::string entered = OpenShopWithARosterRecord();
  ASSERT_FALSE(entered.empty());
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  AnswerEveryBox boxes(*globals);
  tarvin::RosterWindow& roster = OpenRoster();
  ASSERT_GE(roster.RowCount(), 3) << "the first run's staff and the one entered";
  std::set<std::string> numbers;
  const int modified = ModifyFromRows(roster, "row", *records, faults, boxes, numbers);
  globals->Personnel().CloseRoster();
  EXPECT_TRUE(numbers.contains(entered)) << rt::GbkToUtf8(entered);
  EXPECT_GE(modified, 7);
  EXPECT_EQ(Joined(faults), "");
}

// The roster's query results (by the name of the record entered, by each department of the tree,
// by each date field over every day), each record opened on the card from the result's rows and by
// 上一个 and 下一个 and saved with 修改: the result's rows are the roster's records, and nothing
// of the folder changes.
TEST_F(RoundTripPeopleTest, RosterRecordsFromQueryResultsReopenedAndModifiedAreAsStored) {
  const std::string entered = OpenShopWithARosterRecord();
  ASSERT_FALSE(entered.empty());
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  AnswerEveryBox boxes(*globals);
  tarvin::RosterWindow& roster = OpenRoster();
  roster.RosterCommand(6);  // 查询
  ASSERT_NE(roster.Query(), nullptr);
  tarvin::RosterQueryWindow& query = *roster.Query();
  // The window's three queries, each run from its own boxes: by text, by each department until one
  // holds records, by each date field until one does (every department and field is the same way).
  std::vector<std::vector<std::pair<std::string, std::function<void()>>>> kinds(3);
  kinds[0].emplace_back("姓名 王小明", [&query] {
    query.组合框1.SetListIndex(query.组合框1.FindItem("姓名"));
    query.FillValueList();
    query.组合框3.SetText("王小明");
    query.QueryByText();
  });
  for (int item = 0; item < query.部门树型框.Count(); ++item)
    kinds[1].emplace_back("部门 " + query.部门树型框.Title(item), [&query, item] {
      query.部门树型框.SetSelection(item);
      query.QueryByDepartment();
    });
  for (int item = 0; item < query.组合框2.Count(); ++item)
    kinds[2].emplace_back("日期 " + query.组合框2.ItemText(item), [&query, item] {
      query.组合框2.SetListIndex(item);
      query.日期框1.SetValue(rt::DateTime::FromParts(1900, 1, 1, 0, 0));
      query.日期框2.SetValue(rt::DateTime::FromParts(2100, 12, 31, 0, 0));
      query.QueryByDate();
    });
  std::set<std::string> numbers;
  int modified = 0, results = 0;
  for (const auto& queries : kinds)
    for (const auto& [name, run] : queries) {
      run();
      NoteChanges(*records, name + ": the query", faults, round_trip::InProgramsOwnAreas);
      if (roster.Mode() != tarvin::RosterMode::kQueryResult || roster.RowCount() == 0) continue;
      ++results;
      modified += ModifyFromRows(roster, name + " row", *records, faults, boxes, numbers);
      break;
    }
  globals->Personnel().CloseRoster();
  EXPECT_TRUE(numbers.contains(entered)) << rt::GbkToUtf8(entered);
  EXPECT_GE(results, 2) << "the name and at least one department or date";
  EXPECT_GE(modified, 3);
  EXPECT_EQ(Joined(faults), "");
}

// The registration card's design (drk.grd and its reference czy.grd as the roster's first opening
// writes them) opened in 人事登记卡设计 and saved with nothing changed, then opened and saved again:
// both files keep their bytes each time, and a record opened on the card and saved after is as it
// was.
TEST_F(RoundTripPeopleTest, TheCardDesignSavedUnchangedKeepsItsBytes) {
  const std::string entered = OpenShopWithARosterRecord();
  ASSERT_FALSE(entered.empty());
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  for (const char* time : {"first", "second"}) {
    AnswerEveryBox boxes(*globals);
    tarvin::RosterWindow& roster = OpenRoster();
    tarvin::CardDesignerWindow designer(Ui(tarvin::ui::SubApplication::kPersonnel), globals->Personnel());
    ASSERT_TRUE(designer.Create(roster.Handle()));
    designer.form.Show();
    rt::test::ProcessPendingEvents();
    NoteChanges(*records, std::string("设置卡片 opened the ") + time + " time", faults,
                round_trip::InProgramsOwnAreas);
    designer.RunDesignerCommand(9);  // 保存
    EXPECT_FALSE(boxes.texts.empty()) << time;
    NoteChanges(*records, std::string("设置卡片 saved the ") + time + " time", faults,
                round_trip::InProgramsOwnAreas);
    designer.form.Destroy();
    std::set<std::string> numbers;
    ModifyFromRows(roster, std::string("after the ") + time + " design save, row", *records, faults, boxes,
                   numbers);
    globals->Personnel().CloseRoster();
  }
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
    const std::vector<std::string> said = round_trip::OpenCard(*globals, Main().Handle(), *customer);
    ASSERT_FALSE(said.empty());
    ASSERT_EQ(said.front(), "是否打印收据") << rt::GbkToUtf8(Joined(said));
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

using tarvin::CustomerEditorWindow;
namespace cf = tarvin::customer_field;

// The points rule stored in 积分设置 and a customer's points card (a customer of a level that
// collects points, with points on its record) entered in the customer editor; then the rule opened
// again and saved, and the customer opened in the editor from every row of the hub that shows it,
// after each filter and quick search of the query window, and by 前一个 and 后一个 from its
// neighbours, and saved with 修改: nothing of the folder changes.
TEST_F(RoundTripPeopleTest, PointsAndAPointsCardReopenedAndSavedAreAsStored) {
  OpenShop();
  tarvin::CustomerModule& customers = globals->Customers();
  std::string number, name = "积分卡客户", quick;
  {
    AnswerEveryBox boxes(*globals);
    tarvin::PointsWindow rule(customers, Main().Handle());
    ASSERT_TRUE(rule.Create());
    rule.编辑框1.SetText("10");
    rule.编辑框2.SetText("1");
    rule.编辑框4.SetText("100");
    rule.编辑框3.SetText("5");
    rule.Save();
    ASSERT_EQ(Joined(boxes.texts), "保存完成\n");
    customers.OpenCustomerModule(1);
    ASSERT_NE(customers.Hub(), nullptr);
    rt::test::ProcessPendingEvents();
    tarvin::CustomerHubWindow& hub = *customers.Hub();
    hub.New();  // its own editor is ended at once; the test drives one of its own
    CustomerEditorWindow editor(hub);
    ASSERT_TRUE(editor.Create());
    editor.form.Show();
    rt::test::ProcessPendingEvents();
    const rt::HWND cells = editor.上表格.Handle();
    const auto cell = [](int field) {
      return std::pair{CustomerEditorWindow::RowOf(field), CustomerEditorWindow::ColumnOf(field)};
    };
    ASSERT_TRUE(
        rt::test::TypeIntoGridCell(cells, cell(cf::k单位名称).first, cell(cf::k单位名称).second, name));
    ASSERT_TRUE(rt::test::ChooseGridListItem(cells, 3, 1, 0));  // the first level
    ASSERT_TRUE(rt::test::ChooseGridListItem(cells, 3, 3, 0));  // the first region
    ASSERT_TRUE(rt::test::TypeIntoGridCell(cells, cell(cf::k积分).first, cell(cf::k积分).second, "120"));
    editor.QuickCode();
    quick = rt::GridCellText(editor.上表格.Grid(), cell(cf::k快捷方式).first, cell(cf::k快捷方式).second);
    editor.Save();
    rt::test::ProcessPendingEvents();
    number = rt::GridCellText(editor.上表格.Grid(), cell(cf::k单位编号).first, cell(cf::k单位编号).second);
    ASSERT_FALSE(number.empty()) << rt::GbkToUtf8(Joined(boxes.texts));
    ASSERT_FALSE(quick.empty());
    editor.form.Destroy();
    hub.form.Destroy();
  }
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  {
    AnswerEveryBox boxes(*globals);
    tarvin::PointsWindow rule(customers, Main().Handle());
    ASSERT_TRUE(rule.Create());
    EXPECT_EQ(rule.编辑框4.Text(), "100");
    rule.Save();
    NoteChanges(*records, "积分设置 opened again, then 保存", faults, round_trip::InProgramsOwnAreas);
  }
  // The hub's rows that show the customer's number, each opened in the editor (and its neighbours
  // moved to it by 前一个 and 下一个) and saved with 修改.
  int modified = 0;
  const auto modify_shown = [&](tarvin::CustomerHubWindow& hub, const std::string& way,
                                AnswerEveryBox& boxes) {
    const rt::GridHandle list = hub.Grid();
    std::vector<int> rows;
    for (int row = 1; row < rt::GridRowCount(list); ++row)
      for (int column = 0; column < rt::GridColumnCount(list); ++column)
        if (rt::GridCellText(list, row, column) == number) {
          rows.push_back(row);
          break;
        }
    for (const int row : rows)
      for (const int step : {0, -1, 1}) {
        const int from = row + step;
        if (from < 1 || from >= rt::GridRowCount(list)) continue;
        rt::GridMoveCursor(list, from, 0);
        hub.Modify();  // its own editor is ended at once
        CustomerEditorWindow editor(hub);
        EXPECT_TRUE(editor.Create());
        editor.form.Show();
        if (step == -1) editor.Next();
        if (step == 1) editor.Previous();
        const std::string shown = rt::GridCellText(editor.上表格.Grid(), 0, 1);
        if (shown != number) continue;
        const std::string where = way + " row " + std::to_string(from) +
                                  (step == 0  ? ""
                                   : step < 0 ? ", 后一个"
                                              : ", 前一个");
        EXPECT_EQ(rt::GridCellText(editor.上表格.Grid(), CustomerEditorWindow::RowOf(cf::k积分),
                                   CustomerEditorWindow::ColumnOf(cf::k积分)),
                  "120")
            << rt::GbkToUtf8(where);
        NoteChanges(*records, where + ": opening", faults, round_trip::InProgramsOwnAreas);
        const std::size_t said = boxes.texts.size();
        editor.Modify();
        if (boxes.texts.size() > said && boxes.texts.back() == "成功！") ++modified;
        NoteChanges(*records, where + ", then 修改", faults, round_trip::InProgramsOwnAreas);
        editor.form.Destroy();
      }
  };
  const auto open_hub = [&]() -> tarvin::CustomerHubWindow& {
    customers.OpenCustomerModule(1);
    rt::test::ProcessPendingEvents();
    return *customers.Hub();
  };
  {
    AnswerEveryBox boxes(*globals);
    tarvin::CustomerHubWindow& hub = open_hub();
    modify_shown(hub, "客户高级表", boxes);
    hub.form.Destroy();
  }
  // The query window's ways: each item of each filter, and the quick search's rows picked.
  std::vector<std::pair<int, int>> filters;
  {
    tarvin::CustomerHubWindow& hub = open_hub();
    hub.OpenQuery();
    tarvin::CustomerQueryWindow& query = *hub.Query();
    for (int kind = 0; kind < query.分类组合框.Count(); ++kind) {
      query.分类组合框.SetListIndex(kind);
      query.FilterValues();
      for (int item = 0; item < query.客户区域组合框.Count(); ++item) filters.emplace_back(kind, item);
    }
    hub.form.Destroy();
  }
  for (const auto& [kind, item] : filters) {
    AnswerEveryBox boxes(*globals);
    tarvin::CustomerHubWindow& hub = open_hub();
    hub.OpenQuery();
    tarvin::CustomerQueryWindow& query = *hub.Query();
    query.分类组合框.SetListIndex(kind);
    query.FilterValues();
    query.客户区域组合框.SetListIndex(item);
    query.FilterApply();
    modify_shown(hub, "查询 " + query.分类组合框.ItemText(kind) + " " + query.客户区域组合框.ItemText(item),
                 boxes);
    hub.form.Destroy();
  }
  for (int row = 1;; ++row) {
    AnswerEveryBox boxes(*globals);
    tarvin::CustomerHubWindow& hub = open_hub();
    hub.OpenQuery();
    tarvin::CustomerQueryWindow& query = *hub.Query();
    query.客户查询编辑框.SetText(quick);
    query.QuickSearch();
    const bool past = row >= rt::GridRowCount(query.客户查询表.Grid());
    if (!past && rt::GridCellText(query.客户查询表.Grid(), row, 0) == number) {
      rt::GridMoveCursor(query.客户查询表.Grid(), row, 0);
      query.Pick();
      modify_shown(hub, "快捷查询 row " + std::to_string(row) + ", picked, then", boxes);
    }
    hub.form.Destroy();
    if (past) break;
  }
  EXPECT_GE(modified, 6)
      << "the hub's row, its neighbours, the filters of its level and region, the quick search";
  EXPECT_EQ(Joined(faults), "");
}

}  // namespace
