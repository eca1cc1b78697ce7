// The field designer driven headless: what it loads, the name checks as the user types, the
// clauses, and saves that carry every value into the rebuilt roster or change nothing.
#include "personnel/setting_windows/field_designer_window.h"

#include <gtest/gtest.h>

#include "core/read_result.h"
#include "setting_windows_fixture.h"

namespace {

using tarvin::FieldDesignerWindow;

// Builds a real designer window on the fixture's module, edits it through its grid, clause list
// and edit box, and then compares the message boxes, the roster columns and the stored settings
// with what is expected. The helpers read the live controls, so they show unsaved edits, while
// Column, FieldNames and Setting show what reached the files. Answers to message boxes are queued
// before the call that raises them, because the box comes up inside that call. Tests that go
// through several cases on disk drop the window after each one, so the next window loads from the
// files again.
class FieldDesignerTest : public personnel_test::SettingWindowsFixture {
 protected:
  // The checks here are EXPECT because gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one. A window still held would be destroyed only after its
  // successor is constructed, which is why the looping tests reset it first.
  FieldDesignerWindow& Open() {
    window = std::make_unique<FieldDesignerWindow>(personnel_ui, module);
    EXPECT_TRUE(window->Create(form.Handle()));
    window->form.Show();
    rt::test::ProcessPendingEvents();
    return *window;
  }
  rt::GridHandle Grid() const { return window->高级表格1.Grid(); }
  std::string Cell(int row, int column) const { return rt::GridCellText(Grid(), row, column); }
  // Row 0 is the heading row, so the names start at row 1 and a scheme of 25 fields gives 25
  // names.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int row = 1; row < rt::GridRowCount(Grid()); ++row) names.push_back(Cell(row, 0));
    return names;
  }
  std::vector<std::string> Clauses() const {
    std::vector<std::string> items;
    for (int k = 0; k < window->条款列表框.Count(); ++k) items.push_back(window->条款列表框.ItemText(k));
    return items;
  }
  // Searches the texts as they stand now: once a cell is renamed, its old name gives -1, so a test
  // that renames a row more than once keeps the row number instead.
  int RowOf(const std::string& name) const {
    for (int row = 1; row < rt::GridRowCount(Grid()); ++row)
      if (Cell(row, 0) == name) return row;
    return -1;
  }

  // As a member of the derived class it is destroyed before the members of the base fixture.
  std::unique_ptr<FieldDesignerWindow> window;
};

TEST_F(FieldDesignerTest, OpensOnTheStoredSchemeOrItsDefaults) {
  const struct {
    const char* fields;  // nullptr: the key is missing
    const char* clauses;
    std::size_t rows;
    std::vector<std::string> first_row;
    // In a stored scheme “&” parts the fields and “!” parts name, type and length: 生日!8!14&工号!10!6
    // gives two rows, the first reading 生日, 日期型, 14.
    std::size_t clause_count;
  } cases[] = {
      {nullptr, nullptr, 25, {"在职职位", "文本型", "10"}, 4},
      {"", "", 1, {"", "文本型", ""}, 0},
      {"生日!8!14&工号!10!6", "简历", 2, {"生日", "日期型", "14"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // The case with no keys has to run first, since the settings written by a later case stay in
    // the file for those after it.
    if (c.fields != nullptr) {
      rt::WriteIniItem(module.SettingsFile(), tarvin::kRosterSection, tarvin::kTableFieldsKey, c.fields);
      rt::WriteIniItem(module.SettingsFile(), tarvin::kRosterSection, tarvin::kClauseFieldsKey, c.clauses);
    }
    Open();
    EXPECT_EQ(Names().size(), c.rows);
    EXPECT_EQ((std::vector<std::string>{Cell(1, 0), Cell(1, 1), Cell(1, 2)}), c.first_row);
    EXPECT_EQ(Clauses().size(), c.clause_count);
    EXPECT_EQ(window->固定列表框.Count(), 5);
    window.reset();
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FieldDesignerTest, RenamedInsertedAndDeletedRowsKeepEveryOtherValueInItsOwnColumn) {
  AddEmployee(
      {{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}, {"民族", "汉"}, {"个人简历", "小学"}});
  AddEmployee(
      {{"档案编号", "10002"}, {"姓名", "李四"}, {"性别", "女"}, {"民族", "回"}, {"个人简历", "中学"}});
  Open();
  // 性别 becomes 性别称谓, a row goes in before it, 民族 goes, and the clause 个人简历 becomes 履历.
  rt::GridSetCellText(Grid(), RowOf("性别"), 0, "性别称谓");
  // AddRow puts the new row below the cursor and moves the cursor onto it. With the cursor on 岗位,
  // the row above 性别称谓, the order becomes 岗位, 工号, 性别称谓, as the stored scheme shows further down.
  rt::GridMoveCursor(Grid(), RowOf("性别称谓") - 1, 0);
  window->AddRow();
  const int added = rt::GridCursorRow(Grid());
  EXPECT_EQ(Cell(added, 2), "10");
  rt::GridSetCellText(Grid(), added, 0, "工号");
  rt::GridMoveCursor(Grid(), RowOf("民族"), 0);
  window->DeleteRow();
  // RenameClause works on the selected clause and takes the new name from 编辑框2; entry 0 of the
  // default clauses is 个人简历.
  window->条款列表框.SetListIndex(0);
  window->编辑框2.SetText("履历");
  window->RenameClause();

  AnswerBox();
  window->SaveFieldScheme();
  EXPECT_EQ(boxes, std::vector<std::string>{"保存成功！"});
  const std::vector<std::string> fields = FieldNames(module.RosterPath());
  EXPECT_NE(std::find(fields.begin(), fields.end(), "工号"), fields.end());
  EXPECT_EQ(std::find(fields.begin(), fields.end(), "民族"), fields.end());
  // The values must follow the row from its old name to its new one: a copy by position would go
  // wrong here, where one column was inserted before it and another deleted after it.
  EXPECT_EQ(Column(module.RosterPath(), "性别称谓"), (std::vector<std::string>{"男", "女"}));
  EXPECT_EQ(Column(module.RosterPath(), "工号"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Column(module.RosterPath(), "履历"), (std::vector<std::string>{"小学", "中学"}));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), (std::vector<std::string>{"张三", "李四"}));
  const std::string stored = Setting(tarvin::kRosterSection, tarvin::kTableFieldsKey);
  // The renamed field keeps its type and its length of 6, and 出生年月 follows it directly because 民族
  // is gone.
  EXPECT_NE(stored.find("岗位!10!10&工号!10!10&性别称谓!10!6&出生年月!8!14&职称"), std::string::npos)
      << stored;

  // A second save of the same window renames nothing again: the rows now stand for their new names.
  AnswerBox();
  window->SaveFieldScheme();
  EXPECT_EQ(Column(module.RosterPath(), "性别称谓"), (std::vector<std::string>{"男", "女"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FieldDesignerTest, SaveRefusesNamesThatAreEmptyTakenOrHoldSeparatorsAndChangesNothing) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}});
  const std::vector<std::string> before = FieldNames(module.RosterPath());
  // A name has to be unique across rows and clauses alike: 民族 is another row, 个人简历 a clause. A
  // name of spaces counts as empty.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "请填写栏目内容"},
      {"  ", "请填写栏目内容"},
      {"民族", "栏目名称重复，请修改"},
      {"部门", "栏目名称重复，请修改"},
      {"个人简历", "栏目名称重复，请修改"},
      {"奖!金", "“奖!金”中不能有分隔符“!”，请修改"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // Setting the cell directly raises no box, unlike typing into it, so the save is what has to
    // catch the name.
    rt::GridSetCellText(Grid(), RowOf("性别"), 0, c.name);
    AnswerBox();
    window->SaveFieldScheme();
    EXPECT_EQ(boxes.back(), c.message);
    EXPECT_EQ(FieldNames(module.RosterPath()), before);
    // Still missing after the refusal: neither opening on the defaults nor a refused save writes
    // the scheme.
    EXPECT_EQ(Setting(tarvin::kRosterSection, tarvin::kTableFieldsKey), "<missing>");
    window.reset();
  }
  EXPECT_EQ(Column(module.RosterPath(), "性别"), std::vector<std::string>{"男"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FieldDesignerTest, ARebuildThatFailsSaysWhyAndLeavesTheSchemeAsItWas) {
  Open();
  rt::GridSetCellText(Grid(), RowOf("性别"), 0, "性别称谓");
  // The roster is gone: there is nothing to rebuild from.
  ASSERT_TRUE(rt::RemoveFile(module.RosterPath()));
  AnswerBoxes(1);
  window->SaveFieldScheme();
  ASSERT_EQ(boxes.size(), 1u);
  // One box: the roster that does not open, the engine's reason and the word.
  EXPECT_EQ(boxes[0].rfind("无法读取 " + tarvin::ShownFileName(module.RosterPath()) + "（", 0), 0u)
      << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("，保存失败！")) << boxes[0];
  // The settings must not run ahead of the roster: with no rebuilt table, neither key may be
  // written.
  EXPECT_EQ(Setting(tarvin::kRosterSection, tarvin::kTableFieldsKey), "<missing>");
  EXPECT_EQ(Setting(tarvin::kRosterSection, tarvin::kColumnsKey), "<missing>");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FieldDesignerTest, TypedNamesAreCheckedAsTheEditEnds) {
  Open();
  const int row = RowOf("性别");
  // A fixed name: the message, and the typed text stands (the save refuses it later).
  AnswerBox();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window->高级表格1.Handle(), row, 0, "姓名"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Cell(row, 0), "姓名");
  // Another row's name: the message, and the old name comes back.
  AnswerBox();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window->高级表格1.Handle(), row, 0, "民族"));
  rt::test::ProcessPendingEvents();
  // What comes back is the text from before this edit, 姓名, not the 性别 the row was loaded with.
  EXPECT_EQ(Cell(row, 0), "姓名");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window->高级表格1.Handle(), row, 0, "称谓"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Cell(row, 0), "称谓");
  EXPECT_EQ(boxes, (std::vector<std::string>{"栏目名称重复，请修改", "栏目名称重复，请修改"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FieldDesignerTest, ATextRowsLengthIsAWholeNumberOfBytesAsTypedAndAtTheSave) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}, {"性别", "男"}});
  Open();
  const int row = RowOf("性别");
  const rt::HWND grid = window->高级表格1.Handle();
  struct Case {
    const char* typed;
    const char* kept;
    const char* refusal;  // or empty
  };
  // A refused length puts the 6 back, so each case starts from 6; the accepted one comes last
  // because it leaves 12. Full-width digits are taken and shown as plain ones.
  const Case cases[] = {
      {"1O", "6", "栏目长度：请输入整数"},
      {"2.5", "6", "栏目长度：请输入整数"},
      {"0", "6", "栏目长度：请输入1到254之间的整数"},
      {"300", "6", "栏目长度：请输入1到254之间的整数"},
      {"１２", "12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (*c.refusal) AnswerBox();
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, row, 2, c.typed));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Cell(row, 2), c.kept);
    if (*c.refusal) EXPECT_EQ(LastBox(), c.refusal);
  }
  // Read the lenient way, "1O" made a field of one byte and every 性别 was cut to nothing.
  rt::GridSetCellText(Grid(), row, 2, "1O");
  AnswerBox();
  window->SaveFieldScheme();
  EXPECT_EQ(LastBox(), "栏目长度：请输入整数");
  // The refused save leaves the cursor on the offending length cell.
  EXPECT_EQ(rt::GridCursorRow(Grid()), row);
  EXPECT_EQ(rt::GridCursorColumn(Grid()), 2);
  EXPECT_EQ(Setting(tarvin::kRosterSection, tarvin::kTableFieldsKey), "<missing>");
  EXPECT_EQ(Column(module.RosterPath(), "性别"), std::vector<std::string>{"男"});
  rt::GridSetCellText(Grid(), row, 2, " 8 ");
  AnswerBox();
  window->SaveFieldScheme();
  EXPECT_EQ(LastBox(), "保存成功！");
  // The spaces around the 8 are dropped. Searching with both “&” signs matches the whole entry, so
  // a length such as 80 would not pass.
  EXPECT_NE(Setting(tarvin::kRosterSection, tarvin::kTableFieldsKey).find("&性别!10!8&"), std::string::npos);
  EXPECT_EQ(Column(module.RosterPath(), "性别"), std::vector<std::string>{"男"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FieldDesignerTest, ClauseCommandsRefuseMissingSelectionsEmptyTextsAndTakenNames) {
  Open();
  // A selection of -1 means none, which only renaming objects to. Renaming 个人简历 to itself is
  // refused as a duplicate too, and 性别 is refused because a grid row holds it.
  const struct {
    int selected;
    const char* text;
    bool rename;
    const char* message;
  } cases[] = {
      {-1, "培训", true, "没有选择修改对象"},        {0, "", true, "请填写栏目修改内容"},
      {0, "培训记录", true, "栏目名称重复，请修改"}, {0, "个人简历", true, "栏目名称重复，请修改"},
      {0, "性别", true, "栏目名称重复，请修改"},     {-1, "", false, "请填写栏目内容"},
      {-1, "照片", false, "栏目名称重复，请修改"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    window->条款列表框.SetListIndex(c.selected);
    window->编辑框2.SetText(c.text);
    AnswerBox();
    c.rename ? window->RenameClause() : window->AddClause();
    EXPECT_EQ(boxes.back(), c.message);
  }
  // None of the refused commands may have touched the list.
  EXPECT_EQ(Clauses(), (std::vector<std::string>{"个人简历", "家庭成员", "奖惩记录", "培训记录"}));
  window->编辑框2.SetText("健康状况");
  window->AddClause();
  // The new clause went to the end, so index 1 is still 家庭成员, the one that disappears.
  window->条款列表框.SetListIndex(1);
  window->DeleteClause();
  EXPECT_EQ(Clauses(), (std::vector<std::string>{"个人简历", "奖惩记录", "培训记录", "健康状况"}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
