/*
 * Drives the roster's 查询 window from the outside: records and a department tree go to disk, the
 * roster opens, its command 6 opens the query window, and the tests set that window's controls and
 * call its query methods. The outcome is read back from the roster, as its mode, description and
 * counts, and from the table file it currently shows. Staff are added before the roster opens, and
 * answers to message boxes are queued before the call that raises them, because a box runs its own
 * message loop inside that call.
 */
#include "personnel/roster_query_window.h"

#include <gtest/gtest.h>

#include "roster_window_fixture.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace {

using personnel_test::SeenBox;
using tarvin::RosterMode;
using tarvin::RosterQueryWindow;
using tarvin::RosterWindow;

class RosterQueryWindowTest : public personnel_test::RosterWindowFixture {
 protected:
  // The values are near misses for the queries: 乙's 性别 has a trailing blank, the department 总部\销售部
  // begins with 甲's 总部\销售, and the entry dates fall on both ends of January and the day after. The
  // tree's numbers are levels, so 销售 is entry 1 with the path 总部\销售.
  void AddStaff() {
    AddEmployee({{"档案编号", "1"},
                 {"姓名", "甲"},
                 {"性别", "女"},
                 {"部门", "总部\\销售"},
                 {"入本单位时间", Day(2024, 1, 1)}});
    AddEmployee({{"档案编号", "2"},
                 {"姓名", "乙"},
                 {"性别", "女 "},
                 {"部门", "总部\\销售部"},
                 {"入本单位时间", Day(2024, 1, 31)}});
    AddEmployee({{"档案编号", "3"},
                 {"姓名", "丙"},
                 {"性别", "男"},
                 {"部门", "分店"},
                 {"入本单位时间", Day(2024, 2, 1)}});
    SaveDepartmentTree({{"总部", 1}, {"销售", 2}, {"分店", 1}});
  }
  // A date as the card shows it and its 保存 reads it.
  static std::string Day(int y, int m, int d) {
    return tarvin::CardDateText(rt::DateTime::FromParts(y, m, d));
  }
  RosterQueryWindow& OpenQuery(RosterWindow& roster) {
    roster.RosterCommand(6);
    RosterQueryWindow* query = roster.Query();
    EXPECT_NE(query, nullptr);
    return *query;
  }
  std::vector<std::string> Shown(RosterWindow& roster) { return Column(roster.SourceTable(), "姓名"); }
  static std::vector<std::string> Items(const rt::ItemControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }
};

TEST_F(RosterQueryWindowTest, SitsInsideTheRosterAndOffersFieldsByType) {
  RosterWindow& roster = OpenRoster();
  RosterQueryWindow& query = OpenQuery(roster);
  EXPECT_EQ(rt::GetParent(query.form.Handle()), roster.Handle());
  EXPECT_EQ(query.form.Left(), roster.form.ClientWidth() - 304 - 39);
  EXPECT_EQ(query.组合框1.FindItem("性别") >= 0, true);
  // Date fields are kept out of this list, which serves the query for an exact text; 组合框2 offers
  // them for the range query.
  EXPECT_EQ(query.组合框1.FindItem("出生年月"), -1);
  EXPECT_EQ(Items(query.组合框2), (std::vector<std::string>{"出生年月", "入本单位时间", "参加工作时间"}));
  // An option value holding "&" reads back as two.
  rt::WriteIniItem(module.SettingsFile(), "人事可选", "性别", "男&女&未&知");
  query.组合框1.SetListIndex(query.组合框1.FindItem("性别"));
  // The choices come from the setting named after the field selected in 组合框1, so the setting and
  // the selection must both be in place before this call.
  query.FillValueList();
  EXPECT_EQ(Items(query.组合框3), (std::vector<std::string>{"男", "女", "未", "知"}));
}

TEST_F(RosterQueryWindowTest, QueriesNarrowTheWholeRosterAndShowAllReturns) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  RosterQueryWindow& query = OpenQuery(roster);
  // 女 exactly: "女 " is another text.
  query.组合框1.SetListIndex(query.组合框1.FindItem("性别"));
  query.组合框3.SetText("女");
  query.QueryByText();
  EXPECT_EQ(roster.Mode(), RosterMode::kQueryResult);
  EXPECT_EQ(Shown(roster), (std::vector<std::string>{"甲"}));
  EXPECT_EQ(roster.QueryDescription(), "性别：女");
  EXPECT_EQ(roster.CountText(), "共1人");
  // A second query runs over the whole roster again; both ends of a date range count.
  query.组合框2.SetListIndex(query.组合框2.FindItem("入本单位时间"));
  query.日期框1.SetValue(rt::DateTime::FromParts(2024, 1, 1));
  query.日期框2.SetValue(rt::DateTime::FromParts(2024, 1, 31));
  // 乙 entered on the range's last day and 丙 one day later. Had this run over the previous result,
  // 甲 alone would remain.
  query.QueryByDate();
  EXPECT_EQ(Shown(roster), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(roster.QueryDescription(), "入本单位时间：2024年1月1日-2024年1月31日");
  // The department tree opens in full; a department holds its own path and those below it, not
  // a sibling that starts alike.
  EXPECT_TRUE(query.部门树型框.IsExpanded(0));
  // Entry 1 is 销售. 总部\销售部 shares its first characters, but no backslash follows them, so 乙 stays
  // out.
  query.部门树型框.SetSelection(1);
  query.QueryByDepartment();
  EXPECT_EQ(Shown(roster), (std::vector<std::string>{"甲"}));
  EXPECT_EQ(roster.QueryDescription(), "部门：总部\\销售");
  query.部门树型框.SetSelection(0);
  query.QueryByDepartment();
  EXPECT_EQ(Shown(roster), (std::vector<std::string>{"甲", "乙"}));
  query.ShowWholeRoster();
  EXPECT_EQ(roster.Mode(), RosterMode::kWholeRoster);
  EXPECT_EQ(roster.QueryDescription(), "");
  EXPECT_EQ(roster.RowCount(), 3);
}

TEST_F(RosterQueryWindowTest, MissingEntriesAreSaidAndChangeNothing) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  RosterQueryWindow& query = OpenQuery(roster);
  Answer(3);
  query.组合框1.SetListIndex(query.组合框1.FindItem("性别"));
  // A field is chosen but 组合框3 holds no value, and the date boxes were not set either, so both
  // queries stop at the same message.
  query.QueryByText();
  query.QueryByDate();
  query.部门树型框.SetSelection(-1);
  query.QueryByDepartment();
  EXPECT_EQ(Boxes(), (std::vector<SeenBox>{{"没有填写查询内容", {"确认"}},
                                           {"没有填写查询内容", {"确认"}},
                                           {"没有选择任何部门", {"确认"}}}));
  EXPECT_EQ(roster.Mode(), RosterMode::kWholeRoster);
  EXPECT_EQ(roster.RowCount(), 3);
}

// An empty department tree would read as a shop without departments.
TEST_F(RosterQueryWindowTest, ADepartmentTableThatCannotBeReadIsSaid) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  // Spoiled after the roster is open, since it is the query window that reads the departments as
  // it opens.
  ASSERT_TRUE(rt::WriteFileBytes(module.DepartmentsPath(), "not a table"));
  Answer();
  RosterQueryWindow& query = OpenQuery(roster);
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(Boxes()[0].text.empty());
  EXPECT_EQ(query.部门树型框.Count(), 0);
}

}  // namespace
