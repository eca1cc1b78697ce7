// The card designer and the window-size dialog driven headless: the field chooser, structural
// commands on both grids, saves of both files or neither, sizes and the scale.
#include "personnel/setting_windows/card_designer_window.h"

#include <gtest/gtest.h>

#include "personnel/card_layout.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "setting_windows_fixture.h"

namespace {

using tarvin::CardDesignerWindow;

class CardDesignerTest : public personnel_test::SettingWindowsFixture {
 protected:
  CardDesignerTest() { EXPECT_TRUE(tarvin::WriteDefaultCardsIfMissing(context.personnel_folder)); }

  CardDesignerWindow& Open() {
    window = std::make_unique<CardDesignerWindow>(personnel_ui, module);
    EXPECT_TRUE(window->Create(form.Handle()));
    window->form.Show();
    rt::test::ProcessPendingEvents();
    return *window;
  }
  std::string CardFile() const { return rt::JoinPath(context.personnel_folder, tarvin::kCardFile); }
  std::string ReferenceFile() const {
    return rt::JoinPath(context.personnel_folder, tarvin::kReferenceCardFile);
  }
  // The labelled fields of the saved pair, as the record editor finds them.
  std::vector<tarvin::CardField> SavedFields() const {
    const rt::GridHandle card = rt::CreateGrid();
    const rt::GridHandle reference = rt::CreateGrid();
    EXPECT_TRUE(rt::GridLoadFile(card, CardFile()));
    EXPECT_TRUE(rt::GridLoadFile(reference, ReferenceFile()));
    std::vector<tarvin::CardField> fields = tarvin::CardFields(card, reference);
    rt::DestroyGrid(card);
    rt::DestroyGrid(reference);
    return fields;
  }
  static const tarvin::CardField* Find(const std::vector<tarvin::CardField>& fields,
                                       const std::string& name) {
    for (const tarvin::CardField& field : fields)
      if (field.name == name) return &field;
    return nullptr;
  }
  int ItemOf(const std::string& name) const { return window->组合框1.FindItem(name); }
  void Save() {
    AnswerBox();
    window->RunDesignerCommand(9);
  }

  std::unique_ptr<CardDesignerWindow> window;
};

TEST_F(CardDesignerTest, TheChooserWritesALabelAndItsTypeCodeAndItsEmptyItemClearsBoth) {
  Open();
  EXPECT_EQ(window->组合框1.Count(), 35);
  EXPECT_EQ(window->组合框1.ItemText(34), "");
  // A new row below the title: empty cells to put a label into.
  const rt::GridHandle card = window->Card();
  rt::GridMoveCursor(card, 0, 0);
  window->RunDesignerCommand(2);
  rt::GridMoveCursor(card, 1, 0);
  window->ChooseField(ItemOf("出生年月"));
  EXPECT_EQ(rt::GridCellText(card, 1, 0), "出生年月");
  EXPECT_EQ(rt::GridCellText(window->Reference(), 1, 0), "出生年月");
  EXPECT_EQ(rt::GridCellText(window->Reference(), 1, 1), "8");
  window->ChooseField(ItemOf("部门"));
  EXPECT_EQ(rt::GridCellText(window->Reference(), 1, 1), "12");
  window->ChooseField(34);
  EXPECT_EQ(rt::GridCellText(card, 1, 0), "");
  EXPECT_EQ(rt::GridCellText(window->Reference(), 1, 0), "");
  EXPECT_EQ(rt::GridCellText(window->Reference(), 1, 1), "");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardDesignerTest, EditingACellLaysTheChooserOverItsWholeBlockAndTheGridKeepsTheChoice) {
  Open();
  const rt::HWND grid = window->卡片表.Handle();
  // 毕业学校's value block spans columns 2 to 4 of row 8.
  const rt::GridBlock block = rt::GridMergedRange(window->Card(), 7, 1);
  ASSERT_EQ(block.right, 3);
  rt::RECT first{};
  rt::RECT last{};
  ASSERT_TRUE(rt::test::ShowGridCell(grid, 7, 1, &first));
  ASSERT_TRUE(rt::test::ShowGridCell(grid, 7, 3, &last));
  ASSERT_TRUE(rt::test::DoubleClickGridCell(grid, 7, 1));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(window->组合框1.Visible());
  EXPECT_EQ(window->组合框1.Left(), window->卡片表.Left() + first.left);
  EXPECT_EQ(window->组合框1.Width(), last.right - first.left);
  window->组合框1.SetListIndex(window->组合框1.FindItem("身份证号码"));
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(window->组合框1.Visible());
  // The grid's own editor ends without writing over the chosen name.
  ASSERT_TRUE(rt::test::ClickGridCell(grid, 2, 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridCellText(window->Card(), 7, 1), "身份证号码");
  EXPECT_EQ(rt::GridCellText(window->Reference(), 7, 4), "10");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardDesignerTest, AnInsertedRowAndAWiderColumnReachBothFilesAndTheEditorsFields) {
  const tarvin::CardField before = *Find(SavedFields(), "在职职位");
  Open();
  rt::GridMoveCursor(window->Card(), 4, 1);
  ASSERT_TRUE(window->form.Menu().Choose("上插入行"));  // above row 5
  EXPECT_EQ(rt::GridRowCount(window->Reference()), 43);
  rt::GridSetColumnWidth(window->Card(), 3, 222);
  Save();
  EXPECT_EQ(boxes, std::vector<std::string>{"保存完成！"});
  const std::vector<tarvin::CardField> fields = SavedFields();
  EXPECT_EQ(fields.size(), 30u);
  const tarvin::CardField* moved = Find(fields, "在职职位");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->row, before.row + 1);
  EXPECT_EQ(moved->code, 10);
  EXPECT_EQ(Find(fields, "出生年月")->code, 8);

  const rt::GridHandle card = rt::CreateGrid();
  const rt::GridHandle reference = rt::CreateGrid();
  ASSERT_TRUE(rt::GridLoadFile(card, CardFile()));
  ASSERT_TRUE(rt::GridLoadFile(reference, ReferenceFile()));
  EXPECT_EQ(rt::GridColumnWidth(reference, 3), 222);
  EXPECT_EQ(rt::GridRowCount(card), 43);
  // The saved state: labels read-only, value cells editable, the photo at its top left.
  EXPECT_TRUE(rt::GridCellReadOnly(card, moved->row, moved->column - 1));
  EXPECT_FALSE(rt::GridCellReadOnly(card, moved->row, moved->column));
  const tarvin::CardField photo = tarvin::CardPhotoCell(reference);
  EXPECT_EQ(rt::GridCellPictureMode(card, photo.row, photo.column), 3);
  EXPECT_FALSE(rt::GridCellReadOnly(card, photo.row, photo.column));
  rt::DestroyGrid(card);
  rt::DestroyGrid(reference);
  // The designer stays in the design state: every cell editable.
  EXPECT_FALSE(rt::GridCellReadOnly(window->Card(), moved->row, moved->column - 1));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardDesignerTest, ASaveThatCannotWriteBothFilesWritesNeither) {
  Open();
  std::string reference_before;
  ASSERT_TRUE(rt::ReadFileBytes(ReferenceFile(), reference_before));
  rt::GridMoveCursor(window->Card(), 4, 1);
  window->RunDesignerCommand(3);  // 删除行
  // drk.grd cannot be replaced: a folder stands in its place.
  ASSERT_TRUE(rt::RemoveFile(CardFile()));
  ASSERT_TRUE(rt::CreateFolder(CardFile()));
  Save();
  EXPECT_EQ(boxes, std::vector<std::string>{"保存失败！"});
  std::string reference_after;
  ASSERT_TRUE(rt::ReadFileBytes(ReferenceFile(), reference_after));
  EXPECT_EQ(reference_after, reference_before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardDesignerTest, TheSizeDialogResizesFromTenUpAndTakesWholeNumbersOnly) {
  rt::WriteIniItem(module.SettingsFile(), CardDesignerWindow::kCaption, tarvin::kGridScaleKey, "120");
  Open();
  EXPECT_EQ(rt::GridDisplayScale(window->Card()), 120);
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kWindowWidthKey),
            std::to_string(window->form.ClientWidth()));
  tarvin::WindowSizeDialog dialog(personnel_ui, module, window->form, window->卡片表,
                                  CardDesignerWindow::kCaption);
  window->size_dialog.reset();
  ASSERT_TRUE(dialog.Create());
  dialog.form.Show();
  EXPECT_EQ(dialog.比例框.Text(), "120");
  const int width = window->form.ClientWidth();
  dialog.宽度框.SetText("9");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window->form.ClientWidth(), width);
  dialog.宽度框.SetText("900");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window->form.ClientWidth(), 900);
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kWindowWidthKey), "900");
  EXPECT_EQ(window->卡片表.Width(), 900 - 32);
  dialog.比例框.SetText("0");
  EXPECT_EQ(rt::GridDisplayScale(window->Card()), 0);
  // A scale that is no whole number changes nothing, and 保存 refuses it by its label.
  dialog.比例框.SetText("1x");
  EXPECT_EQ(rt::GridDisplayScale(window->Card()), 0);
  AnswerBox();
  dialog.Save();
  EXPECT_EQ(boxes, std::vector<std::string>{"表格缩放：请输入整数"});
  EXPECT_TRUE(dialog.比例框.HasFocus());
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kGridScaleKey), "120");
  dialog.比例框.SetText(" 150 ");
  AnswerBox();
  dialog.Save();
  EXPECT_EQ(LastBox(), "保存完成");
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kGridScaleKey), "150");
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kWindowWidthKey), "900");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
