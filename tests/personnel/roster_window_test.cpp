/*
 * Exercises the roster window over real table and settings files: its opening, looks and layout,
 * its numbered commands and links, deletion and card changes, and the two reports fed from it. A
 * test fills the table, opens the roster through the module, acts by command number, and then
 * compares the files with what the window shows. Modal boxes are answered by a script queued
 * before the command that raises them. Several tests turn on one rule: a row must act on its own
 * record, whatever number it carries and whichever table is on display.
 */
#include "personnel/roster_window.h"

#include <gtest/gtest.h>

#include "dialogs/window_routines.h"
#include "personnel/birthday_window.h"
#include "personnel/card_layout.h"
#include "personnel/record_editor.h"
#include "personnel/roster_query.h"
#include "personnel/roster_report.h"
#include "personnel/roster_report_window.h"
#include "roster_window_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/text/random.h"
#include "support/look_table.h"
#include "support/report_look_table.h"

namespace {

using personnel_test::SeenBox;
using tarvin::RosterMode;
using tarvin::RosterWindow;

class RosterWindowTest : public personnel_test::RosterWindowFixture {
 protected:
  // Two women and three departments, so a query for 性别 = 女 gives 李四 and 王五 in rows 0 and 1, both
  // different from their places 1 and 2 in the roster.
  void AddStaff() {
    AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}, {"部门", "总部\\销售"}});
    AddEmployee({{"档案编号", "10002"}, {"姓名", "李四"}, {"性别", "女"}, {"部门", "总部\\销售部"}});
    AddEmployee({{"档案编号", "10003"}, {"姓名", "王五"}, {"性别", "女"}, {"部门", "总部"}});
  }
  // The field designer's opener as a save that drops the scheme's first field would leave it.
  void DesignerDropsTheFirstField() {
    // Nothing happens until link 1 calls the opener. The field erased is the first of the scheme,
    // which is the third column of the table, since the fixed 档案编号 and 姓名 stand before it.
    module.Openers().field_designer = [this](rt::HWND) {
      tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
      scheme.fields.erase(scheme.fields.begin());
      std::string error;
      EXPECT_TRUE(module.RebuildRoster(scheme, error)) << error;
    };
  }
  std::string Setting(const std::string& file, const std::string& section, const std::string& key) {
    return rt::ReadIniItem(file, section, key);
  }
};

TEST_F(RosterWindowTest, FirstOpeningWritesColumnsAndCardsAndShowsTheRoster) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  // The card and its reference file are both made by the first opening, as is the stored column
  // text read below.
  EXPECT_TRUE(rt::FileExists(module.PersonnelFile("drk.grd")));
  EXPECT_TRUE(rt::FileExists(module.PersonnelFile("czy.grd")));
  EXPECT_FALSE(Setting(module.SettingsFile(), "创建字段表", "字段名").empty());
  EXPECT_EQ(roster.PageSetup(), tarvin::dialogs::PageSetupText::Parse("20,20,15,15,8,5,0,A4,21.0,29.7"));
  EXPECT_EQ(roster.TitleText(), "职工花名册");
  EXPECT_EQ(roster.RowCount(), 3);
  EXPECT_EQ(roster.CountText(), "共3人");
  EXPECT_EQ(roster.Mode(), RosterMode::kWholeRoster);
  const std::vector<std::string> tiles = {roster.新建.Text(),     roster.修改.Text(),     roster.删除.Text(),
                                          roster.打印.Text(),     roster.打印设置.Text(), roster.查询.Text(),
                                          roster.表格扩展.Text(), roster.列调整.Text()};
  EXPECT_EQ(tiles, (std::vector<std::string>{"新建", "修改", "删除", "打印", "打印设置", "查询", "表格扩展",
                                             "列调整"}));
  EXPECT_EQ(roster.应用扩展.Text(), "应用扩展");
  // A second call brings the same window forward.
  module.OpenPersonnelRecords();
  // Compared by address: a second window would leave the reference held here pointing at the wrong
  // one.
  EXPECT_EQ(module.Roster(), &roster);
  // front() is evaluated only when the check fails, so it is not called on an empty list.
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

// The window's table of looks: the labels and tiles white at alpha 200; the title 黑体 22 bold, the
// filter line bold, the count 14 bold; the tiles' captions 14.
TEST_F(RosterWindowTest, TheTitleAndCountLookAsTheirTableRowsSay) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  // The looks are looked up by a label's text, so the count must read exactly this before its rows
  // can be found. The filter line is given a text below for the same reason.
  ASSERT_EQ(roster.CountText(), "共3人");
  roster.SetQueryDescription("部门：总部");
  using look_table::Look;
  using look_table::Part;
  const std::int64_t white = look_table::At(0xFFFFFF, 200);
  std::vector<look_table::LookRow> rows = {{Part::kLabel, "职工花名册", Look::kTextColour, white},
                                           {Part::kLabel, "职工花名册", Look::kFontSize, 22},
                                           {Part::kLabel, "职工花名册", Look::kFontStyle, 1},
                                           look_table::FontName(Part::kLabel, "职工花名册", "黑体"),
                                           {Part::kLabel, "部门：总部", Look::kTextColour, white},
                                           {Part::kLabel, "部门：总部", Look::kFontStyle, 1},
                                           {Part::kLabel, "共3人", Look::kTextColour, white},
                                           {Part::kLabel, "共3人", Look::kFontSize, 14},
                                           {Part::kLabel, "共3人", Look::kFontStyle, 1}};
  for (const char* tile : {"新建", "修改", "删除", "打印", "打印设置", "查询", "表格扩展", "列调整"}) {
    rows.push_back({Part::kTile, tile, Look::kTextColour, white});
    rows.push_back({Part::kTile, tile, Look::kFontSize, 14});
  }
  look_table::ExpectNoDifferences(look_table::LookDifferences(roster.form.Handle(), rows));
}

// The roster's columns and the sorted report's from their table: every title bold; in the roster
// 档案编号 and 姓名 bold on light blue, title and cells, the other columns plain.
TEST_F(RosterWindowTest, TheReportColumnsLookAsTheirTableRowsSay) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  // The colour value keeps red in its lowest byte: 238, 242, 255 are EE, F2, FF and read as
  // 0xFFF2EE.
  const std::int64_t light_blue = 0xFFF2EE, none = rt::report::kNoColor;  // RGB(238, 242, 255)
  const auto columns = [](const char* viewer, std::int64_t stressed_back, int stressed_bold) {
    std::vector<look_table::ReportColumnLook> rows;
    // Columns 0 and 1 are the stressed pair, 2 is the first plain one after them, and 13 is the
    // last column shown by default. The third item of a row tells the title from the content cell.
    for (int column : {0, 1, 2, 13}) {
      const bool stressed = column < 2;
      rows.push_back({viewer, column, true, look_table::Look::kFontStyle, 1});
      rows.push_back({viewer, column, true, look_table::Look::kBackground, stressed ? stressed_back : none});
      rows.push_back({viewer, column, false, look_table::Look::kFontStyle, stressed ? stressed_bold : 0});
      rows.push_back({viewer, column, false, look_table::Look::kBackground, stressed ? stressed_back : none});
    }
    return rows;
  };
  // Both reports' headings: the title 18 bold, the subtitle 14 bold, the two header lines 12 plain.
  const auto headings = [](const char* viewer) {
    std::vector<look_table::ReportBoxLook> rows;
    const struct {
      const char* box;
      int size, bold;
    } boxes[] = {{"主标题", 18, 1}, {"副标题", 14, 1}, {"页眉左", 12, 0}, {"页眉右", 12, 0}};
    for (const auto& box : boxes) {
      rows.push_back({viewer, box.box, look_table::Look::kFontSize, box.size});
      rows.push_back({viewer, box.box, look_table::Look::kFontStyle, box.bold});
    }
    return rows;
  };
  look_table::ExpectNoDifferences(
      look_table::LookDifferences(roster.form.Handle(), columns("人事显示器", light_blue, 1)));
  look_table::ExpectNoDifferences(look_table::LookDifferences(roster.form.Handle(), headings("人事显示器")));
  // The sorted report takes its data and settings from the roster, so the page setup is loaded
  // there before the report window is created.
  roster.ReadPageSetup();
  tarvin::RosterReportWindow sorted(roster);
  ASSERT_TRUE(sorted.Create());
  look_table::ExpectNoDifferences(
      look_table::LookDifferences(sorted.form.Handle(), columns("查询显示器1", none, 0)));
  look_table::ExpectNoDifferences(look_table::LookDifferences(sorted.form.Handle(), headings("查询显示器1")));
}

TEST_F(RosterWindowTest, TilesAndLinksFollowTheWindowWidth) {
  RosterWindow& roster = OpenRoster();
  roster.form.Restore();
  // The expected places follow from this width. The first tile starts at 1024 - 500 = 524 and the
  // eighth lies seven steps of 62 further, at 958; the links keep 370, 160 and 79 from the right
  // edge, and the display takes 1024 - 16 = 1008. Pending events are processed before reading, so
  // that the resize has reached the layout.
  roster.form.SetClientSize(1024, 700);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(roster.新建.Left(), 524);
  EXPECT_EQ(roster.列调整.Left(), 524 + 7 * 62);
  EXPECT_EQ(roster.设置栏目.Left(), 654);
  EXPECT_EQ(roster.设置选填内容.Left(), 864);
  EXPECT_EQ(roster.应用扩展.Left(), 945);
  EXPECT_EQ(roster.人事显示器.Width(), 1008);
  EXPECT_EQ(roster.人事显示器.Height(), 700 - 138 - 8);
}

// On a screen narrower than the title's end the title runs under the tiles: a click on a tile's
// picture (its upper half, where the title's line lies) opens the tile's command.
TEST_F(RosterWindowTest, ATilesPictureUnderTheTitleOpensItsCommandOnANarrowScreen) {
  RosterWindow& roster = OpenRoster();
  roster.form.Restore();
  roster.form.SetClientSize(800, 600);
  rt::test::ProcessPendingEvents();
  int opened = 0;
  module.Openers().column_visibility = [&opened](rt::HWND) { ++opened; };
  // With the placing rule of the wider window the tile starts at 800 - 500 + 7 * 62 = 734, while
  // the title reaches from 16 to 816. Without this overlap the click below would prove nothing
  // about which of the two receives it.
  ASSERT_LT(roster.列调整.Left() + roster.列调整.Width(), 16 + 800) << "the tile lies under the title";
  rt::test::Mouse(roster.Handle(), rt::test::MouseAction::kClick,
                  roster.列调整.Left() + roster.列调整.Width() / 2, roster.列调整.Top() + 14);
  rt::test::ProcessPendingEvents();
  // Exactly one call: the click must reach the tile and must not run its command twice.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(surprises.empty());
}

// Twelve stored items lose the last two, and seven gain three empty ones. An empty text is not
// padded to ten blanks but gives the defaults. One open roster serves the three cases, because
// ReadPageSetup goes back to the file at each call.
TEST_F(RosterWindowTest, PageSetupIsCutOrPaddedToTenItems) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"1,2,3,4,5,6,1,B5,18,25,x,y", "1,2,3,4,5,6,1,B5,18,25"},
      {"1,2,3,4,5,6,1", "1,2,3,4,5,6,1,,,"},
      {"", "20,20,15,15,8,5,0,A4,21.0,29.7"},
  };
  RosterWindow& roster = OpenRoster();
  for (const auto& c : cases) {
    rt::WriteIniItem(module.SettingsFile(), "花名册", "边距文本", c.stored);
    roster.ReadPageSetup();
    EXPECT_EQ(roster.PageSetup(), tarvin::dialogs::PageSetupText::Parse(c.expected)) << c.stored;
  }
}

TEST_F(RosterWindowTest, DeleteAsksForASelectionThenConfirmation) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  // No row: a question-icon box of kind 0, one 确认 button.
  roster.SelectRow(-1);
  Answer();
  roster.RosterCommand(3);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], (SeenBox{"请选择删除对象", {"确认"}}));
  // Refused: nothing changes.
  roster.SelectRow(1);
  // The box is closed instead of pressing 取消, and closing must count as a refusal.
  Answer(1, false);
  roster.RosterCommand(3);
  EXPECT_EQ(Boxes().back(), (SeenBox{"确定要删除当前选中记录吗?", {"确认", "取消"}}));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四", "王五"}));
  // The refusal left row 1 selected, so the command can be repeated without choosing the row
  // again.
  Answer();
  roster.RosterCommand(3);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "王五"}));
  EXPECT_EQ(roster.RowCount(), 2);
  // The selection keeps its index, so it now stands on 王五, who moved up into 李四's place.
  EXPECT_EQ(roster.SelectedRow(), 1);
  EXPECT_EQ(roster.CountText(), "共2人");
}

TEST_F(RosterWindowTest, ARowOfANumberHeldTwiceIsChangedAndDeletedAlone) {
  // A roster kept before numbers were checked: two people share 10001.
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}});
  // The ordinary way of adding a record checks the number, so the second holder of 10001 has to be
  // written around that check.
  AddUncheckedEmployee({{"档案编号", "10001"}, {"姓名", "张三丰"}});
  AddEmployee({{"档案编号", "10002"}, {"姓名", "李四"}});
  RosterWindow& roster = OpenRoster();
  // Row 1 is the second holder. A deletion that searched by number would stop at 张三 in row 0.
  roster.SelectRow(1);
  Answer();
  roster.RosterCommand(3);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四"}));
  // The record editor's 修改 and 删除 likewise take the card's own record.
  AddUncheckedEmployee({{"档案编号", "10001"}, {"姓名", "张三丰"}});
  // The record was added to the file behind the open window; without a refresh the roster has no
  // row 2 to select. It is appended, so 张三丰 now comes after 李四.
  roster.RefreshRoster();
  roster.SelectRow(2);
  roster.RosterCommand(2);
  ASSERT_NE(roster.Editor(), nullptr);
  // The card's layout decides where a value sits, so the cell is asked for by field name. The text
  // is then put into the grid as typing would leave it.
  const tarvin::CardField height = roster.Editor()->FieldCell("身高");
  rt::GridSetCellText(roster.Editor()->表格1.Grid(), height.row, height.column, "180");
  Answer();
  roster.Editor()->SaveCardChanges();
  // The order is 张三, 李四, 张三丰: the new height must stand in the last record, with the first holder
  // of the number still blank.
  EXPECT_EQ(Column(module.RosterPath(), "身高"), (std::vector<std::string>{"", "", "180"}));
  Answer();
  roster.Editor()->DeleteCardRecord();
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四"}));
  EXPECT_TRUE(surprises.empty());
}

// A roster kept before numbers were checked: 张三 (男) and 张三丰 (女) share 10001, or both have no
// number. Asked for 性别 = 女, her row's 删除 and her card's 修改 and 删除 act on her record alone,
// never on the first record of the number, which the query does not show.
TEST_F(RosterWindowTest, AQueryRowActsOnItsOwnRecordOfANumberHeldTwiceOrNone) {
  for (const std::string number : {"10001", ""}) {
    SCOPED_TRACE(number);
    {
      // The table still holds 张三 from the first pass when the second begins. The inner scope ends
      // this handle's life before more records are added and the roster opens.
      rt::TableFile roster;
      ASSERT_TRUE(roster.Open(module.RosterPath(), Password()));
      ASSERT_TRUE(roster.RemoveAll());
    }
    AddUncheckedEmployee({{"档案编号", number}, {"姓名", "张三"}, {"性别", "男"}});
    AddUncheckedEmployee({{"档案编号", number}, {"姓名", "张三丰"}, {"性别", "女"}});
    RosterWindow& roster = OpenRoster();
    QueryThroughWindow(roster, "性别", "女");
    ASSERT_EQ(roster.RowCount(), 1);
    // Row 0 of the result is record 1 of the roster, and neither place nor number alone tells the
    // two people apart: row 0 of the whole roster is 张三, who has the same number.
    roster.SelectRow(0);
    Answer();
    roster.RosterCommand(3);
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三"}));
    EXPECT_EQ(roster.RowCount(), 0);

    // She was deleted from both tables, so she is added again and the query repeated to give the
    // window a row for her.
    AddUncheckedEmployee({{"档案编号", number}, {"姓名", "张三丰"}, {"性别", "女"}});
    QueryThroughWindow(roster, "性别", "女");
    roster.SelectRow(0);
    roster.RosterCommand(2);
    tarvin::RecordEditorWindow* editor = roster.Editor();
    ASSERT_NE(editor, nullptr);
    const auto type = [editor](const std::string& field, const std::string& text) {
      // ASSERT_GE leaves this lambda alone, not the test. A field absent from the card is reported
      // by name, and nothing is written to a negative cell.
      const tarvin::CardField cell = editor->FieldCell(field);
      ASSERT_GE(cell.row, 0) << field;
      rt::GridSetCellText(editor->表格1.Grid(), cell.row, cell.column, text);
    };
    type("身高", "165");
    // A card without a number is refused; she takes one.
    if (number.empty()) type("档案编号", "10009");
    Answer();
    editor->SaveCardChanges();
    EXPECT_EQ(BoxTexts().back(), "修改完成！");
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "张三丰"}));
    EXPECT_EQ(Column(module.RosterPath(), "身高"), (std::vector<std::string>{"", "165"}));
    // With a shared 10001 neither number changes. With empty numbers, her record takes 10009 and
    // 张三's must stay empty.
    EXPECT_EQ(Column(module.RosterPath(), "档案编号"),
              (std::vector<std::string>{number, number.empty() ? "10009" : number}));
    // The change has to reach the query result too, or the row on display would keep the old card.
    EXPECT_EQ(Column(roster.QueryResultTable(), "身高"), (std::vector<std::string>{"165"}));
    Answer();
    editor->DeleteCardRecord();
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三"}));
    EXPECT_EQ(Column(roster.QueryResultTable(), "姓名"), (std::vector<std::string>{}));
    // The next pass then opens a new window over the emptied table and does not inherit this query
    // or editor.
    module.CloseRoster();
  }
  EXPECT_TRUE(surprises.empty());
}

// A query row deleted moves the roster records after it up by one: the rows after it follow, so a
// later 修改 of one still reaches her record, not the one now at her old place.
TEST_F(RosterWindowTest, AQueryRowKeepsItsRecordAfterAnEarlierRowIsDeleted) {
  // The four share one number, so the number cannot rescue a wrong place. The query keeps 张三丰 and
  // 张三英, who are records 1 and 2 of the roster.
  AddUncheckedEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}});
  AddUncheckedEmployee({{"档案编号", "10001"}, {"姓名", "张三丰"}, {"性别", "女"}});
  AddUncheckedEmployee({{"档案编号", "10001"}, {"姓名", "张三英"}, {"性别", "女"}});
  AddUncheckedEmployee({{"档案编号", "10001"}, {"姓名", "张三杰"}, {"性别", "男"}});
  RosterWindow& roster = OpenRoster();
  QueryThroughWindow(roster, "性别", "女");
  roster.SelectRow(0);
  Answer();
  roster.RosterCommand(3);
  ASSERT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "张三英", "张三杰"}));
  // 张三英 is now row 0 of the result and record 1 of the roster. Had her remembered place stayed at
  // 2, the change would land on 张三杰.
  roster.SelectRow(0);
  roster.RosterCommand(2);
  ASSERT_NE(roster.Editor(), nullptr);
  const tarvin::CardField height = roster.Editor()->FieldCell("身高");
  rt::GridSetCellText(roster.Editor()->表格1.Grid(), height.row, height.column, "165");
  Answer();
  roster.Editor()->SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "修改完成！");
  EXPECT_EQ(Column(module.RosterPath(), "身高"), (std::vector<std::string>{"", "165", ""}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RosterWindowTest, DeletingAQueryRowTakesThatPersonFromBothTables) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  // This helper runs the query directly and switches the roster's mode itself, without the 查询
  // window. The description and mode are set before the refresh, which then loads the result
  // table.
  ShowQuery(roster, "性别", "女");
  EXPECT_EQ(roster.RowCount(), 2);
  // Row 1 of the result is 王五, while record 1 of the roster is 李四. Using the row as a roster place
  // would remove the wrong woman.
  roster.SelectRow(1);
  Answer();
  roster.RosterCommand(3);
  EXPECT_EQ(Column(roster.QueryResultTable(), "姓名"), (std::vector<std::string>{"李四"}));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四"}));
  EXPECT_EQ(roster.CountText(), "共1人");
}

// A description is split at "：" and must give exactly two parts, the field and the value. With
// none or two of these marks the title remains and the other headings are empty. The roster joins
// value and count in one line, while the sorted report puts field and count on the left and the
// value on the right.
TEST_F(RosterWindowTest, QueryHeadingsComeFromTheDescription) {
  const struct {
    const char* description;
    tarvin::RosterHeadings roster;
    tarvin::RosterHeadings sorted;
  } cases[] = {
      {"部门：销售部",
       {"职工花名册", "范围查询结果", "销售部     共2人", "查询对象：部门"},
       {"职工花名册", "范围查询结果", "对象：部门/人数：共2人", "范围：销售部"}},
      {"部门销售部", {"职工花名册", "", "", ""}, {"职工花名册", "", "", ""}},
      {"部门：销售：部", {"职工花名册", "", "", ""}, {"职工花名册", "", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tarvin::RosterReportHeadings("职工花名册", c.description, "共2人"), c.roster) << c.description;
    EXPECT_EQ(tarvin::SortedReportHeadings("职工花名册", c.description, "共2人"), c.sorted) << c.description;
  }
}

TEST_F(RosterWindowTest, ReportColumnsFollowTheVisibleFlagsAndADesignerSave) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  rt::report::DetailGrid* grid = roster.roster_report.Grid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->Columns.size(), 34u);
  // The flags hide columns without removing them: the grid has all 34, and place 14, the
  // fifteenth, is the first one not shown.
  EXPECT_TRUE(grid->Columns[13].Visible);   // 体重, the 14th field
  EXPECT_FALSE(grid->Columns[14].Visible);  // hidden, still fetched
  EXPECT_EQ(grid->Columns[0].ContentCell.BackColor, 0xFFF2EEu);
  EXPECT_FALSE(grid->Columns[2].ContentCell.Font.Bold);

  // A designer save drops a field: the opener returns and the roster shows the new columns.
  DesignerDropsTheFirstField();
  roster.OpenPersonnelSubWindow(1);
  // The grid is asked for again, because the designer's save makes the roster build its columns
  // anew and the earlier pointer may not belong to them.
  grid = roster.roster_report.Grid();
  ASSERT_EQ(grid->Columns.size(), 33u);
  // One field fewer gives 33 columns, and the field after the dropped one moves into place 2. The
  // three people remain, since the rebuild carries their records over.
  EXPECT_EQ(grid->Columns[2].Name, "文化程度");
  EXPECT_EQ(roster.RowCount(), 3);
  // Empty slots do nothing.
  roster.OpenPersonnelSubWindow(2);
  roster.RosterCommand(8);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RosterWindowTest, CustomPaperPrintsLandscapeWithItsMargins) {
  rt::report::Report report;
  // Margins are stored in millimetres and set in centimetres, so 20 becomes 2.0 and 15 becomes
  // 1.5. The seventh item, 1, asks for landscape, which the printer setup writes as 2, and 自定义
  // becomes 256, the Windows number for a user-defined paper. The width and height are passed on
  // as stored, without being swapped for landscape.
  tarvin::ApplyRosterPageSetup(report,
                               tarvin::dialogs::PageSetupText::Parse("20,20,15,15,8,5,1,自定义,18.0,12.0"));
  const rt::report::PrinterSetup& p = report.Printer();
  EXPECT_EQ(p.Size, 256);
  EXPECT_EQ(p.Orientation, 2);
  EXPECT_DOUBLE_EQ(p.Width, 18.0);
  EXPECT_DOUBLE_EQ(p.Height, 12.0);
  EXPECT_DOUBLE_EQ(p.LeftMargin, 2.0);
  EXPECT_DOUBLE_EQ(p.TopMargin, 1.5);
  tarvin::BuildRosterReportHeader(
      report, {}, tarvin::dialogs::PageSetupText::Parse("20,20,15,15,8,5,1,自定义,18.0,12.0"));
  ASSERT_TRUE(report.Definition().PageFooter.has_value());
  // The sixth item, 5, is the footer's height in millimetres, hence 0.5.
  EXPECT_DOUBLE_EQ(report.Definition().PageFooter->Height, 0.5);
}

TEST_F(RosterWindowTest, SkinButtonKeepsTheLastPictureUnderTheSubWindowKey) {
  RosterWindow& roster = OpenRoster();
  int n = 0;
  rt::SetRandomForTest([&n](int, int) { return ++n; });
  for (int i = 0; i < 6; ++i) roster.ChangeSkin();
  // An empty function puts the ordinary random source back; the counter captured above ends with
  // this test.
  rt::SetRandomForTest({});
  EXPECT_EQ(Setting(rt::JoinPath(context.program_folder, "zovo.ini"), "皮肤", "子窗"),
            rt::JoinPath(context.program_folder, "skin\\bk\\6.jpg"));
}

TEST_F(RosterWindowTest, EmptyRosterCountsNobody) {
  RosterWindow& roster = OpenRoster();
  EXPECT_EQ(roster.RowCount(), 0);
  // The count line must be written for an empty table as well, not left blank.
  EXPECT_EQ(roster.CountText(), "共0人");
}

}  // namespace

namespace {

TEST_F(RosterWindowTest, LinksAndMenuItemsOpenTheSettingWindowsOverTheRoster) {
  RosterWindow& roster = OpenRoster();
  std::vector<std::string> opened;
  rt::HWND owner = 0;
  auto slot = [&](const char* name) {
    // The name is copied into the opener, while the list and the owner are shared by reference.
    // The module keeps these openers, so they may be called only while this test's locals exist.
    return [&opened, &owner, name](rt::HWND o) {
      opened.push_back(name);
      owner = o;
    };
  };
  tarvin::PersonnelOpeners& openers = module.Openers();
  openers.field_designer = slot("栏目");
  openers.card_designer = slot("卡片");
  openers.departments = slot("部门");
  openers.option_lists = slot("选填");
  openers.column_visibility = slot("列");
  // Links 1 to 4 run in the order designer, card, departments, options. The menu's 设置部门 uses the
  // same slot as link 3, which is why 部门 appears twice in the expected list.
  for (int link = 1; link <= 4; ++link) roster.OpenPersonnelSubWindow(link);
  roster.RosterCommand(8);
  EXPECT_TRUE(roster.form.Menu().Choose("设置部门"));
  EXPECT_EQ(opened, (std::vector<std::string>{"栏目", "卡片", "部门", "选填", "列", "部门"}));
  // The owner holds what the last opener received. It must be the roster's handle, so that a
  // setting window opens over the roster.
  EXPECT_EQ(owner, roster.Handle());
  // 应用扩展 and the menu item 生日唤醒 open the birthday reminder beside the roster, once.
  roster.OpenPersonnelSubWindow(5);
  tarvin::BirthdayReminderWindow* birthday = roster.Birthday();
  ASSERT_NE(birthday, nullptr);
  EXPECT_TRUE(roster.form.Menu().Choose("生日唤醒"));
  // The menu item must find the window opened by link 5 and not make a second one; the address
  // shows it.
  EXPECT_EQ(roster.Birthday(), birthday);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

TEST_F(RosterWindowTest, AStoredSkinWhoseFileIsGoneGivesTheDefaultPicture) {
  const std::string fallback = rt::JoinPath(context.program_folder, "skin\\bk\\3.jpg");
  rt::CreateFolder(rt::JoinPath(context.program_folder, "skin"));
  rt::CreateFolder(rt::JoinPath(context.program_folder, "skin\\bk"));
  // The bytes are no image. They serve to recognise which file was read, and the roster opened
  // below must also get by with a picture it cannot draw, without raising a box.
  ASSERT_TRUE(rt::WriteFileBytes(fallback, "default picture"));
  rt::WriteIniItem(rt::JoinPath(context.program_folder, "zovo.ini"), "皮肤", "子窗", "/gone/skin/bk/5.jpg");
  EXPECT_EQ(tarvin::dialogs::ReadWindowSkin(context.program_folder, "子窗", "skin\\bk\\3.jpg"),
            "default picture");
  OpenRoster();
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

TEST_F(RosterWindowTest, TheSortedReportShowsTheQueryWithItsHeadings) {
  AddStaff();
  // The fifth item is the header's height in millimetres: 12 must become 1.2 below. It differs
  // from the default 8, so a report that ignored the stored text would show 0.8.
  rt::WriteIniItem(module.SettingsFile(), "花名册", "边距文本", "20,20,15,15,12,5,0,A4,21.0,29.7");
  RosterWindow& roster = OpenRoster();
  ShowQuery(roster, "性别", "女");
  roster.ReadPageSetup();
  tarvin::RosterReportWindow sorted(roster);
  ASSERT_TRUE(sorted.Create());
  EXPECT_EQ(sorted.查询显示器1.RowCount(), 2);
  rt::report::Report& report = sorted.sorted_report;
  // The description 性别：女 is split into its field and value here, and the count is that of the
  // query, not of the three people in the roster.
  EXPECT_EQ(report.ControlByName("页眉左")->Text, "对象：性别/人数：共2人");
  EXPECT_EQ(report.ControlByName("页眉右")->Text, "范围：女");
  ASSERT_NE(report.SectionByName("页眉头"), nullptr);
  EXPECT_TRUE(report.SectionByName("页眉头")->Visible);
  EXPECT_DOUBLE_EQ(report.SectionByName("页眉头")->Height, 1.2);
  // Nothing is stressed in the sorted report.
  EXPECT_EQ(report.Grid()->Columns[0].ContentCell.BackColor, rt::report::kNoColor);
  EXPECT_TRUE(sorted.form.IsMaximised());
}

// A card written without its reference would never be written again (drk.grd is there) and no
// value of it could be edited.
TEST_F(RosterWindowTest, ADefaultCardThatCannotBeWrittenIsSaidAndTriedAgain) {
  const std::string reference = module.PersonnelFile("czy.grd");
  // A folder in the reference file's place makes writing that file fail, whatever rights the test
  // runs with.
  ASSERT_TRUE(rt::CreateFolder(reference));
  Answer();
  OpenRoster();
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("czy.grd"), std::string::npos);
  // The card must be absent too, because its presence is what tells a later opening that nothing
  // needs writing.
  EXPECT_FALSE(rt::FileExists(module.PersonnelFile("drk.grd")));
  // Opening again while the window exists would just bring it forward, so it is closed first to
  // make the defaults be tried once more.
  module.CloseRoster();
  ASSERT_TRUE(rt::RemoveFolderTree(reference));
  OpenRoster();
  EXPECT_TRUE(rt::FileExists(module.PersonnelFile("drk.grd")));
  // The path must now be a file: the folder that blocked it was removed, and the second opening
  // wrote the reference in its place.
  EXPECT_FALSE(rt::IsDirectoryPath(reference));
  EXPECT_TRUE(rt::FileExists(reference));
}

// The report fills its columns by position: a query result of the old fields would put each
// value under its neighbour's title.
TEST_F(RosterWindowTest, ADesignerSaveDoesNotShowAnOldQueryResultUnderTheNewColumns) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  ShowQuery(roster, "性别", "女");
  // Installed after the query, so the result table still has the old 34 fields when the save
  // reduces the roster to 33.
  DesignerDropsTheFirstField();
  roster.OpenPersonnelSubWindow(1);
  const rt::report::Recordset& records = roster.roster_report.Grid()->Recordset;
  const int field = records.FindField("部门");
  // This check has to stop the test, since the value is used as an index into the records below.
  ASSERT_GE(field, 0);
  std::vector<std::string> shown;
  for (const rt::report::Record& record : records.Records())
    shown.push_back(rt::report::PlainText(record.values[static_cast<std::size_t>(field)]));
  // Three departments, 张三's among them, show that the rows come from the whole roster and no
  // longer from the query for 女.
  EXPECT_EQ(shown, (std::vector<std::string>{"总部\\销售", "总部\\销售部", "总部"}));
  EXPECT_EQ(roster.Mode(), tarvin::RosterMode::kWholeRoster);
  EXPECT_EQ(roster.QueryDescription(), "");
}

TEST_F(RosterWindowTest, TheSortedReportSaysWhyItsTableCannotBeRead) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  ShowQuery(roster, "性别", "女");
  // The roster has already loaded its rows. The sorted report opens the result file for itself, so
  // the damage shows when its window is created.
  ASSERT_TRUE(rt::WriteFileBytes(roster.QueryResultTable(), "not a table"));
  Answer();
  tarvin::RosterReportWindow sorted(roster);
  // Create still succeeds: an unreadable table is told in one box, and the window opens without
  // rows.
  ASSERT_TRUE(sorted.Create());
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(Boxes()[0].text.empty());
  EXPECT_EQ(sorted.查询显示器1.RowCount(), 0);
}

}  // namespace

namespace {

TEST_F(RosterWindowTest, PrintSettingsAreReadAgainWhenTheirWindowCloses) {
  RosterWindow& roster = OpenRoster();
  // Command 5 returns only after the settings window has closed, so its handler is queued
  // beforehand and runs inside that window's loop. It stores a new text and posts the close
  // message, and returning no value lets the loop go on to handle it.
  script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "打印设置");
    // As its 保存 would, then closed.
    rt::WriteIniItem(module.SettingsFile(), "花名册", "边距文本", "10,10,10,10,8,5,1,B5,18.2,25.7");
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  roster.RosterCommand(5);
  EXPECT_EQ(script.Pending(), 0);
  // The values differ from the defaults the roster opened with, so they can only have come from a
  // second reading after the window closed.
  EXPECT_EQ(roster.PageSetup(), tarvin::dialogs::PageSetupText::Parse("10,10,10,10,8,5,1,B5,18.2,25.7"));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RosterWindowTest, ADateNeverGivenShowsEmptyInTheReport) {
  AddStaff();
  {
    // The date goes straight into the first record, 张三's, and the scope ends the table's use
    // before the roster opens. The other two keep the date field as it was when they were added.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.RosterPath(), Password()));
    ASSERT_TRUE(table.First());
    ASSERT_TRUE(table.Write("出生年月", rt::DateTime::FromParts(1980, 2, 29)));
  }
  RosterWindow& roster = OpenRoster();
  const rt::report::Recordset& records = roster.roster_report.Grid()->Recordset;
  const int field = records.FindField("出生年月");
  ASSERT_GE(field, 0);
  std::vector<std::string> shown;
  for (const rt::report::Record& record : records.Records())
    shown.push_back(field < static_cast<int>(record.values.size())
                        ? rt::report::PlainText(record.values[static_cast<std::size_t>(field)])
                        : std::string());
  // A given date appears in the card's form. A date not given must become an empty text, not the
  // value the table stores for an empty date.
  EXPECT_EQ(shown, (std::vector<std::string>{"1980年2月29日", "", ""}));
}

}  // namespace
