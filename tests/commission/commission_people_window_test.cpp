// 提成人管理: commission people picked from the roster into rsk\tcyg.edb, saved in one write group.
#include "commission/settings/commission_people_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission_fixture.h"
#include "commission_writers.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/testing/grid_testing.h"

namespace {

using Names = std::vector<std::string>;
using PeopleRows = std::vector<std::vector<std::string>>;

// The two stored people cover both origins a saved row can have: 李四 is on the roster and has a
// scheme, while 赵六 is not on the roster and has a blank scheme. A window opened on this folder
// shows the headings in grid row 0, 李四 in row 1 and 赵六 in row 2, and the tests address cells by
// those numbers.
class CommissionPeopleWindowTest : public commission_test::CommissionFixture {
 protected:
  CommissionPeopleWindowTest() {
    MakeRoster({"张三", "李四", "王五"});
    commission_writers::AddCommissionPeople(module, script, {{"李四", "执行总额提成标准"}});
    // 赵六 left the roster but stays a commission person until deleted here. The roster now refuses
    // to delete a commission person, so only an older build's folder holds such a row: appended by
    // hand.
    rt::TableFile people;
    EXPECT_TRUE(people.Open(People(), Password()) && people.Append({"赵六", ""})) << rt::TableLastError();
  }
  std::string People() const { return folder.File("rsk\\tcyg.edb"); }
  // Row 0 is included, so expected values start with the headings and the index of an entry equals
  // its grid row.
  PeopleRows GridRows(tarvin::CommissionPeopleWindow& w) const {
    PeopleRows rows;
    const rt::GridHandle grid = w.提成人表.Grid();
    for (int r = 0; r < rt::GridRowCount(grid); ++r)
      rows.push_back({rt::GridCellText(grid, r, 0), rt::GridCellText(grid, r, 1)});
    return rows;
  }
};

TEST_F(CommissionPeopleWindowTest, ShowsRosterAndPeopleAndAddsEachNameOnce) {
  tarvin::CommissionPeopleWindow window(module);
  ASSERT_TRUE(window.Create());
  window.提成人管理.Show();
  EXPECT_EQ(window.分组框22.Caption(), "选择提成人");
  EXPECT_EQ(window.状态条1.PartText(0), "花名册");
  EXPECT_EQ(window.状态条1.PartText(1), "提成人");
  EXPECT_EQ(window.列表框1.Count(), 3);
  EXPECT_EQ(GridRows(window), (PeopleRows{{"姓名", "提成方案"}, {"李四", "执行总额提成标准"}, {"赵六", ""}}));

  // Nothing is selected in the roster list yet, so this check has to come before the first choice
  // below.
  EXPECT_EQ(Box([&] { window.AddPerson(); }).first, "请从花名册中选择人名。");
  const rt::GridHandle grid = window.提成人表.Grid();
  // Parks the cursor away from 李四's name cell, so that finding it at row 1, column 0 afterwards
  // shows that the refused duplicate moved it there.
  rt::GridMoveCursor(grid, 2, 1);
  ASSERT_TRUE(rt::test::ChooseListItem(window.列表框1.Handle(), 1));  // 李四, already a person
  ASSERT_TRUE(
      rt::test::ClickToolbarButton(window.工具条22.Handle(), tarvin::CommissionPeopleWindow::kAddButton));
  // The headings and two people: the second 李四 got no row.
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_EQ(rt::GridCursorRow(grid), 1);
  EXPECT_EQ(rt::GridCursorColumn(grid), 0);
  ASSERT_TRUE(rt::test::DoubleClickListItem(window.列表框1.Handle(), 0));  // 张三
  EXPECT_EQ(GridRows(window).back(), (std::vector<std::string>{"张三", ""}));
  // Editing a scheme cell offers the two schemes.
  ASSERT_TRUE(rt::test::ChooseGridListItem(window.提成人表.Handle(), 3, 1, 1));
  // List positions count from 0, so choice 1 is the second scheme.
  EXPECT_EQ(rt::GridCellText(grid, 3, 1), "执行分区分商品标准");
  EXPECT_EQ(rt::GridListCount(grid), 2);
}

TEST_F(CommissionPeopleWindowTest, SavingReplacesThePeopleAndAnEmptyTableOffersTheRoster) {
  // The names the last check expects in commission_people once the table has been saved empty.
  module.PeopleLists().roster_names = {"张三", "李四", "王五"};
  tarvin::CommissionPeopleWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.提成人表.Grid();
  // Row 1 is 李四; 赵六 remains, and the save must accept that name although the roster lacks it.
  rt::GridMoveCursor(grid, 1, 0);
  window.DeletePerson();
  EXPECT_EQ(Box([&] { window.SaveCommissionPeople(); }).first, "保存成功！");
  EXPECT_EQ(Texts(People()), (commission_test::TableTexts{{"姓名", "提成方案"}, {"赵六", ""}}));
  EXPECT_EQ(module.PeopleLists().commission_people, (Names{"赵六"}));
  // The headings keep row 0, so the loop ends at one row. Each deletion brings the next person up
  // to row 1, hence the cursor is set there every time.
  while (rt::GridRowCount(grid) > 1) {
    rt::GridMoveCursor(grid, 1, 0);
    window.DeletePerson();
  }
  EXPECT_EQ(Box([&] { window.SaveCommissionPeople(); }).first, "保存成功！");
  // The texts begin with the field names, so a size of 1 means no records.
  EXPECT_EQ(Texts(People()).size(), 1u);
  EXPECT_EQ(module.PeopleLists().commission_people, (Names{"张三", "李四", "王五"}));
}

TEST_F(CommissionPeopleWindowTest, ASaveFailingAtAnyAppendLeavesTheTableAndTheList) {
  // Gives the list a known value, so that a failed save which changed it would show below.
  module.PeopleLists().commission_people = {"李四", "赵六"};
  const commission_test::TableTexts before = Texts(People());
  // Each pass opens a new window on the two stored people and adds 王五 (roster position 2), which
  // makes three appends, numbered 0 to 2. With 2 failing, two rows have already been appended when
  // the save stops, and the table must still read as before.
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE("append " + std::to_string(failing));
    tarvin::CommissionPeopleWindow window(module);
    ASSERT_TRUE(window.Create());
    window.列表框1.SetListIndex(2);
    window.AddPerson();
    EXPECT_TRUE(SaysTableAnd(
        Box([&] { window.SaveCommissionPeople([failing](int n) { return n != failing; }); }), "保存失败！"));
    EXPECT_EQ(Texts(People()), before);
    EXPECT_EQ(module.PeopleLists().commission_people, (Names{"李四", "赵六"}));
  }
}

TEST_F(CommissionPeopleWindowTest, ANameLongerThanItsFieldIsRefusedBeforeAnythingIsWritten) {
  const commission_test::TableTexts before = Texts(People());
  tarvin::CommissionPeopleWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.提成人表.Grid();
  // Filling the cell directly gets round both 增加 and the block on typing, leaving the save itself
  // to refuse the name.
  const int row = rt::GridAppendRow(grid);
  // Eleven characters: 22 bytes, cut to 20 it would be somebody else's name.
  rt::GridSetCellText(grid, row, 0, "欧阳诸葛司马上官长名字");
  // The name is off the roster as well, so this message also shows that the length is checked
  // before the roster.
  EXPECT_EQ(Box([&] { window.SaveCommissionPeople(); }),
            (std::pair<std::string, int>{"姓名不能超过20个字节，请修改", rt::kBoxExclamation}));
  EXPECT_EQ(rt::GridCursorRow(grid), row);
  EXPECT_EQ(rt::GridCursorColumn(grid), 0);
  EXPECT_EQ(Texts(People()), before);
}

// 增加 is the one way a name comes in: the name cells take no typing, and 保存 stores only roster
// names (or one stored before, kept until deleted), each once, whatever put them in the grid.
TEST_F(CommissionPeopleWindowTest, OnlyRosterNamesAreStoredAndEachOnce) {
  const commission_test::TableTexts before = Texts(People());
  tarvin::CommissionPeopleWindow window(module);
  ASSERT_TRUE(window.Create());
  window.提成人管理.Show();
  const rt::GridHandle grid = window.提成人表.Grid();
  ASSERT_TRUE(rt::test::DoubleClickListItem(window.列表框1.Handle(), 0));  // 张三
  // Row 1 holds a stored person and row 3 the 张三 just added; neither name cell may change.
  rt::test::TypeIntoGridCell(window.提成人表.Handle(), 1, 0, "王小二");
  rt::test::TypeIntoGridCell(window.提成人表.Handle(), 3, 0, "李四");
  EXPECT_EQ(GridRows(window),
            (PeopleRows{{"姓名", "提成方案"}, {"李四", "执行总额提成标准"}, {"赵六", ""}, {"张三", ""}}));

  // The row is both where the text is put and where the refused save must leave the cursor. For a
  // duplicate that is the later of the two rows: 李四 stands in row 1 and again in row 3, and the
  // cursor goes to 3.
  struct Case {
    const char* name;
    int row;
    std::string text;
    std::string message;
  };
  for (const Case& c :
       {Case{"off the roster", 1, "王小二",
             "第1行的姓名“王小二”不在花名册中，提成人只能从花名册中选择：请删除这一行，再从花名册中增加。"},
        Case{"empty", 1, "",
             "第1行的姓名“”不在花名册中，提成人只能从花名册中选择：请删除这一行，再从花名册中增加。"},
        Case{"twice", 3, "李四", "“李四”在第1行和第3行重复，一个人只能保存一次：请删除重复的一行。"}}) {
    SCOPED_TRACE(c.name);
    // Put back at the end of the pass, so each case has a single fault and the final save starts
    // from valid rows.
    const std::string was = rt::GridCellText(grid, c.row, 0);
    rt::GridSetCellText(grid, c.row, 0, c.text);
    // No case uses row 2, so a cursor found on the case's row was moved by the refusal.
    rt::GridMoveCursor(grid, 2, 1);
    EXPECT_EQ(Box([&] { window.SaveCommissionPeople(); }),
              (std::pair<std::string, int>{c.message, rt::kBoxExclamation}));
    EXPECT_EQ(rt::GridCursorRow(grid), c.row);
    EXPECT_EQ(Texts(People()), before);
    rt::GridSetCellText(grid, c.row, 0, was);
  }
  // The same window saves after three refusals, with 赵六 kept as a name stored before.
  EXPECT_EQ(Box([&] { window.SaveCommissionPeople(); }).first, "保存成功！");
  EXPECT_EQ(Texts(People()),
            (commission_test::TableTexts{
                {"姓名", "提成方案"}, {"李四", "执行总额提成标准"}, {"赵六", ""}, {"张三", ""}}));
}

}  // namespace
