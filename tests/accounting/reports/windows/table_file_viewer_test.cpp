/*
 * Exercises the viewer that loads a table file picked by the operator into a grid, from the file
 * choice to the finished cells. Each test writes a real table file, queues the answers to the
 * dialogs in the order they will appear, and then calls OpenTableFileInGrid. A success replaces
 * the grid's rows and columns; a cancel or an unreadable file returns false and leaves the row
 * count alone. The fixture shares one grid and one dialog script, so answers must be queued before
 * the call that uses them.
 */
#include "accounting/reports/windows/table_file_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/reports/books_fixture.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/instances/ui_instances.h"

namespace {

// A table of 名称 (text), 金额 (double), 日期 (date-time) and 备注 (memo), and a grid holding an old
// template of 3 rows.
class TableFileViewer : public reports_test::BooksFixture {
 protected:
  // The grid already exists here, since members are initialised before this body runs. Only row 2
  // gets old text, and a fifth column is added, so leftovers show up when a test compares row 2 or
  // the column count after loading four fields.
  TableFileViewer() {
    accounting_ui.Start();  // the application the dialogs need
    rt::GridSetRowCount(grid, 3);
    rt::GridSetColumnCount(grid, 5);
    for (int column = 0; column < 5; ++column) rt::GridSetCellText(grid, 2, column, "旧");
  }
  // This body runs before the members are destroyed, so the grid goes while accounting_ui still
  // exists.
  ~TableFileViewer() override { rt::DestroyGrid(grid); }

  // A table file of no table the program keeps: the viewer opens any file the operator picks.
  std::string MakeTable(int records, const std::string& password = "") {
    const std::string path = rt::JoinPath(program.path(), "客户资料.edb");
    EXPECT_TRUE(rt::CreateTable(path, {{"名称", rt::FieldType::Text, 20},
                                       {"金额", rt::FieldType::Double, 8},
                                       {"日期", rt::FieldType::DateTime, 8},
                                       {"备注", rt::FieldType::Memo, 10}}));
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, ""));
    // The record number is also the day in March, so records must stay within 1 to 31. Record 2
    // becomes 客户2, 21 and 2024-03-02.
    for (int k = 1; k <= records; ++k) {
      EXPECT_TRUE(table.Append(
          {"客户" + std::to_string(k), 10.5 * k, rt::DateTime::FromParts(2024, 3, k, 0, 0), "备"}));
    }
    // The password is set last because the table was created and filled under an empty one.
    if (!password.empty()) EXPECT_TRUE(table.ChangePassword(password));
    return path;
  }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> texts;
    // The width is read from the grid, so a column left over from the template makes the result
    // longer and fails the comparison.
    for (int column = 0; column < rt::GridColumnCount(grid); ++column)
      texts.push_back(rt::GridCellText(grid, row, column));
    return texts;
  }
  std::string Bytes(const std::string& path) {
    std::string bytes;
    rt::ReadFileBytes(path, bytes);
    return bytes;
  }

  tarvin::ui::AccountingUi accounting_ui;
  rt::GridHandle grid = rt::CreateGrid();
  std::vector<std::string> surprises;
  // Declared after surprises, which its callback fills, so the script is destroyed first and the
  // callback never outlives the vector.
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

TEST_F(TableFileViewer, FieldsBecomeTypedColumnsAndRecordsRows) {
  const std::string path = MakeTable(3);
  const std::string before = Bytes(path);
  rt::test::ExpectFileChoice(script, path);
  ASSERT_TRUE(tarvin::OpenTableFileInGrid(module, grid, 0));
  // Three records and the header row; the template's 3 rows are not added to.
  EXPECT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridColumnCount(grid), 4);
  // The memo field keeps its column, but both its header and its cells stay blank, although the
  // records hold 备 there.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"名称", "金额", "日期", ""}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"客户2", "21", "2024年3月2日", ""}));
  EXPECT_EQ(rt::GridColumnKind(grid, 1), 2);
  EXPECT_EQ(rt::GridColumnKind(grid, 2), 3);
  EXPECT_EQ(rt::GridFixedColumns(grid), 0);
  EXPECT_EQ(Bytes(path), before) << "the chosen file is never written";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(TableFileViewer, EmptyTableGivesTheHeaderRowAlone) {
  rt::test::ExpectFileChoice(script, MakeTable(0));
  ASSERT_TRUE(tarvin::OpenTableFileInGrid(module, grid, 0));
  EXPECT_EQ(rt::GridRowCount(grid), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"名称", "金额", "日期", ""}));
}

TEST_F(TableFileViewer, PasswordIsAskedAndAFailureLeavesTheGrid) {
  const std::string path = MakeTable(2, "秘密");
  rt::test::ExpectFileChoice(script, path);
  // The input box comes after the file choice and only for a table that does not open without a
  // password; the tests on plain tables queue none.
  rt::test::ExpectInputBox(script, "秘密");
  ASSERT_TRUE(tarvin::OpenTableFileInGrid(module, grid, 0));
  EXPECT_EQ(rt::GridRowCount(grid), 3);

  // Seven rows match neither the template's 3 nor the 3 a successful load gives, so an unchanged
  // count proves that none of the three failures below touched the grid.
  rt::GridSetRowCount(grid, 7);
  rt::test::ExpectFileChoice(script, path);
  rt::test::ExpectInputBox(script, "不对");
  rt::test::ExpectMessageBoxClick(script, "确定");
  EXPECT_FALSE(tarvin::OpenTableFileInGrid(module, grid, 0));
  rt::test::ExpectFileChoice(script, path);
  // Cancelling the password, like cancelling the file choice below, ends without a message box;
  // only the wrong password needs 确定.
  rt::test::ExpectInputBoxCancel(script);
  EXPECT_FALSE(tarvin::OpenTableFileInGrid(module, grid, 0));
  rt::test::ExpectDialogCancel(script);
  EXPECT_FALSE(tarvin::OpenTableFileInGrid(module, grid, 0));
  EXPECT_EQ(rt::GridRowCount(grid), 7);
  EXPECT_TRUE(surprises.empty());
}

// A chosen file that is no table says which file and the engine's reason before its word, and the
// grid stays as it was.
TEST_F(TableFileViewer, AFileThatIsNoTableIsNamedWithItsReason) {
  const std::string path = rt::JoinPath(program.path(), "客户资料.edb");
  ASSERT_TRUE(rt::WriteFileBytes(path, "no table"));
  rt::test::ExpectFileChoice(script, path);
  // Bytes that are no table also lead to the password question, so the failure is reported only
  // after an answer.
  rt::test::ExpectInputBox(script, "秘密");
  rt::test::ExpectMessageBoxClick(script, "确定");
  EXPECT_FALSE(tarvin::OpenTableFileInGrid(module, grid, 0));
  ASSERT_FALSE(script.Seen().empty());
  const std::string said = script.Seen().back().text;
  const std::string named = "无法读取 " + tarvin::ShownFileName(path) + "（";
  EXPECT_EQ(said.rfind(named, 0), 0u) << said;
  EXPECT_TRUE(said.ends_with("），打开数据库失败")) << said;
  // The text must be longer than its fixed start and end together, which proves that a reason
  // stands between the brackets.
  EXPECT_GT(said.size(), named.size() + std::string("），打开数据库失败").size()) << said;
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_TRUE(surprises.empty());
}

// Each number shows the value its field holds: every digit of a long integer, and a float as the
// decimal typed into it; the other types keep their own values.
TEST_F(TableFileViewer, NumbersShowTheDigitsTheirFieldHolds) {
  const std::string path = rt::JoinPath(program.path(), "杂项.edb");
  ASSERT_TRUE(rt::CreateTable(path, {{"长整数", rt::FieldType::Long, 8},
                                     {"单精度", rt::FieldType::Float, 4},
                                     {"整数", rt::FieldType::Integer, 4},
                                     {"逻辑", rt::FieldType::Logical, 1},
                                     {"图片", rt::FieldType::Bytes, 10}}));
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  // The length is given because the picture holds a zero byte, at which a plain C string would end
  // after "a".
  const std::string picture("a\0b", 3);
  ASSERT_TRUE(table.Append({1234567890123456789LL, 0.1, -7, true, rt::Value::FromBytes(picture)}));
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through one would show a
  // last digit of 2. In the row above, 0.1 stored in 4 bytes and widened would read 0.10000000149
  // unless it is shown as typed.
  ASSERT_TRUE(table.Append({-9007199254740993LL, 1234.5, 0, false, rt::Value::FromBytes("")}));
  table.Close();
  rt::test::ExpectFileChoice(script, path);
  ASSERT_TRUE(tarvin::OpenTableFileInGrid(module, grid, 0));
  const std::vector<std::string> numbers[] = {{"1234567890123456789", "0.1", "-7"},
                                              {"-9007199254740993", "1234.5", "0"}};
  for (int row = 1; row <= 2; ++row) {
    SCOPED_TRACE(row);
    const std::vector<std::string> texts = Row(row);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), numbers[row - 1]);
    EXPECT_EQ(rt::GridColumnKind(grid, 1), 2);
  }
  EXPECT_EQ(rt::GridCellValueKind(grid, 1, 3), 5);
  EXPECT_EQ(rt::GridCellPicture(grid, 1, 4), picture);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
