// A walk over the personnel record editor: every card cell a person types into declares the roster
// field it takes, with the width the roster has as its owner designed it, and the overlays that put
// text into a cell take no more than that cell.
#include <gtest/gtest.h>

#include "personnel/record_editor.h"
#include "personnel/roster_rebuild.h"
#include "personnel/roster_scheme.h"
#include "roster_window_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

using tarvin::RecordEditorWindow;

class PersonnelEntriesTest : public personnel_test::RosterWindowFixture {
 protected:
  PersonnelEntriesTest() { tarvin::RegisterPersonnelTables(registry); }
  // The roster's field list as its file stands: the owner designs it, so the registry's default
  // scheme is not what the card's cells must match. Its names go where the program declares.
  entry_walk::StandingTables Roster() const {
    rt::TableFile roster;
    EXPECT_TRUE(roster.Open(module.RosterPath(), Password())) << rt::TableLastError();
    std::vector<rt::FieldDesc> fields = roster.Fields();
    tarvin::DeclareRosterFlows(fields);
    return {{"rsk\\hmc", fields, {}}};
  }
  RecordEditorWindow& OpenEditor(bool new_record) {
    tarvin::RosterWindow& roster = OpenRoster();
    roster.RosterCommand(new_record ? 1 : 2);
    EXPECT_NE(roster.Editor(), nullptr);
    rt::test::ProcessPendingEvents();
    return *roster.Editor();
  }
  int CellLimit(RecordEditorWindow& editor, const std::string& field) {
    const tarvin::CardField cell = editor.FieldCell(field);
    EXPECT_GE(cell.row, 0) << field;
    return rt::GridCellMaxLength(editor.表格1.Grid(), cell.row, cell.column);
  }
  void WalkRecordEditor();

  tarvin::TableSchemaRegistry registry;
};

// New and loaded cards alike: text fields take their width, memo clauses any length, dates and the
// department (chosen from the tree) none typed as text.
TEST_F(PersonnelEntriesTest, EveryCardCellTakesNoMoreThanItsRosterFieldHolds) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"部门", "总部"}});
  WalkRecordEditor();
}

TEST_F(PersonnelEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"部门", "总部"}});
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] { WalkRecordEditor(); });
}

TEST_F(PersonnelEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"部门", "总部"}});
  write_refusal::Options options{folder.path(), "人事档案"};
  options.open_findings = {
      {"花名册编辑 | 修改 | rsk/hmc.edb",
       "修改 changes the card 保存 stored just before; with hmc.edb refusing that 保存 stored nothing, "
       "so 修改 finds no record and says 尚未保存本条信息 instead (nothing written)"},
      {"花名册编辑 | 删除 | rsk/hmc.edb",
       "删除 deletes the card 保存 stored just before; with hmc.edb refusing that 保存 stored nothing, "
       "so the card holds no record and 删除 says 请选择删除对象 instead (nothing written)"}};
  write_refusal::SweepRefusedWrites(options, [this] { WalkRecordEditor(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(PersonnelEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"部门", "总部"}});
  said_stored::WalkOptions options{folder.path(), Password()};
  // A new card is stored by 保存, an opened record's by 修改. A new card stored once takes no second
  // 保存 (its number is taken): each entry has a fresh card from 新建, given a number of its own.
  options.saves = {{"花名册编辑 (修改)", "修改"}};
  int cards = 0;
  options.renew = {{"花名册编辑 (新建)", [this, &cards](rt::HWND form) {
                      for (const said_stored::Save& fresh : said_stored::SavesOf(form, "新建")) fresh.press();
                      RecordEditorWindow& editor = *module.Roster()->Editor();
                      const tarvin::CardField number = editor.FieldCell("档案编号");
                      rt::GridSetCellText(editor.表格1.Grid(), number.row, number.column,
                                          std::to_string(20001 + cards++));
                    }}};
  const std::vector<std::string> swept = said_stored::SweepWalk(options, [this] { WalkRecordEditor(); });
  said_stored::ExpectFormsSwept(swept, {"花名册编辑 (新建)", "花名册编辑 (修改)"});
}

void PersonnelEntriesTest::WalkRecordEditor() {
  const entry_walk::AtEnd closed([this] { module.CloseRoster(); });
  for (const bool new_record : {true, false}) {
    RecordEditorWindow& editor = OpenEditor(new_record);
    if (!new_record) module.Roster()->SelectRow(0);  // the card shows the employee's record
    entry_walk::ExpectEntriesDeclared(
        editor.form.Handle(), new_record ? "花名册编辑 (新建)" : "花名册编辑 (修改)", registry, Roster());
    const struct {
      const char* field;
      int limit;
    } cases[] = {{"档案编号", 10}, {"姓名", 20}, {"籍贯", 10}, {"出生年月", 0}, {"部门", 0}, {"个人简历", 0}};
    for (const auto& c : cases) EXPECT_EQ(CellLimit(editor, c.field), c.limit) << c.field;
    module.CloseRoster();
  }
}

// The owner narrows 籍贯: the card takes the widths the table has now, and its list and
// clause overlays take the limit of the cell they are laid over.
TEST_F(PersonnelEntriesTest, TheCardTakesTheWidthsOfTheRosterAsDesigned) {
  tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
  for (tarvin::RosterTableField& field : scheme.fields)
    if (field.name == "籍贯") field.length = "4";
  std::string columns, error;
  ASSERT_TRUE(tarvin::RebuildRosterTable({module.RosterPath(), module.ScratchFile("lsrssjk.edb"),
                                          module.SettingsFile(), module.Context().program_folder},
                                         scheme, Password(), columns, error))
      << error;

  RecordEditorWindow& editor = OpenEditor(true);
  entry_walk::ExpectEntriesDeclared(editor.form.Handle(), "花名册编辑", registry, Roster());
  // Checked against the shipped scheme instead, the narrowed field is the one found wrong.
  const auto faults = entry_walk::EntryFaults(editor.form.Handle(), "花名册编辑", registry);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults.begin()->second, "width of rsk\\hmc.籍贯 declared wrong");
  EXPECT_EQ(CellLimit(editor, "籍贯"), 4);

  const tarvin::CardField place = editor.FieldCell("籍贯");
  rt::GridMoveCursor(editor.表格1.Grid(), place.row, place.column);
  editor.OnCellEditorShown(place.row, place.column, 0, 0, 80, 20);
  EXPECT_EQ(editor.ShownOverlay(), tarvin::CardOverlay::kList);
  rt::test::Type(editor.组合框1.Handle(), "湖南长沙");
  EXPECT_EQ(editor.组合框1.Text(), "湖南");
  EXPECT_EQ(rt::GridCellText(editor.表格1.Grid(), place.row, place.column), "湖南");
  const tarvin::CardField clause = editor.FieldCell("个人简历");
  editor.OnCellEditorShown(clause.row, clause.column, 0, 0, 300, 100);
  EXPECT_EQ(editor.ShownOverlay(), tarvin::CardOverlay::kClause);
  EXPECT_EQ(editor.超级编辑框1.MaxLength(), 0);
  entry_walk::ExpectEntriesDeclared(editor.form.Handle(), "花名册编辑", registry, Roster());
}

}  // namespace
