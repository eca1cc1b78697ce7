// A walk over the roster's own windows: 花名册, its query window, the sorted report and the birthday
// reminder with the input box it asks its field's name in. Each either takes no typing or declares the fields
// its text reaches.
#include <gtest/gtest.h>

#include "core/table_schema.h"
#include "personnel/birthday_window.h"
#include "personnel/personnel_tables.h"
#include "personnel/roster_query_window.h"
#include "personnel/roster_report_window.h"
#include "roster_window_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

class RosterEntriesTest : public personnel_test::RosterWindowFixture {
 protected:
  RosterEntriesTest() { tarvin::RegisterPersonnelTables(registry); }
  void WalkRosterWindows();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(RosterEntriesTest, EveryBoxOfTheRosterWindowsTakesNoMoreThanItsFieldHolds) {
  AddEmployee({{"档案编号", "1"}, {"姓名", "甲"}, {"性别", "女"}});
  WalkRosterWindows();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RosterEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddEmployee({{"档案编号", "1"}, {"姓名", "甲"}, {"性别", "女"}});
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] { WalkRosterWindows(); });
}

TEST_F(RosterEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddEmployee({{"档案编号", "1"}, {"姓名", "甲"}, {"性别", "女"}});
  write_refusal::Options options{folder.path(), "花名册"};
  // 新建 opens the card over the roster's tiles, so its 修改 and 删除 are pressed on that card: the
  // employee is chosen in the roster again, as a person does, and the card shows her record.
  options.typed = {{"花名册", [this](rt::HWND) {
                      tarvin::RosterWindow* roster = module.Roster();
                      if (roster == nullptr) return;
                      roster->SelectRow(-1);
                      roster->SelectRow(0);
                    }}};
  write_refusal::SweepRefusedWrites(options, [this] { WalkRosterWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(RosterEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddEmployee({{"档案编号", "1"}, {"姓名", "甲"}, {"性别", "女"}});
  said_stored::WalkOptions options{folder.path(), Password()};
  options.kept_by_no_save = {{"查询", "the roster's search"}};
  said_stored::SweepWalk(options, [this] { WalkRosterWindows(); });
}

void RosterEntriesTest::WalkRosterWindows() {
  const entry_walk::AtEnd closed([this] { module.CloseRoster(); });
  tarvin::RosterWindow& roster = OpenRoster();
  // The employee chosen, as a person chooses whom 修改 and 删除 act on.
  roster.SelectRow(0);
  entry_walk::ExpectEntriesDeclared(roster.Handle(), "花名册", registry);

  roster.RosterCommand(6);
  ASSERT_NE(roster.Query(), nullptr);
  entry_walk::ExpectEntriesDeclared(roster.Query()->form.Handle(), "查询", registry);

  roster.OpenPersonnelSubWindow(5);
  ASSERT_NE(roster.Birthday(), nullptr);
  entry_walk::ExpectEntriesDeclared(roster.Birthday()->form.Handle(), "生日唤醒", registry);
  entry_walk::ExpectWalkedInputBox(script, "出生年月名称链接", registry);
  roster.Birthday()->SetBirthdayField();
  EXPECT_EQ(script.Pending(), 0);

  ShowQuery(roster, "性别", "女");
  tarvin::RosterReportWindow sorted(roster);
  ASSERT_TRUE(sorted.Create());
  entry_walk::ExpectEntriesDeclared(sorted.form.Handle(), "应用扩展", registry);
}

}  // namespace
