#include "personnel/record_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/key_holders.h"
#include "personnel/card_layout.h"
#include "personnel/roster_query.h"
#include "personnel/roster_scheme.h"
#include "roster_window_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"

namespace {

using personnel_test::SeenBox;
using tarvin::CardOverlay;
using tarvin::RecordEditorWindow;
using tarvin::RosterMode;
using tarvin::RosterWindow;

class RecordEditorTest : public personnel_test::RosterWindowFixture {
 protected:
  void AddStaff() {
    AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}, {"部门", "总部\\销售\\一组"}});
    AddEmployee({{"档案编号", "10002"}, {"姓名", "李四"}, {"性别", "女"}, {"部门", "总部"}});
  }
  // The roster with its editor open on a new card (or on the selected row).
  RecordEditorWindow& OpenEditor(RosterWindow& roster, bool new_record = true) {
    roster.RosterCommand(new_record ? 1 : 2);
    RecordEditorWindow* editor = roster.Editor();
    EXPECT_NE(editor, nullptr);
    return *editor;
  }
  static void Type(RecordEditorWindow& editor, const std::string& field, const std::string& text) {
    const tarvin::CardField cell = editor.FieldCell(field);
    ASSERT_GE(cell.row, 0) << field;
    rt::GridSetCellText(editor.表格1.Grid(), cell.row, cell.column, text);
  }
  // The default card with the label `from` turned into `to`, saved as the designer saves it.
  void RelabelCard(const std::string& from, const std::string& to) {
    const std::string folder = module.Context().personnel_folder;
    ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(folder));
    const rt::GridHandle card = rt::CreateGrid();
    const rt::GridHandle reference = rt::CreateGrid();
    ASSERT_TRUE(rt::GridLoadFile(card, rt::JoinPath(folder, tarvin::kCardFile)));
    ASSERT_TRUE(rt::GridLoadFile(reference, rt::JoinPath(folder, tarvin::kReferenceCardFile)));
    for (const tarvin::CardField& label : tarvin::CardFields(card, reference)) {
      if (label.name != from) continue;
      const int at = rt::GridMergedRange(card, label.row, label.column - 1).left;
      for (const rt::GridHandle grid : {card, reference}) rt::GridSetCellText(grid, label.row, at, to);
    }
    ASSERT_TRUE(tarvin::SaveCardLayouts(card, reference, folder, folder));
    rt::DestroyGrid(card);
    rt::DestroyGrid(reference);
  }
  // The user's card: the default one without the 档案编号 label, saved as the designer saves it.
  void DropNumberFromCard() {
    const std::string folder = rt::FolderPart(module.PersonnelFile("drk.grd"));
    ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(folder));
    const rt::GridHandle card = rt::CreateGrid();
    const rt::GridHandle reference = rt::CreateGrid();
    ASSERT_TRUE(rt::GridLoadFile(card, module.PersonnelFile("drk.grd")));
    ASSERT_TRUE(rt::GridLoadFile(reference, module.PersonnelFile("czy.grd")));
    for (const tarvin::CardField& field : tarvin::CardFields(card, reference)) {
      if (field.name != "档案编号") continue;
      for (const rt::GridHandle grid : {card, reference}) {
        rt::GridSetCellText(grid, field.row, field.column - 1, "");
        rt::GridSetCellText(grid, field.row, field.column, "");
      }
    }
    ASSERT_TRUE(tarvin::SaveCardLayouts(card, reference, folder, folder));
    rt::DestroyGrid(card);
    rt::DestroyGrid(reference);
  }
  static std::string Shown(RecordEditorWindow& editor, const std::string& field) {
    const tarvin::CardField cell = editor.FieldCell(field);
    return rt::GridCellText(editor.表格1.Grid(), cell.row, cell.column);
  }
};

TEST_F(RecordEditorTest, TheDefaultCardTellsEachCellsEditor) {
  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  const struct {
    const char* field;
    int code;
    CardOverlay overlay;
  } cases[] = {
      {"档案编号", 10, CardOverlay::kList},   {"出生年月", 8, CardOverlay::kDate},
      {"部门", 12, CardOverlay::kDepartment}, {"参加工作时间", 8, CardOverlay::kDate},
      {"个人简历", 12, CardOverlay::kClause}, {"培训记录", 12, CardOverlay::kClause},
  };
  for (const auto& c : cases) {
    const tarvin::CardField cell = editor.FieldCell(c.field);
    ASSERT_GE(cell.row, 0) << c.field;
    EXPECT_EQ(cell.code, c.code) << c.field;
    EXPECT_EQ(editor.OverlayFor(cell.row, cell.column), c.overlay) << c.field;
  }
  const tarvin::CardField photo = tarvin::CardPhotoCell(editor.表格2.Grid());
  EXPECT_EQ(editor.OverlayFor(photo.row, photo.column), CardOverlay::kNone);
  EXPECT_FALSE(editor.LoadedNumber().has_value());
}

// A name is offered as the 经手人 of sales and finance documents and goes into their 综合, whose
// items "$" parts: the card's 姓名 cell refuses it as it is typed, naming the field.
TEST_F(RecordEditorTest, TheNameCellRefusesTheSeparatorOfTheDocumentsItGoesInto) {
  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  const tarvin::CardField cell = editor.FieldCell("姓名");
  ASSERT_GE(cell.row, 0);
  // The gate's own box, not the library's.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  // The first key begins the cell's edit; the list laid over it takes the rest and writes the cell,
  // closing the grid's own editor, so the helper's closing Enter finds none open.
  rt::test::TypeIntoGridCell(editor.表格1.Handle(), cell.row, cell.column, "王$五");
  rt::test::ProcessPendingEvents();
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_EQ(script.Seen().back().text, "姓名中不能有分隔符“$”");
  EXPECT_EQ(Shown(editor, "姓名").find('$'), std::string::npos) << Shown(editor, "姓名");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecordEditorTest, OneNumberOneRecordThroughNewChangeAndDelete) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  // A new card saved twice: the second save is refused and adds nothing.
  Type(editor, "档案编号", "10003");
  Type(editor, "姓名", "王五");
  Answer();
  editor.SaveCardAsNew();
  Answer();
  editor.SaveCardAsNew();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存完成！", "编号重复，请修改"}));
  EXPECT_EQ(Boxes().back().buttons, (std::vector<std::string>{"确认"}));
  EXPECT_EQ(Column(module.RosterPath(), "档案编号"), (std::vector<std::string>{"10001", "10002", "10003"}));
  EXPECT_EQ(roster.SelectedRow(), 2);

  // The worked example: 张三's 10001 changed to 李四's 10002 is refused, so deleting 张三 later
  // takes only 张三.
  roster.SelectRow(0);
  EXPECT_EQ(Shown(editor, "姓名"), "张三");
  Type(editor, "档案编号", "10002");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "编号重复，请修改");
  EXPECT_EQ(Column(module.RosterPath(), "档案编号"), (std::vector<std::string>{"10001", "10002", "10003"}));
  Type(editor, "档案编号", "10001");
  Type(editor, "姓名", "张三丰");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "修改完成！");
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三丰", "李四", "王五"}));
  Answer();
  editor.DeleteCardRecord();
  EXPECT_EQ(BoxTexts().back(), "确定要删除选中的记录吗?");
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"李四", "王五"}));

  // Without a loaded record: 修改 and 删除 say so.
  editor.NewCard();
  Answer(2);
  editor.SaveCardChanges();
  editor.DeleteCardRecord();
  EXPECT_EQ(Boxes()[Boxes().size() - 2], (SeenBox{"尚未保存本条信息，请先保存", {"确认"}}));
  EXPECT_EQ(BoxTexts().back(), "请选择删除对象");
  EXPECT_TRUE(surprises.empty());
}

// 人事栏目设计's save renames 性别 to 性别称谓 and drops 民族: the card the roster wrote follows in
// the same rebuild, so the renamed field shows with its 男 and keeps a changed text, and no cell is
// left under a label the roster lost.
TEST_F(RecordEditorTest, ARenamedRosterFieldShowsOnTheCardAndKeepsItsText) {
  AddStaff();
  ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(module.Context().personnel_folder));
  tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
  for (tarvin::RosterTableField& field : scheme.fields)
    if (field.name == "性别") field.name = "性别称谓";
  std::erase_if(scheme.fields, [](const tarvin::RosterTableField& f) { return f.name == "民族"; });
  std::string error;
  ASSERT_TRUE(module.RebuildRoster(scheme, error)) << error;

  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  roster.SelectRow(0);
  EXPECT_EQ(Shown(editor, "性别称谓"), "男");
  EXPECT_LT(editor.FieldCell("性别").row, 0) << "no cell under the old name";
  EXPECT_LT(editor.FieldCell("民族").row, 0) << "no cell under the dropped field";
  EXPECT_EQ(editor.FieldCell("性别称谓").code, 10);
  Type(editor, "性别称谓", "先生");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "修改完成！");
  EXPECT_EQ(Column(module.RosterPath(), "性别称谓"), (std::vector<std::string>{"先生", "女"}));
  EXPECT_TRUE(surprises.empty());
}

// A card whose label names no roster field (designed so, or kept from before a rename): what is
// typed under it is refused, naming the label, never dropped while the editor says 修改完成.
TEST_F(RecordEditorTest, TextUnderALabelNoFieldTakesIsRefused) {
  AddStaff();
  RelabelCard("民族", "爱好");
  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  roster.SelectRow(0);
  ASSERT_GE(editor.FieldCell("爱好").row, 0);
  const std::vector<std::string> before = Column(module.RosterPath(), "姓名");
  Type(editor, "姓名", "张三丰");
  Type(editor, "爱好", "围棋");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(),
            "登记卡上的栏目“爱好”不在花名册中，所填内容无法保存，请在人事登记卡设计中改为花名册的栏目");
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), before) << "nothing written";
  // Left empty, the label keeps nothing from being saved.
  Type(editor, "爱好", "");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "修改完成！");
  EXPECT_TRUE(surprises.empty());
}

// A card cell no label names takes no typing: a value cell whose field 人事栏目设计 dropped (its
// label cleared with it) and every cell of a row the designer inserted. Typed there, the text would be
// stored nowhere while 修改 says it is done.
TEST_F(RecordEditorTest, ACellNoLabelNamesTakesNoTyping) {
  AddStaff();
  ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(module.Context().personnel_folder));
  tarvin::CardField dropped;
  {
    const std::string folder = module.Context().personnel_folder;
    const tarvin::ScratchCards cards;
    ASSERT_TRUE(rt::GridLoadFile(cards.card, rt::JoinPath(folder, tarvin::kCardFile)));
    ASSERT_TRUE(rt::GridLoadFile(cards.reference, rt::JoinPath(folder, tarvin::kReferenceCardFile)));
    for (const tarvin::CardField& field : tarvin::CardFields(cards.card, cards.reference))
      if (field.name == "民族") dropped = field;
    // A row inserted below the title, as the designer's 下插入行 and 保存 leave it.
    for (const rt::GridHandle grid : {cards.card, cards.reference}) rt::GridInsertRow(grid, 1);
    tarvin::ApplySavedCardAttributes(cards.card, cards.reference);
    ASSERT_TRUE(tarvin::SaveCardLayouts(cards.card, cards.reference, folder, folder));
  }
  ASSERT_GE(dropped.row, 0);
  ++dropped.row;  // below the inserted row
  tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
  std::erase_if(scheme.fields, [](const tarvin::RosterTableField& f) { return f.name == "民族"; });
  std::string error;
  ASSERT_TRUE(module.RebuildRoster(scheme, error)) << error;

  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster, false);
  roster.SelectRow(0);
  const rt::GridHandle card = editor.表格1.Grid();
  std::vector<std::pair<int, int>> cells = {{dropped.row, dropped.column}};
  for (int c = 0; c < rt::GridColumnCount(card); ++c) cells.emplace_back(1, c);
  for (const auto& [row, column] : cells) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    EXPECT_TRUE(rt::GridCellReadOnly(card, row, column));
    rt::test::TypeIntoGridCell(editor.表格1.Handle(), row, column, "标记");
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(rt::GridCellText(card, row, column), "");
  }
  // The labelled cells still take typing.
  const tarvin::CardField name = editor.FieldCell("姓名");
  EXPECT_FALSE(rt::GridCellReadOnly(card, name.row, name.column));
  EXPECT_TRUE(surprises.empty()) << (surprises.empty() ? "" : rt::GbkToUtf8(surprises.front()));
}

// The designer's field chooser offers every field at every cell, so a card may name one field
// twice. A change typed into one of the two cells must never be overwritten by the other's old
// text while the editor says 修改完成: two texts for one field are refused until they agree.
TEST_F(RecordEditorTest, AFieldTwiceOnTheCardIsNeverOverwrittenByItsOtherCell) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"籍贯", "杭州"}});
  RelabelCard("民族", "籍贯");
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  std::vector<tarvin::CardField> cells;
  for (const tarvin::CardField& cell : tarvin::CardFields(editor.表格1.Grid(), editor.表格2.Grid()))
    if (cell.name == "籍贯") cells.push_back(cell);
  ASSERT_EQ(cells.size(), 2u);
  for (const tarvin::CardField& cell : cells)
    EXPECT_EQ(rt::GridCellText(editor.表格1.Grid(), cell.row, cell.column), "杭州");
  for (const tarvin::CardField& typed : cells) {
    rt::GridSetCellText(editor.表格1.Grid(), typed.row, typed.column, "苏州");
    Answer();
    editor.SaveCardChanges();
    EXPECT_EQ(BoxTexts().back(),
              "登记卡上的栏目“籍贯”有两处且内容不同，不能保存\n请先使两处内容一致，或在人事登记卡设计中删去其"
              "中一处");
    EXPECT_EQ(Column(module.RosterPath(), "籍贯"), std::vector<std::string>{"杭州"});
    rt::GridSetCellText(editor.表格1.Grid(), typed.row, typed.column, "杭州");
  }
  // Both cells alike: the change is taken.
  for (const tarvin::CardField& cell : cells)
    rt::GridSetCellText(editor.表格1.Grid(), cell.row, cell.column, "苏州");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "修改完成！");
  EXPECT_EQ(Column(module.RosterPath(), "籍贯"), std::vector<std::string>{"苏州"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecordEditorTest, AnOverlongNumberIsRefusedWithTheCursorOnItsCell) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  Type(editor, "档案编号", "10001000001");  // 11 bytes: the field keeps 10
  Type(editor, "姓名", "王五");
  Answer();
  editor.SaveCardAsNew();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"档案编号不能超过10个字节，请修改"});
  const tarvin::CardField number = editor.FieldCell("档案编号");
  EXPECT_EQ(rt::GridCursorRow(editor.表格1.Grid()), number.row);
  EXPECT_EQ(rt::GridCursorColumn(editor.表格1.Grid()), number.column);
  EXPECT_EQ(Column(module.RosterPath(), "档案编号"), (std::vector<std::string>{"10001", "10002"}));
  EXPECT_FALSE(editor.LoadedNumber().has_value());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecordEditorTest, DepartmentAndEmptyDateSurviveAChange) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  // The third-level department shows its own name; the empty date an empty cell.
  EXPECT_EQ(Shown(editor, "部门"), "一组");
  EXPECT_EQ(Shown(editor, "出生年月"), "");
  EXPECT_EQ(editor.DepartmentPath(), "总部\\销售\\一组");
  Type(editor, "身高", "175");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(Column(module.RosterPath(), "部门")[0], "总部\\销售\\一组");
  EXPECT_EQ(Column(module.RosterPath(), "身高")[0], "175");
  rt::TableFile table;
  ASSERT_TRUE(module.OpenPersonnelTable(module.RosterPath(), table));
  table.First();
  EXPECT_TRUE(table.ReadDate("出生年月").IsEmpty());
}

TEST_F(RecordEditorTest, ACardDesignedWithoutANumberKeepsEachRecordsNumberThroughChanges) {
  AddStaff();
  // Saved from a card without a number cell before such a card's 保存 was refused.
  AddUncheckedEmployee({{"姓名", "王五"}});
  DropNumberFromCard();

  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  ASSERT_LT(editor.FieldCell("档案编号").row, 0);
  // Twice: the second 修改 still finds 张三 by his number, and 王五's empty one is never his.
  for (const char* name : {"张三丰", "张君宝"}) {
    Type(editor, "姓名", name);
    Answer();
    editor.SaveCardChanges();
    EXPECT_EQ(BoxTexts().back(), "修改完成！") << name;
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{name, "李四", "王五"}));
    EXPECT_EQ(Column(module.RosterPath(), "档案编号"), (std::vector<std::string>{"10001", "10002", ""}));
  }
  EXPECT_TRUE(surprises.empty());
}

// A card designed without a number cell: 保存 refuses the first new employee already (one saved
// with an empty number would make every next one "编号重复" with no number to change), naming
// the designer; once the designer puts the cell back, the same employee is saved with her number.
TEST_F(RecordEditorTest, ACardWithoutANumberCellRefusesANewEmployeeAndNamesTheDesigner) {
  AddStaff();
  DropNumberFromCard();
  RosterWindow& roster = OpenRoster();
  for (const char* name : {"王五", "赵六"}) {
    RecordEditorWindow& editor = OpenEditor(roster);
    ASSERT_LT(editor.FieldCell("档案编号").row, 0);
    Type(editor, "姓名", name);
    Answer();
    editor.SaveCardAsNew();
    EXPECT_EQ(BoxTexts().back(),
              std::string(tarvin::kNoNumberCellText) + "\n" + std::string(tarvin::kNoNumberCellWayForward))
        << name;
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四"})) << name;
  }
  module.CloseRoster();
  // The way forward: the designer's default card, which has the cell.
  const std::string folder = rt::FolderPart(module.PersonnelFile("drk.grd"));
  ASSERT_TRUE(rt::RemoveFile(module.PersonnelFile("drk.grd")) &&
              rt::RemoveFile(module.PersonnelFile("czy.grd")));
  ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(folder));
  RecordEditorWindow& editor = OpenEditor(OpenRoster());
  Type(editor, "档案编号", "10003");
  Type(editor, "姓名", "王五");
  Answer();
  editor.SaveCardAsNew();
  EXPECT_EQ(Column(module.RosterPath(), "档案编号"), (std::vector<std::string>{"10001", "10002", "10003"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecordEditorTest, ANewCardInQueryModeJoinsBothTables) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  ShowQuery(roster, "性别", "女");
  RecordEditorWindow& editor = OpenEditor(roster);
  Type(editor, "档案编号", "10009");
  Type(editor, "姓名", "赵六");
  Type(editor, "性别", "女");
  Answer();
  editor.SaveCardAsNew();
  EXPECT_EQ(Column(roster.QueryResultTable(), "姓名"), (std::vector<std::string>{"李四", "赵六"}));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四", "赵六"}));
  EXPECT_EQ(roster.SelectedRow(), 1);
  // Stepping past either end only says so.
  Answer();
  editor.ShowNextRecord();
  roster.SelectRow(0);
  Answer();
  editor.ShowPreviousRecord();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存完成！", "已经是最后一条", "已经是第一条"}));
}

TEST_F(RecordEditorTest, ACardOfAQueryShownBeforeADepartmentRenameKeepsTheRenamedDepartment) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  ShowQuery(roster, "性别", "男");
  // 总部\销售 becomes 总部\市场 while the query result is on screen.
  rt::Form form;
  rt::TreeBox tree;
  ASSERT_TRUE(form.Create("测试", "测试"));
  ASSERT_TRUE(tree.Create(form.Handle(), "树型框1", 0, 0, 200, 300));
  tree.AddItem(tree.AddItem(tree.AddItem(-1, "总部"), "市场"), "一组");
  std::string error;
  ASSERT_TRUE(module.SaveDepartmentTree(tree, {{"总部\\销售", "总部\\市场"}}, error)) << error;
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  ASSERT_EQ(editor.LoadedNumber(), "10001");
  Type(editor, "身高", "175");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(Column(module.RosterPath(), "部门"), (std::vector<std::string>{"总部\\市场\\一组", "总部"}));
  EXPECT_EQ(Column(roster.QueryResultTable(), "部门"), (std::vector<std::string>{"总部\\市场\\一组"}));
  EXPECT_EQ(Column(module.RosterPath(), "身高")[0], "175");
}

// The editor stays open beside the roster while the departments window (modal, from the roster's
// link) renames a department: the card shown must not write the old path back at the next 修改,
// and the card's tree offers the new name.
TEST_F(RecordEditorTest, ACardOpenWhileADepartmentIsRenamedKeepsTheRenamedDepartment) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  ASSERT_EQ(editor.DepartmentPath(), "总部\\销售\\一组");
  rt::Form holder;
  rt::TreeBox tree;
  ASSERT_TRUE(holder.Create("测试", "测试"));
  ASSERT_TRUE(tree.Create(holder.Handle(), "树型框1", 0, 0, 200, 300));
  tree.AddItem(tree.AddItem(tree.AddItem(-1, "总部"), "市场"), "一组");
  module.Openers().departments = [&](rt::HWND) {
    std::string error;
    EXPECT_TRUE(module.SaveDepartmentTree(tree, {{"总部\\销售", "总部\\市场"}}, error)) << error;
  };
  Type(editor, "身高", "175");
  roster.OpenPersonnelSubWindow(3);
  EXPECT_EQ(editor.DepartmentPath(), "总部\\市场\\一组");
  EXPECT_EQ(Shown(editor, "身高"), "175");  // what was typed stays on the card
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts().back(), "修改完成！");
  EXPECT_EQ(Column(module.RosterPath(), "部门"), (std::vector<std::string>{"总部\\市场\\一组", "总部"}));
  EXPECT_EQ(Column(module.RosterPath(), "身高")[0], "175");
  std::vector<std::string> titles;
  for (int k = 0; k < editor.颜色分类树型框.Count(); ++k) titles.push_back(editor.颜色分类树型框.Title(k));
  EXPECT_EQ(titles, (std::vector<std::string>{"总部", "市场", "一组"}));
  EXPECT_TRUE(surprises.empty());
}

// A designer save rebuilds hmc.edb while the roster shows a query result made before it: the result
// keeps the old fields, so a card loaded from it shows a renamed field empty and its 修改 would
// write that emptiness into hmc.edb. The roster goes back to the whole roster instead.
TEST_F(RecordEditorTest, ARosterRedesignedWhileAQueryShowsLeavesTheCardsValuesWhole) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}, {"籍贯", "杭州"}});
  AddEmployee({{"档案编号", "10002"}, {"姓名", "李四"}, {"性别", "女"}, {"籍贯", "宁波"}});
  ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(module.Context().personnel_folder));
  RosterWindow& roster = OpenRoster();
  ShowQuery(roster, "性别", "男");
  module.Openers().field_designer = [&](rt::HWND) {
    tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
    for (tarvin::RosterTableField& field : scheme.fields)
      if (field.name == "籍贯") field.name = "出生地";
    std::string error;
    EXPECT_TRUE(module.RebuildRoster(scheme, error)) << error;
  };
  roster.OpenPersonnelSubWindow(1);
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  EXPECT_EQ(Shown(editor, "姓名"), "张三");
  EXPECT_EQ(Shown(editor, "出生地"), "杭州");
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(Column(module.RosterPath(), "出生地"), (std::vector<std::string>{"杭州", "宁波"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecordEditorTest, OverlayCoversTheWholeJoinedBlockAndLeavesWithTheCell) {
  RosterWindow& roster = OpenRoster();
  RecordEditorWindow& editor = OpenEditor(roster);
  const tarvin::CardField school = editor.FieldCell("毕业学校");  // three joined columns
  rt::RECT place{};
  ASSERT_TRUE(rt::test::ShowGridCell(editor.表格1.Grid(), school.row, school.column, &place));
  ASSERT_TRUE(rt::test::DoubleClickGridCell(editor.表格1.Grid(), school.row, school.column));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(editor.ShownOverlay(), CardOverlay::kList);
  EXPECT_EQ(editor.组合框1.Width(), place.right - place.left - 4);
  EXPECT_EQ(editor.组合框1.Left(), editor.表格1.Left() + place.left);
  // What is typed lands in the cell; another cell takes the overlay away.
  editor.组合框1.SetText("北京大学");
  EXPECT_EQ(Shown(editor, "毕业学校"), "北京大学");
  const tarvin::CardField name = editor.FieldCell("姓名");
  ASSERT_TRUE(rt::test::ClickGridCell(editor.表格1.Grid(), name.row, name.column));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(editor.ShownOverlay(), CardOverlay::kNone);
}

TEST_F(RecordEditorTest, EditorFollowsTheRosterAndReopensBesideIt) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow* editor = &OpenEditor(roster, false);
  EXPECT_EQ(Shown(*editor, "姓名"), "张三");
  roster.SelectRow(1);
  EXPECT_EQ(Shown(*editor, "姓名"), "李四");
  EXPECT_EQ(editor->LoadedNumber(), "10002");
  // Sizes are written on every resize.
  editor->form.SetClientSize(900, 640);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::ReadIniItem(module.SettingsFile(), "花名册编辑", "宽度"), "900");
  EXPECT_EQ(rt::ReadIniItem(module.SettingsFile(), "花名册编辑", "高度"), "640");
  editor->form.Close();
  EXPECT_EQ(roster.Editor(), nullptr);
  // The roster goes on working, and the editor opens again on its selected row.
  editor = &OpenEditor(roster, false);
  EXPECT_EQ(Shown(*editor, "姓名"), "李四");
  EXPECT_EQ(editor->form.ClientWidth(), 900);
  Answer();
  roster.RosterCommand(3);
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三"}));
}

TEST_F(RecordEditorTest, ACancelledPhotoDialogKeepsThePhoto) {
  const std::string photo = folder.File("张三.jpg");
  ASSERT_TRUE(rt::WriteFileBytes(photo, "not really a picture"));
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"照片", photo}});
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  EXPECT_EQ(editor.PhotoPath(), photo);
  const tarvin::CardField cell = tarvin::CardPhotoCell(editor.表格2.Grid());
  script.Answer(rt::ModalKind::kDialog, 0);
  rt::GridMoveCursor(editor.表格1.Grid(), cell.row, cell.column);
  editor.OnCardCursorMoved();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(editor.PhotoPath(), photo);
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(Column(module.RosterPath(), "照片"), (std::vector<std::string>{photo}));
}

}  // namespace

namespace {

TEST_F(RecordEditorTest, ACardWithoutARowIsNewAndNeverOverwritesTheLastOne) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  EXPECT_EQ(editor.LoadedNumber(), "10001");
  roster.SelectRow(-1);
  EXPECT_FALSE(editor.LoadedNumber().has_value());
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"尚未保存本条信息，请先保存"}));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四"}));
}

}  // namespace

namespace {

// 张三's card open, a height typed; 张三 is renamed elsewhere (another card's 修改, through the key
// holders). The card's 修改 keeps the new name, as the operator left the name cell as read, and
// saves the height; before, it wrote 张三 back over the rename.
TEST_F(RecordEditorTest, ACardOpenWhileItsEmployeeIsRenamedElsewhereKeepsTheNewName) {
  AddStaff();
  RosterWindow& roster = OpenRoster();
  roster.SelectRow(0);
  RecordEditorWindow& editor = OpenEditor(roster, false);
  ASSERT_EQ(Shown(editor, "姓名"), "张三");
  Type(editor, "身高", "175");
  const auto& paths = module.Context().key_holders.Paths();
  const auto rename = std::find_if(paths.begin(), paths.end(), [](const tarvin::KeyPath& path) {
    return path.kind == tarvin::KeyKind::kEmployee && path.rename;
  });
  ASSERT_NE(rename, paths.end());
  const tarvin::KeyPathResult elsewhere = rename->run(module.Context(), {"10001", "张三", {}, {}}, "张三丰");
  ASSERT_TRUE(elsewhere.done) << elsewhere.message;
  Answer();
  editor.SaveCardChanges();
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三丰", "李四"}));
  EXPECT_EQ(Column(module.RosterPath(), "身高")[0], "175");
  EXPECT_EQ(Shown(editor, "姓名"), "张三丰");
}

}  // namespace
