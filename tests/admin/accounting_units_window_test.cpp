// "设置核算单位" driven through its controls, every box answered by script.
#include "admin/accounting_units_window.h"

#include <gtest/gtest.h>

#include "admin/unit_windows.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_print.h"
#include "runtime/print/preview.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "units_fixture.h"

namespace admin_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps one created window per test and reads it back through its own controls, so a test compares
// what the grid and boxes show with what the UnitsTest helpers find in storage.
class UnitsWindowTest : public UnitsTest {
 protected:
  // The window member is already built when this body runs. EXPECT is used because the ASSERT
  // macros return from the function, which a constructor does not allow.
  UnitsWindowTest() { EXPECT_TRUE(window.Create()); }

  // Row 0 is the header and is included, so the size is one more than the number of units: two
  // units give three rows.
  Rows Grid() {
    Rows rows;
    const rt::GridHandle grid = window.核算单位表格.Grid();
    for (int r = 0; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < 5; ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    return rows;
  }
  // Boxes are listed in grid column order, so a chosen row and the boxes can be compared directly.
  std::vector<std::string> Boxes() {
    return {window.代码编辑框.Text(), window.名称编辑框.Text(), window.地址编辑框.Text(),
            window.法人编辑框.Text(), window.税号编辑框.Text()};
  }
  // Moving the cursor comes first because RowChosen takes no row. The handler is called directly
  // here, and units start at row 1.
  void Choose(int row) {
    rt::GridMoveCursor(window.核算单位表格.Grid(), row, 0);
    window.RowChosen();
  }
  // Only code and name are replaced. Address, representative and the fifth box keep whatever the
  // last chosen row put there, and later expectations depend on that.
  void Type(const std::string& code, const std::string& name) {
    window.代码编辑框.SetText(code);
    window.名称编辑框.SetText(name);
  }

  // Declared in the derived class, so it is built after the base's system and admin and destroyed
  // before them.
  tarvin::AccountingUnitsWindow window{system, admin};
};

TEST_F(UnitsWindowTest, TheEntryShowsEveryUnitInStoredOrderWithTheColumnsShareOfTheGrid) {
  Rows rows;
  std::vector<int> widths;
  // The entry makes its own window and blocks in a message loop, so the grid has to be read from
  // inside this callback. The posted WM_CLOSE then ends the loop.
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "设置核算单位");
    const rt::GridHandle grid = rt::test::FindControl(loop.window, "核算单位表格");
    for (int r = 0; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < 5; ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    for (int c = 0; c < 5; ++c) widths.push_back(rt::GridColumnWidth(grid, c));
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  EXPECT_FALSE(tarvin::OpenAccountingUnitsWindow(system, admin));
  EXPECT_EQ(rows, (Rows{{"单位代码", "单位名称", "单位地址", "法人代表", "联系电话"},
                        {"1001", "总店", "中山路1号", "王一", "111"},
                        {"1002", "分店", "北街2号", "李二", "222"}}));
  // Integer arithmetic, multiplying first: 673 * 12 / 100 is 8076 / 100, or 80, and 23 percent
  // gives 154. Dividing first would give 0.
  EXPECT_EQ(widths, (std::vector<int>{673 * 12 / 100, 673 * 23 / 100, 673 * 28 / 100, 673 * 12 / 100,
                                      673 * 20 / 100}));
}

TEST_F(UnitsWindowTest, AChosenRowFillsTheBoxesTheHeaderKeepsThemAndNewClearsThem) {
  Choose(2);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"1002", "分店", "北街2号", "李二", "222"}));
  // Row 0 is the header, so the boxes must still hold unit 1002 from the previous choice.
  Choose(0);
  EXPECT_EQ(Boxes()[1], "分店");
  window.按钮1.Click();
  EXPECT_EQ(Boxes(), std::vector<std::string>(5));
  EXPECT_EQ(rt::GridCursorRow(window.核算单位表格.Grid()), 0) << "新建 leaves the grid alone";
}

TEST_F(UnitsWindowTest, SaveCreatesANewUnitEvenWithARowChosenAndRefusalsWriteNothing) {
  // The chosen row proves that saving does not overwrite it, and also fills the three boxes that
  // Type leaves alone.
  Choose(1);
  const struct {
    const char* code;
    const char* name;
    const char* message;
  } refused[] = {
      {"", "三店", "请填写单位代码和单位名称"},
      {"01003", "三店", "单位代码只能是数字，且不能以0开头"},
      {"1002", "三店", "单位代码或名称重复，请修改"},
      {"1003", "总店", "单位代码或名称重复，请修改"},
  };
  // The third case repeats only a code and the fourth only a name, so either one alone is enough
  // for refusal. Each click uses up one expected box.
  for (const auto& c : refused) {
    Type(c.code, c.name);
    ExpectBox();
    window.按钮23.Click();
  }
  EXPECT_EQ(texts.size(), std::size(refused));
  for (std::size_t k = 0; k < std::size(refused); ++k) EXPECT_EQ(texts[k], refused[k].message);
  EXPECT_EQ(Units().size(), 2u);
  EXPECT_EQ(Grid().size(), 3u);

  Type("1003", "三店");
  window.按钮23.Click();
  EXPECT_EQ(texts.size(), std::size(refused)) << "a created unit shows no box";
  // The last three values come from row 1, chosen at the start, and not from anything typed.
  EXPECT_EQ(Grid().back(), (std::vector<std::string>{"1003", "三店", "中山路1号", "王一", "111"}));
  EXPECT_EQ(Grid()[1][1], "总店") << "the chosen row is not changed";
  EXPECT_EQ(Units().size(), 3u);
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(UnitFolder("1003"), "zzkm.edb")));
}

TEST_F(UnitsWindowTest, ChangeRewritesTheChosenRowAndTellsTheCallerOperatorTextsChanged) {
  window.按钮2.Click();  // no row chosen: nothing
  EXPECT_TRUE(texts.empty());
  Choose(2);
  Type("1005", "二店");
  ExpectBox();
  window.按钮2.Click();
  EXPECT_EQ(texts, std::vector<std::string>{"修改成功"});
  EXPECT_EQ(Grid()[2], (std::vector<std::string>{"1005", "二店", "北街2号", "李二", "222"}));
  // The renamed unit appears on both sides of the bar, so both occurrences must be rewritten as
  // name!code.
  EXPECT_EQ(OperatorUnits(), "总店!1001&二店!1005|二店!1005");
  EXPECT_TRUE(rt::IsDirectoryPath(UnitFolder("1005")));
  EXPECT_FALSE(rt::FileExists(UnitFolder("1002")));
  EXPECT_TRUE(window.OperatorTextsChanged());
}

TEST_F(UnitsWindowTest, AChangeOfAUnitGoneMeanwhileShowsBothMessagesAndKeepsTheRow) {
  Choose(2);
  // The code cell still says 1002, so a differing name alone is enough for the lookup to fail.
  rt::GridSetCellText(window.核算单位表格.Grid(), 2, 1, "别的店");  // the row no longer names a record
  Type("1002", "分店");
  // Two boxes are queued because one click shows the reason and then the general failure.
  ExpectBox();
  ExpectBox();
  window.按钮2.Click();
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "单位代码不存在，单位名称和代码不能修改，如果需要修改单位代码，请用新建命令创建一个",
                       "修改失败"}));
  EXPECT_EQ(Grid()[2][1], "别的店");
  EXPECT_FALSE(window.OperatorTextsChanged());
}

TEST_F(UnitsWindowTest, DeleteAsksFirstAndACancelKeepsTheUnit) {
  Choose(2);
  ExpectBox(tarvin::ui::kAnswerCancel);
  window.按钮24.Click();
  // ASSERT stops the test here, since the next check indexes texts[0].
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "本操作将删除指定单位的所有信息与数据，且不可恢复，请仔细核对后再操作,按确认将完成操作");
  EXPECT_EQ(Units().size(), 2u);
  EXPECT_TRUE(rt::IsDirectoryPath(UnitFolder("1002")));

  ExpectBox(tarvin::ui::kAnswerConfirm);
  window.按钮24.Click();
  EXPECT_EQ(texts.size(), 2u) << "a deletion shows no box of its own";
  EXPECT_EQ(Grid().size(), 2u);
  EXPECT_EQ(Boxes(), std::vector<std::string>(5));
  EXPECT_EQ(Units().size(), 1u);
  EXPECT_FALSE(rt::FileExists(UnitFolder("1002")));
  // The part after the bar held only the deleted unit, so it becomes empty while the bar stays.
  EXPECT_EQ(OperatorUnits(), "总店!1001|");
  EXPECT_TRUE(window.OperatorTextsChanged());

  // The last unit stays, whatever the answer.
  Choose(1);
  // The question is answered before the refusal appears, so confirming still leads to a second
  // box.
  ExpectBox(tarvin::ui::kAnswerConfirm);
  ExpectBox();
  window.按钮24.Click();
  EXPECT_EQ(texts.back(),
            "只有一个核算单位，不能删除，否则不能登陆\n请先新建另一个核算单位，以其登录后再删除");
  EXPECT_EQ(Grid().size(), 2u);
  EXPECT_TRUE(rt::IsDirectoryPath(UnitFolder("1001")));
}

TEST_F(UnitsWindowTest, AFailedDeleteShowsTheErrorIconAndLeavesEverything) {
  Choose(2);
  // A file where the scratch folder goes: the backups cannot be taken.
  folder.Write("lsk", "not a folder");
  ExpectBox(tarvin::ui::kAnswerConfirm);
  ExpectBox();
  window.按钮24.Click();
  // The scratch folder is named, as every failure names what it could not write.
  EXPECT_TRUE(texts.back().starts_with("无法写入 ")) << texts.back();
  EXPECT_TRUE(texts.back().ends_with("\\lsk，操作失败")) << texts.back();
  EXPECT_EQ(icons.back(), tarvin::ui::kIconError);
  // Header plus two units: the failure comes before any row or record is removed.
  EXPECT_EQ(Grid().size(), 3u);
  EXPECT_EQ(Units().size(), 2u);
}

TEST_F(UnitsWindowTest, PrintPreviewsTheGridWithTheDefaultTitle) {
  // Counted relative to the start, so previews already open do not matter.
  const std::size_t previews = rt::print::PreviewWindows().size();
  window.按钮3.Click();
  ASSERT_EQ(rt::print::PreviewWindows().size(), previews + 1);
  EXPECT_EQ(rt::GridPrintTitle(window.核算单位表格.Grid()), "核算单位汇总表");
  EXPECT_EQ(rt::GridPrintMargin(window.核算单位表格.Grid(), 1), 80);
  // The preview stays open after the click, so it is destroyed here and not left for later tests.
  rt::DestroyWindow(rt::print::PreviewWindows().back());
}

}  // namespace
}  // namespace admin_test
