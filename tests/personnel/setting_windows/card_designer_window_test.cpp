// The card designer and the window-size dialog driven headless: the field chooser, structural
// commands on both grids, saves of both files or neither, sizes and the scale.
#include "personnel/setting_windows/card_designer_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/read_result.h"
#include "personnel/card_layout.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/print/preview.h"
#include "runtime/text/number_text.h"
#include "setting_windows_fixture.h"
#include "support/typed_inputs.h"
#include "support/write_limits.h"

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

// The skin fills the designer whatever its size, as it fills the roster, the roster editor and the
// birthday reminder: drawn at its own size it leaves a bare band on a window wider than the picture.
TEST_F(CardDesignerTest, TheSkinIsStretchedOverTheWindowAsInTheOtherPersonnelWindows) {
  Open();
  EXPECT_EQ(window->host.SkinStretch(), 1);
}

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

// The chooser only chooses a field: a text typed into it would be kept nowhere under "保存完成！".
TEST_F(CardDesignerTest, TheFieldChooserTakesNoTyping) {
  Open();
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window->卡片表.Handle(), 7, 1));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(window->组合框1.Visible());
  rt::test::Type(window->组合框1.Handle(), "印QA-");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window->组合框1.Text().find("印QA-"), std::string::npos) << window->组合框1.Text();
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

TEST_F(CardDesignerTest, NewRowsColumnsAndSplitBlocksGetTheirLinesOnTheCardOnly) {
  constexpr int kSides = rt::kGridBorderLeft | rt::kGridBorderRight;
  constexpr int kBox = kSides | rt::kGridBorderTop | rt::kGridBorderBottom;
  // Each command on a freshly opened card, the cursor on the cell given.
  struct Case {
    const char* command;
    int row, column;
    int new_row, new_column;  // the line inserted (-1 for the other direction)
  };
  const Case cases[] = {
      {"上插入行", 4, 1, 4, -1},
      {"下插入行", 4, 1, 5, -1},
      {"前插入列", 3, 2, -1, 2},
      {"后插入列", 3, 2, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    window.reset();
    Open();
    const rt::GridHandle card = window->Card();
    rt::GridMoveCursor(card, c.row, c.column);
    ASSERT_TRUE(window->form.Menu().Choose(c.command));
    const int rows = rt::GridRowCount(card);
    const int columns = rt::GridColumnCount(card);
    if (c.new_row >= 0) {
      // Across the whole row: each cell's sides, the rows beside it keeping the lines above and below.
      for (int col = 0; col < columns; ++col) {
        EXPECT_EQ(rt::GridCellBorders(card, c.new_row, col), kSides) << col;
        EXPECT_EQ(rt::GridCellBorders(window->Reference(), c.new_row, col), 0) << col;
      }
    } else {
      // Every line of the new column below the title row.
      EXPECT_EQ(rt::GridCellBorders(card, 0, c.new_column), 0);
      for (int row = 1; row < rows; ++row)
        EXPECT_EQ(rt::GridCellBorders(card, row, c.new_column), kBox) << row;
      EXPECT_EQ(rt::GridCellBorders(window->Reference(), 1, c.new_column), 0);
    }
  }

  // A block joined in the new row and split again gets every line; the rest of the row keeps its
  // sides. The cursor on the block selects only its first cell, yet the whole block is meant.
  window.reset();
  Open();
  const rt::GridHandle card = window->Card();
  rt::GridMoveCursor(card, 4, 1);
  window->RunDesignerCommand(1);
  rt::GridSelectBlock(card, 4, 1, 4, 3);
  window->RunDesignerCommand(7);
  ASSERT_EQ(rt::GridMergedRange(card, 4, 2), (rt::GridBlock{4, 1, 4, 3}));
  rt::GridMoveCursor(card, 4, 2);
  window->RunDesignerCommand(8);
  EXPECT_EQ(rt::GridMergedRange(card, 4, 2), (rt::GridBlock{4, 2, 4, 2}));
  EXPECT_EQ(rt::GridMergedRange(window->Reference(), 4, 2), (rt::GridBlock{4, 2, 4, 2}));
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(rt::GridCellBorders(card, 4, col), kBox) << col;
  EXPECT_EQ(rt::GridCellBorders(card, 4, 0), kSides);
  EXPECT_EQ(rt::GridCellBorders(card, 4, 4), kSides);

  // The new row's lines show on the card, in black where the grid's own lines are grey.
  rt::RECT cell{};
  ASSERT_TRUE(rt::test::ShowGridCell(window->卡片表.Handle(), 4, 0, &cell));
  const rt::ARGB line =
      rt::test::WindowPixel(window->卡片表.Handle(), cell.right - 1, (cell.top + cell.bottom) / 2);
  EXPECT_LT(((line >> 16) & 0xFF) + ((line >> 8) & 0xFF) + (line & 0xFF), 60);
  // And they are kept in the saved card.
  Save();
  const rt::GridHandle saved = rt::CreateGrid();
  ASSERT_TRUE(rt::GridLoadFile(saved, CardFile()));
  EXPECT_EQ(rt::GridCellBorders(saved, 4, 0), kSides);
  EXPECT_EQ(rt::GridCellBorders(saved, 4, 2), kBox);
  rt::DestroyGrid(saved);
  EXPECT_TRUE(surprises.empty());
}

// Black line segments along one line of a printed page, as [from, to] spans.
using Spans = std::vector<std::pair<double, double>>;
// Whether the spans cover [from, to] without a gap.
bool Covers(Spans spans, double from, double to) {
  std::sort(spans.begin(), spans.end());
  double reached = from;
  for (const auto& [a, b] : spans) {
    if (a > reached + 0.01) return false;
    reached = std::max(reached, b);
  }
  return reached >= to - 0.01;
}

// 后插入列 through the title and 下插入行 on the last row leave the card framed all round, on screen
// and in print: the title's joined block draws its top edge over the new column as one line, and
// the new last row is a row of its own that closes the frame, the last block keeping its rows.
TEST_F(CardDesignerTest, ACardWithAnInsertedColumnAndANewLastRowKeepsItsWholeFrame) {
  // A window as wide as the card.
  rt::WriteIniItem(module.SettingsFile(), CardDesignerWindow::kCaption, tarvin::kWindowWidthKey, "1400");
  Open();
  const rt::GridHandle card = window->Card();
  rt::GridMoveCursor(card, 3, 2);
  ASSERT_TRUE(window->form.Menu().Choose("后插入列"));
  ASSERT_EQ(rt::GridMergedRange(card, 0, 3), (rt::GridBlock{0, 0, 0, 7}));
  rt::GridMoveCursor(card, 41, 3);
  ASSERT_TRUE(window->form.Menu().Choose("下插入行"));
  ASSERT_EQ(rt::GridRowCount(card), 43);
  EXPECT_EQ(rt::GridMergedRange(card, 41, 3), (rt::GridBlock{35, 1, 41, 7}))
      << "the last block keeps its rows";
  EXPECT_EQ(rt::GridMergedRange(card, 42, 3), (rt::GridBlock{42, 3, 42, 3}));
  EXPECT_EQ(rt::GridMergedRange(window->Reference(), 42, 3), (rt::GridBlock{42, 3, 42, 3}));
  const int columns = rt::GridColumnCount(card);

  // On screen, the four outer lines every 4 pixels (a break spans a cell): the new row's bottom and
  // sides scrolled into view, then the title's top and sides. The cursor stands inside, away from
  // the frame.
  constexpr int kStep = 4;
  rt::GridMoveCursor(card, 3, 3);
  const rt::HWND grid = window->卡片表.Handle();
  const auto dark = [grid](int x, int y) {
    const rt::ARGB p = rt::test::WindowPixel(grid, x, y);
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 60;
  };
  rt::RECT first{}, last{}, title{};
  ASSERT_TRUE(rt::test::ShowGridCell(grid, 42, columns - 1, &last));
  ASSERT_TRUE(rt::test::ShowGridCell(grid, 42, 0, &first));
  ASSERT_EQ(first.top, last.top);
  for (int x = first.left; x < last.right; x += kStep)
    ASSERT_TRUE(dark(x, first.bottom - 1)) << "bottom, x " << x;
  for (int y = first.top; y < first.bottom; y += kStep) {
    ASSERT_TRUE(dark(first.left, y)) << "left, y " << y;
    ASSERT_TRUE(dark(last.right - 1, y)) << "right, y " << y;
  }
  ASSERT_TRUE(rt::test::ShowGridCell(grid, 0, 0, &title));
  for (int x = first.left; x < last.right; x += kStep) ASSERT_TRUE(dark(x, title.top)) << "top, x " << x;
  for (int y = title.top; y < title.bottom; y += kStep) {
    ASSERT_TRUE(dark(first.left, y)) << "left, y " << y;
    ASSERT_TRUE(dark(last.right - 1, y)) << "right, y " << y;
  }

  // In print: the four outer lines of the page's card run unbroken.
  window->RunDesignerCommand(10);
  ASSERT_FALSE(rt::print::PreviewWindows().empty());
  const rt::HWND preview = rt::print::PreviewWindows().back();
  const rt::print::Document* pages = rt::print::PreviewDocument(preview);
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->pages.size(), 1u);
  std::vector<rt::print::LineItem> lines;
  for (const auto& item : pages->pages.front().items)
    if (const auto* line = std::get_if<rt::print::LineItem>(&item); line && line->color == rt::print::kBlack)
      lines.push_back(*line);
  ASSERT_FALSE(lines.empty());
  double left = lines[0].x1, right = left, top = lines[0].y1, bottom = top;
  for (const rt::print::LineItem& l : lines) {
    left = std::min({left, l.x1, l.x2});
    right = std::max({right, l.x1, l.x2});
    top = std::min({top, l.y1, l.y2});
    bottom = std::max({bottom, l.y1, l.y2});
  }
  const auto along = [&lines](bool horizontal, double at) {
    Spans spans;
    for (const rt::print::LineItem& l : lines) {
      if (horizontal && std::abs(l.y1 - at) < 0.01 && std::abs(l.y2 - at) < 0.01)
        spans.emplace_back(std::min(l.x1, l.x2), std::max(l.x1, l.x2));
      if (!horizontal && std::abs(l.x1 - at) < 0.01 && std::abs(l.x2 - at) < 0.01)
        spans.emplace_back(std::min(l.y1, l.y2), std::max(l.y1, l.y2));
    }
    return spans;
  };
  EXPECT_TRUE(Covers(along(true, top), left, right)) << "top";
  EXPECT_TRUE(Covers(along(true, bottom), left, right)) << "bottom";
  EXPECT_TRUE(Covers(along(false, left), top, bottom)) << "left";
  EXPECT_TRUE(Covers(along(false, right), top, bottom)) << "right";
  rt::DestroyWindow(preview);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardDesignerTest, ThePreviewShowsACardLaidOutBeforePageSetUpsOnOnePageWithItsLines) {
  const rt::GridHandle older = rt::CreateGrid();
  ASSERT_TRUE(rt::GridLoadFile(older, CardFile()));
  rt::GridSetPrintOption(older, rt::kGridPrintFit, 0);
  ASSERT_TRUE(rt::GridSaveFile(older, CardFile()));
  rt::DestroyGrid(older);
  Open();
  window->RunDesignerCommand(10);
  ASSERT_FALSE(rt::print::PreviewWindows().empty());
  const rt::HWND preview = rt::print::PreviewWindows().back();
  const rt::print::Document* pages = rt::print::PreviewDocument(preview);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->pages.size(), 1u);
  int black_lines = 0;
  for (const auto& item : pages->pages.front().items)
    if (const auto* line = std::get_if<rt::print::LineItem>(&item))
      black_lines += line->color == rt::print::kBlack;
  EXPECT_GT(black_lines, 100);  // the card is drawn boxed
  rt::DestroyWindow(preview);
  EXPECT_TRUE(surprises.empty());
}

// The box names the file it could not write and why before its word.
TEST_F(CardDesignerTest, ASaveThatCannotWriteBothFilesWritesNeither) {
  Open();
  std::string card_before, reference_before;
  ASSERT_TRUE(rt::ReadFileBytes(CardFile(), card_before));
  ASSERT_TRUE(rt::ReadFileBytes(ReferenceFile(), reference_before));
  rt::GridMoveCursor(window->Card(), 4, 1);
  window->RunDesignerCommand(3);  // 删除行
  {
    // The disk takes no file as large as the card.
    const testing_support::FileSizeLimit full(card_before.size() / 2);
    Save();
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("无法写入 " + tarvin::ShownFileName(CardFile()) + "（", 0), 0u) << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("），保存失败！")) << boxes[0];
  std::string card_after, reference_after;
  ASSERT_TRUE(rt::ReadFileBytes(CardFile(), card_after));
  ASSERT_TRUE(rt::ReadFileBytes(ReferenceFile(), reference_after));
  EXPECT_EQ(card_after, card_before);
  EXPECT_EQ(reference_after, reference_before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardDesignerTest, TheSizeDialogResizesFromTenUpAndTakesWholeNumbersOnly) {
  rt::WriteIniItem(module.SettingsFile(), CardDesignerWindow::kCaption, tarvin::kGridScaleKey, "120");
  Open();
  EXPECT_EQ(rt::GridDisplayScale(window->Card()), 120);
  // Opened at the size it keeps (none kept: the default), it writes none.
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kWindowWidthKey), "<missing>");
  EXPECT_EQ(window->form.ClientWidth(), 800);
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
  // What the resize does not apply is not saved either: the window would reopen too small to use.
  const std::string stored_height = Setting(CardDesignerWindow::kCaption, tarvin::kWindowHeightKey);
  const std::string shown_height = std::to_string(window->form.ClientHeight());
  dialog.高度框.SetText("5");
  rt::test::ProcessPendingEvents();
  AnswerBox();
  dialog.Save();
  EXPECT_EQ(LastBox(), "窗口宽度：请输入10到32767之间的整数");
  dialog.宽度框.SetText(std::to_string(width));
  AnswerBox();
  dialog.Save();
  EXPECT_EQ(LastBox(), "窗口高度：请输入10到32767之间的整数");
  EXPECT_TRUE(dialog.高度框.HasFocus());
  EXPECT_EQ(Setting(CardDesignerWindow::kCaption, tarvin::kWindowHeightKey), stored_height);
  dialog.高度框.SetText(shown_height);
  boxes.clear();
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
  EXPECT_EQ(boxes, std::vector<std::string>{"表格缩放：请输入0到1000之间的整数"});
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

TEST_F(CardDesignerTest, TheSizeDialogStoresOnlyWholeNumbersWithinItsBounds) {
  Open();
  tarvin::WindowSizeDialog dialog(personnel_ui, module, window->form, window->卡片表,
                                  CardDesignerWindow::kCaption);
  window->size_dialog.reset();
  ASSERT_TRUE(dialog.Create());
  dialog.form.Show();
  struct Box {
    rt::EditBox& box;
    std::string_view key;
    const char* label;
    double least;
    double most;
  };
  const Box dialog_boxes[] = {{dialog.宽度框, tarvin::kWindowWidthKey, "窗口宽度", 10, 32767},
                              {dialog.高度框, tarvin::kWindowHeightKey, "窗口高度", 10, 32767},
                              {dialog.比例框, tarvin::kGridScaleKey, "表格缩放", 0, 1000}};
  for (const Box& b : dialog_boxes) {
    for (const testing_support::TypedInput& input : testing_support::kTypedInputs) {
      SCOPED_TRACE(std::string(b.label) + " " + input.text);
      dialog.宽度框.SetText("900");
      dialog.高度框.SetText("700");
      dialog.比例框.SetText("100");
      rt::test::ProcessPendingEvents();
      AnswerBox();
      dialog.Save();
      ASSERT_EQ(LastBox(), "保存完成");
      const std::string before = Setting(CardDesignerWindow::kCaption, b.key);
      b.box.SetText(input.text);
      rt::test::ProcessPendingEvents();
      AnswerBox();
      dialog.Save();
      const bool taken = input.whole && *input.whole >= b.least && *input.whole <= b.most;
      if (!taken) {
        // 3000000000 was written as -2147483648.
        EXPECT_EQ(LastBox(), std::string(b.label) + "：" +
                                 (b.most == 1000 ? "请输入0到1000之间的整数" : "请输入10到32767之间的整数"));
        EXPECT_EQ(Setting(CardDesignerWindow::kCaption, b.key), before);
        continue;
      }
      EXPECT_EQ(LastBox(), "保存完成");
      EXPECT_EQ(Setting(CardDesignerWindow::kCaption, b.key), rt::NumberToText(*input.whole));
    }
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
