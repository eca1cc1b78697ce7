/*
 * Builds the report editor's dialogs for table properties, print setup, cell colours, block
 * selection and new templates. The first three are created once with the grid's handle, are hidden
 * instead of closed, and are shown again by Open; the last two are built, run modally and
 * destroyed within one Run. Typed figures pass through ReadBox, which reports a refusal and
 * returns nothing, and the Apply methods read their boxes before they touch the grid. RangeBoxes
 * is shared by the colour and selection dialogs and turns typed positions counted from 1 into the
 * grid's positions counted from 0.
 */
#include "accounting/reports/windows/report_editor_dialogs.h"

#include <optional>
#include <string_view>
#include <utility>

#include "accounting/reports/report_template_store.h"
#include "accounting/reports/report_templates.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "dialogs/dialog_controls.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The window's size as designed, its frame included.
rt::FormOptions DialogOptions(rt::HWND owner, int width, int height) {
  // The owner has to be in the options before the form is created with them.
  rt::FormOptions options = dialogs::FixedDialogOptions(width, height);
  options.owner = owner;
  return options;
}

// 确定 and 取消 side by side from x; 取消 runs `on_cancel`.
void OkCancel(rt::HWND form, rt::Button& ok, rt::Button& cancel, int x, int y, std::function<void()> on_ok,
              std::function<void()> on_cancel) {
  ok.Create(form, "确定按钮", x, y, 90, 26, "确定");
  cancel.Create(form, "取消按钮", x + 106, y, 90, 26, "取消");
  // The callbacks are moved into the handlers, which then own them. What they capture, the
  // dialog's this in every use here, must outlive the buttons.
  ok.On(rt::Event::kClick, [on_ok = std::move(on_ok)] { on_ok(); });
  cancel.On(rt::Event::kClick, [on_cancel = std::move(on_cancel)] { on_cancel(); });
}

// A label and its box on one line: the label at x, the box 90 further.
void LabelledBox(rt::HWND parent, rt::Label& label, rt::EditBox& box, std::string_view name,
                 std::string_view caption, int x, int y, std::string_view text = {}) {
  label.Create(parent, std::string(name) + "标签", x, y + 3, 88, 20, caption);
  box.Create(parent, name, x + 90, y, 70, 22, text);
}

void LabelledPicker(rt::HWND parent, rt::Label& label, rt::ColourPicker& picker, std::string_view name,
                    std::string_view caption, int x, int y, rt::Colour colour = 0) {
  // Wider than LabelledBox because the colour captions are longer: the picker starts 122 from x,
  // not 90.
  label.Create(parent, std::string(name) + "标签", x, y + 3, 120, 20, caption);
  picker.Create(parent, name, x + 122, y, 50, 22, colour);
}

// Sizes the dialogs accept: a statement of more rows or columns than these, or a row or column
// larger than a screen, is a typing slip, and the grid would grow to match it.
constexpr int kMostRows = 9999;
// Both counts leave out the heading: Apply adds 1, so 255 typed here makes a grid of 256 columns
// with the row-number column.
constexpr int kMostColumns = 255;
constexpr int kMostPixels = 2000;
constexpr int kMostFontSize = 500;
constexpr int kMostPrintMargin = 1000;

// The figure typed into `box`, within [least, most]. A refusal names the box in the run time's
// message box over `owner` and leaves the focus in the box.
std::optional<double> ReadBox(rt::HWND owner, rt::EditBox& box, std::string_view label, FigureKind kind,
                              double least, double most, std::optional<double> if_blank = std::nullopt) {
  // `if_blank` is the figure an empty box stands for; without it, blank text is left to the reader
  // to judge. Test the result as an optional, since an accepted 0 is a value and not a refusal.
  const TypedFigure figure = ReadTypedFigureWithin(box.Text(), kind, least, most, if_blank);
  if (figure) return *figure;
  rt::StandardMessageBox(TypedFigureRefusal(label, figure), rt::kBoxOk, "", owner);
  box.SetFocus();
  box.SelectAll();
  return std::nullopt;
}

// A whole number within [least, most] (see ReadBox).
std::optional<int> ReadWholeBox(rt::HWND owner, rt::EditBox& box, std::string_view label, int least, int most,
                                std::optional<double> if_blank = std::nullopt) {
  const std::optional<double> value =
      ReadBox(owner, box, label, FigureKind::kWholeNumber, least, most, if_blank);
  if (!value) return std::nullopt;
  // The cast drops nothing: the kind asks for a whole number and the limits are ints.
  return static_cast<int>(*value);
}

// The editor's lasting windows stay loaded: their close button hides them.
void HideOnClose(rt::Form& form) {
  // Cancelling the close keeps the window and its controls alive, so a later Open finds the boxes
  // it fills. The handler holds a reference, so the form must outlive it.
  form.On(rt::Event::kMayClose, [&form](rt::ControlEvent& event) {
    event.cancel = true;
    form.Hide();
  });
}

}  // namespace

// ---- 表格属性 ------------------------------------------------------------------------------------

bool TablePropertiesDialog::Create(rt::HWND owner, rt::GridHandle grid, std::function<void()> renumber) {
  // Builds the controls only; Open loads the grid's present figures. HideOnClose is registered
  // before the window exists, so the very first close is already caught. Returns false when the
  // window cannot be created.
  grid_ = grid;
  renumber_ = std::move(renumber);
  HideOnClose(form);
  if (!form.Create("表格属性", "表格属性", DialogOptions(owner, 606, 389))) return false;
  const rt::HWND w = form.Handle();
  LabelledBox(w, 表格行数标签, 表格行数编辑框, "表格行数编辑框", "表格行数：", 12, 12);
  LabelledBox(w, 表格列数标签, 表格列数编辑框, "表格列数编辑框", "表格列数：", 12, 40);
  LabelledBox(w, 表头行数标签, 表头行数编辑框, "表头行数编辑框", "表头行数：", 12, 68);
  LabelledBox(w, 表头列数标签, 表头列数编辑框, "表头列数编辑框", "表头列数：", 12, 96);
  LabelledBox(w, 当前行的高标签, 当前行的高编辑框, "当前行的高编辑框", "当前行的高：", 12, 124);
  LabelledBox(w, 当前列的宽标签, 当前列的宽编辑框, "当前列的宽编辑框", "当前列的宽：", 12, 152);
  LabelledBox(w, 所有行的高标签, 所有行的高编辑框, "所有行的高编辑框", "所有行的高：", 12, 180);
  // This button and 统一列宽 act at once on their own box, without 确定.
  统一行高按钮.Create(w, "统一行高按钮", 186, 180, 70, 24, "统一行高");
  LabelledBox(w, 所有列的宽标签, 所有列的宽编辑框, "所有列的宽编辑框", "所有列的宽：", 12, 208);
  for (rt::EditBox* box : {&表格行数编辑框, &表格列数编辑框, &表头行数编辑框, &表头列数编辑框,
                           &当前行的高编辑框, &当前列的宽编辑框, &所有行的高编辑框, &所有列的宽编辑框})
    MarkFieldless(*box, kFigureBox);
  统一列宽按钮.Create(w, "统一列宽按钮", 186, 208, 70, 24, "统一列宽");

  分组框3.Create(w, "分组框3", 270, 8, 320, 180, "表格属性");
  // Controls made on the group's handle are placed from the group's corner, not the dialog's.
  const rt::HWND g3 = 分组框3.Handle();
  LabelledPicker(g3, 表格线颜色标签, 表格线颜色选择器, "表格线颜色选择器", "表格线颜色:", 10, 20);
  LabelledPicker(g3, 表格背景颜色标签, 表格背景颜色选择器, "表格背景颜色选择器", "表背景颜色:", 10, 46);
  LabelledPicker(g3, 文字颜色标签, 文字颜色选择器, "文字颜色选择器", "文字颜色:", 10, 72);
  LabelledPicker(g3, 点燃颜色标签, 点燃颜色选择器, "点燃颜色选择器", "点燃色:", 10, 98);
  LabelledPicker(g3, 表头背景颜色标签, 表头背景颜色选择器, "表头背景颜色选择器", "表头背景颜色:", 10, 124);
  允许调整行高.Create(g3, "允许调整行高", 190, 20, 120, 22, "允许调整行高");
  允许调整列宽.Create(g3, "允许调整列宽", 190, 46, 120, 22, "允许调整列宽");
  允许编辑.Create(g3, "允许编辑", 190, 72, 120, 22, "允许编辑");

  分组框1.Create(w, "分组框1", 270, 194, 320, 124, "表格线");
  const rt::HWND g1 = 分组框1.Handle();
  行斑马线单选框.Create(g1, "行斑马线单选框", 10, 20, 90, 22, "行斑马线");
  列斑马线单选框.Create(g1, "列斑马线单选框", 110, 20, 90, 22, "列斑马线");
  行斑马线单选框.SetValue(true);
  LabelledPicker(g1, 奇数斑马线颜色标签, 奇数斑马线颜色选择器, "奇数斑马线颜色选择器", "奇数斑马线颜色：", 10,
                 46, kWhite);
  LabelledPicker(g1, 偶数斑马线颜色标签, 偶数斑马线颜色选择器, "偶数斑马线颜色选择器", "偶数斑马线颜色：", 10,
                 72, kWhite);
  表格线类型标签.Create(g1, "表格线类型标签", 10, 101, 88, 20, "表格线类型：");
  表格线组合框.Create(g1, "表格线组合框", 100, 98, 120, 24);
  // The index is the style number handed to the grid, so the items must keep this order and start
  // at 0.
  表格线组合框.SetItems({"0、不显示", "1、横线", "2、纵线", "3、表格线"});

  // 确定 applies and leaves the window open for further changes. 取消 only hides it and takes back
  // nothing already applied.
  OkCancel(
      w, 确定按钮, 取消按钮, 380, 326, [this] { Apply(); }, [this] { form.Hide(); });
  统一行高按钮.On(rt::Event::kClick, [this] { ApplyUniformRowHeight(); });
  统一列宽按钮.On(rt::Event::kClick, [this] { ApplyUniformColumnWidth(); });
  return true;
}

// Counts are shown without the heading row and the row-number column: a grid of 11 rows shows 10.
// The height and width shown belong to the cursor's row and column at this moment.
void TablePropertiesDialog::Open() {
  const rt::GridHandle g = grid_;
  form.Show();
  表格列数编辑框.SetText(std::to_string(rt::GridColumnCount(g) - 1));
  表格行数编辑框.SetText(std::to_string(rt::GridRowCount(g) - 1));
  表头列数编辑框.SetText(std::to_string(rt::GridFixedColumns(g)));
  表头行数编辑框.SetText(std::to_string(rt::GridFixedRows(g)));
  当前行的高编辑框.SetText(std::to_string(rt::GridRowHeight(g, rt::GridCursorRow(g))));
  当前列的宽编辑框.SetText(std::to_string(rt::GridColumnWidth(g, rt::GridCursorColumn(g))));
  // Keeps the four figures as displayed, in the order rows, columns, height, width. Apply compares
  // against them to tell a typed change from a box nobody touched.
  shown_[0] = rt::GridRowCount(g) - 1;
  shown_[1] = rt::GridColumnCount(g) - 1;
  shown_[2] = rt::GridRowHeight(g, rt::GridCursorRow(g));
  shown_[3] = rt::GridColumnWidth(g, rt::GridCursorColumn(g));
  所有列的宽编辑框.SetText(std::to_string(rt::GridUniformColumnWidth(g)));
  所有行的高编辑框.SetText(std::to_string(rt::GridUniformRowHeight(g)));
  允许调整列宽.SetValue(rt::GridColumnResizing(g) ? 1 : 0);
  允许调整行高.SetValue(rt::GridRowResizing(g) ? 1 : 0);
  点燃颜色选择器.SetValue(rt::GridColourOf(g, rt::GridColour::kHighlight));
  表格背景颜色选择器.SetValue(rt::GridColourOf(g, rt::GridColour::kBackground));
  文字颜色选择器.SetValue(rt::GridColourOf(g, rt::GridColour::kText));
  表格线颜色选择器.SetValue(rt::GridColourOf(g, rt::GridColour::kLines));
  表头背景颜色选择器.SetValue(rt::GridColourOf(g, rt::GridColour::kHeader));
  表格线组合框.SetListIndex(rt::GridLineStyle(g));
  form.SetFocus();
}

// Works in three steps: read and check the boxes, drop the figures that were not changed since
// they were shown, then write the rest to the grid. The colours, line style and switches are
// written each time, changed or not.
void TablePropertiesDialog::Apply() {
  const rt::GridHandle g = grid_;
  const rt::HWND w = form.Handle();
  // Every box the command applies is read first, so a refused box changes nothing.
  const std::optional<int> rows = ReadWholeBox(w, 表格行数编辑框, "表格行数", 0, kMostRows);
  if (!rows) return;
  const std::optional<int> columns = ReadWholeBox(w, 表格列数编辑框, "表格列数", 0, kMostColumns);
  if (!columns) return;
  // The header row and the row-number column keep their sizes.
  const int row = rt::GridCursorRow(g);
  const int column = rt::GridCursorColumn(g);
  std::optional<int> height;
  std::optional<int> width;
  // On row 0 the && stops before the box is read: height stays empty, and text left in that box
  // cannot refuse the whole command. The column below works the same way.
  if (row >= 1 && !(height = ReadWholeBox(w, 当前行的高编辑框, "当前行的高", 0, kMostPixels))) return;
  if (column >= 1 && !(width = ReadWholeBox(w, 当前列的宽编辑框, "当前列的宽", 0, kMostPixels))) return;
  // Only what was typed since the boxes were shown: rows the editor added meanwhile stay.
  if (*rows != shown_[0] && *rows != rt::GridRowCount(g) - 1) rt::GridSetRowCount(g, *rows + 1);
  // Columns pass the same two tests. If 5 was shown and the editor has since grown to 7, an
  // untouched 5 equals shown_[1] and the 7 stay; typing 8 differs from both and sets 9, the
  // row-number column included.
  if (*columns != shown_[1] && *columns != rt::GridColumnCount(g) - 1)
    rt::GridSetColumnCount(g, *columns + 1);
  // An untouched height belongs to the row that was current at Open. If that row was 24 high and
  // the cursor has moved to one of 30, writing the 24 would shrink the wrong row, so it is
  // dropped.
  if (height && *height == shown_[2]) height.reset();
  if (width && *width == shown_[3]) width.reset();
  // The window stays open, so the next 确定 must compare with what was applied now and not with what
  // Open showed.
  shown_[0] = *rows;
  shown_[1] = *columns;
  if (height) shown_[2] = *height;
  if (width) shown_[3] = *width;
  rt::GridSetLineStyle(g, 表格线组合框.ListIndex());
  if (height) rt::GridSetRowHeight(g, row, *height);
  if (width) rt::GridSetColumnWidth(g, column, *width);
  // Mode 1 stripes rows and mode 2 columns; the odd colour goes before the even one.
  rt::GridSetZebra(g, 行斑马线单选框.Value() ? 1 : 2, 奇数斑马线颜色选择器.Value(),
                   偶数斑马线颜色选择器.Value());
  rt::GridSetColour(g, rt::GridColour::kLines, 表格线颜色选择器.Value());
  rt::GridSetColour(g, rt::GridColour::kText, 文字颜色选择器.Value());
  rt::GridSetColour(g, rt::GridColour::kBackground, 表格背景颜色选择器.Value());
  rt::GridSetColour(g, rt::GridColour::kHighlight, 点燃颜色选择器.Value());
  rt::GridSetColour(g, rt::GridColour::kHeader, 表头背景颜色选择器.Value());
  rt::GridSetRowResizing(g, 允许调整行高.Value() == 1);
  rt::GridSetColumnResizing(g, 允许调整列宽.Value() == 1);
  rt::GridSetEditable(g, 允许编辑.Value() == 1);
  // Runs last, once the row count is settled; the callback may be empty.
  if (renumber_) renumber_();
}

void TablePropertiesDialog::ApplyUniformRowHeight() {
  // A refused figure gives an empty optional, and the grid is left as it is.
  if (const auto height = ReadWholeBox(form.Handle(), 所有行的高编辑框, "所有行的高", 0, kMostPixels))
    rt::GridSetUniformRowHeight(grid_, *height);
}

void TablePropertiesDialog::ApplyUniformColumnWidth() {
  const auto width = ReadWholeBox(form.Handle(), 所有列的宽编辑框, "所有列的宽", 0, kMostPixels);
  if (!width) return;
  rt::GridSetUniformColumnWidth(grid_, *width);
  // Comes after the uniform width, so whatever width that call gave the row-number column does not
  // stay.
  rt::GridSetColumnWidth(grid_, 0, 0);
}

// ---- 打印设置 ------------------------------------------------------------------------------------

bool PrintSetupDialog::Create(rt::HWND owner, rt::GridHandle grid) {
  // The starting values are set here and not in Open, so the boxes keep what was typed from one
  // showing to the next.
  grid_ = grid;
  // Hidden rather than destroyed, so 设置打印表头 can show it again.
  HideOnClose(form);
  if (!form.Create("打印设置", "打印设置", DialogOptions(owner, 426, 329))) return false;
  const rt::HWND w = form.Handle();
  分组框1.Create(w, "分组框1", 8, 8, 404, 140, "打印表头");
  const rt::HWND g1 = 分组框1.Handle();
  LabelledBox(g1, 表头名称标签, 表头名称编辑框, "表头名称编辑框", "表头标题：", 10, 20);
  // LabelledBox makes every box 70 wide; a title needs the full line.
  表头名称编辑框.Move(100, 20, 290, 22);
  LabelledBox(g1, 字体名称标签, 字体名称编辑框, "字体名称编辑框", "字体名称：", 10, 48);
  LabelledBox(g1, 字体尺寸标签, 字体尺寸编辑框, "字体尺寸编辑框", "字体尺寸：", 200, 48);
  // The header and its font are print settings of the grid, kept with it in memory only.
  MarkFieldless(表头名称编辑框, "a print setting of the statement grid");
  MarkFieldless(字体名称编辑框, "a print setting of the statement grid");
  MarkFieldless(字体尺寸编辑框, kFigureBox);
  加粗选择框.Create(g1, "加粗选择框", 10, 78, 80, 22, "加粗");
  左对齐单选框.Create(g1, "左对齐单选框", 10, 106, 90, 22, "左对齐");
  居中单选框.Create(g1, "居中单选框", 110, 106, 90, 22, "居中对齐");
  右对齐单选框.Create(g1, "右对齐单选框", 210, 106, 90, 22, "右对齐");
  // Makes centred, alignment 2 in Apply, the choice until another is made.
  居中单选框.SetValue(true);

  分组框2.Create(w, "分组框2", 8, 154, 404, 56, "页边距");
  const rt::HWND g2 = 分组框2.Handle();
  rt::Label* labels[] = {&左标签, &右标签, &上标签, &下标签};
  rt::EditBox* boxes[] = {&左编辑框, &右编辑框, &上编辑框, &下编辑框};
  const char* sides[] = {"左", "右", "上", "下"};
  for (int i = 0; i < 4; ++i) {
    labels[i]->Create(g2, std::string(sides[i]) + "标签", 10 + i * 98, 25, 20, 20, sides[i]);
    // The order left, right, top, bottom must match the box list in Apply. The starting 19.05
    // reaches the grid as 19, because Apply drops the fraction.
    boxes[i]->Create(g2, std::string(sides[i]) + "编辑框", 32 + i * 98, 22, 60, 22, "19.05");
    MarkFieldless(*boxes[i], kFigureBox);
  }
  显示打印按钮选择框.Create(w, "显示打印按钮选择框", 8, 218, 200, 22, "打印预览显示打印按钮");
  显示打印对话框选择框.Create(w, "显示打印对话框选择框", 210, 218, 200, 22, "打印时显示打印对话框");
  显示打印按钮选择框.SetValue(1);
  显示打印对话框选择框.SetValue(1);
  OkCancel(
      w, 确定按钮, 取消按钮, 210, 264, [this] { Apply(); }, [this] { form.Hide(); });
  return true;
}

// Reads nothing back from the grid: it shows the boxes as they were left, including text typed
// before a 取消.
void PrintSetupDialog::Open() {
  form.Show();
  form.SetFocus();
}

// The size and all four margins are read before the first setting is written. A refusal returns
// with the window still open, the focus in the refused box and the print settings unchanged.
void PrintSetupDialog::Apply() {
  const rt::HWND w = form.Handle();
  // The size may stay empty (no size); margins are typed as decimals and kept as whole points.
  const std::optional<int> size = ReadWholeBox(w, 字体尺寸编辑框, "字体尺寸", 0, kMostFontSize, 0.0);
  if (!size) return;
  rt::EditBox* boxes[] = {&左编辑框, &右编辑框, &上编辑框, &下编辑框};
  const char* labels[] = {"左边距", "右边距", "上边距", "下边距"};
  int margins[4] = {};
  for (int side = 0; side < 4; ++side) {
    const std::optional<double> margin =
        ReadBox(w, *boxes[side], labels[side], FigureKind::kMeasure, 0, kMostPrintMargin);
    if (!margin) return;
    // Cuts the fraction and does not round: 12.9 becomes 12.
    margins[side] = static_cast<int>(*margin);
  }
  // The first chosen button wins: 1 left, 2 centred, 3 right, and 0 if none is chosen.
  const int alignment = 左对齐单选框.Value() ? 1 : 居中单选框.Value() ? 2 : 右对齐单选框.Value() ? 3 : 0;
  rt::GridSetPrintTitle(grid_, 表头名称编辑框.Text(), 字体名称编辑框.Text(), *size, 加粗选择框.Value() == 1,
                        alignment);
  // Reached only after every figure was accepted, so a refused box is not hidden along with the
  // window.
  form.Hide();
  rt::GridSetPrintOption(grid_, rt::kGridPrintButtonInPreview, 显示打印按钮选择框.Value());
  rt::GridSetPrintOption(grid_, rt::kGridPrintDialog, 显示打印对话框选择框.Value());
  // The grid numbers its margins from 1 and the array from 0: side 1, the left margin, takes
  // margins[0].
  for (int side = 1; side <= 4; ++side) rt::GridSetPrintMargin(grid_, side, margins[side - 1]);
}

// ---- 范围, 单元格颜色, 选择 ---------------------------------------------------------------------

bool RangeBoxes::Create(rt::HWND form, int x, int y) {
  if (!分组框1.Create(form, "分组框1", x, y, 320, 84, "范围")) return false;
  const rt::HWND g = 分组框1.Handle();
  起始行标签.Create(g, "起始行标签", 10, 23, 50, 20, "起始行");
  起始行编辑框.Create(g, "起始行编辑框", 62, 20, 80, 22);
  起始列标签.Create(g, "起始列标签", 160, 23, 50, 20, "起始列");
  起始列编辑框.Create(g, "起始列编辑框", 212, 20, 80, 22);
  终止行标签.Create(g, "终止行标签", 10, 51, 50, 20, "终止行");
  终止行编辑框.Create(g, "终止行编辑框", 62, 48, 80, 22);
  终止列标签.Create(g, "终止列标签", 160, 51, 50, 20, "终止列");
  终止列编辑框.Create(g, "终止列编辑框", 212, 48, 80, 22);
  for (rt::EditBox* box : {&起始行编辑框, &起始列编辑框, &终止行编辑框, &终止列编辑框})
    MarkFieldless(*box, kFigureBox);
  return true;
}

// Gives the typed block counted from 0, or nullopt after a refused figure. Limits come from the
// grid as it is now, headings included: with 20 rows, 1 to 20 is accepted and 0 to 19 returned.
// Callers must expect corners of -1.
std::optional<rt::GridBlock> RangeBoxes::Read(rt::HWND owner, rt::GridHandle grid) {
  const int rows = rt::GridRowCount(grid);
  const int columns = rt::GridColumnCount(grid);
  // Top, left, bottom, right: even places are rows and odd ones columns, and the opposite corner
  // lies two further on. The limit chosen below and the swap after the loop both rest on this
  // order.
  rt::EditBox* boxes[] = {&起始行编辑框, &起始列编辑框, &终止行编辑框, &终止列编辑框};
  const char* labels[] = {"起始行", "起始列", "终止行", "终止列"};
  int corners[4] = {};
  for (int i = 0; i < 4; ++i) {
    // A box left empty gives -1, a range the grid ignores.
    if (rt::Trim(boxes[i]->Text()).empty()) {
      corners[i] = -1;
      continue;
    }
    const auto number = ReadWholeBox(owner, *boxes[i], labels[i], 1, i % 2 == 0 ? rows : columns);
    if (!number) return std::nullopt;
    corners[i] = *number - 1;
  }
  // A range typed from its far end is the same cells; the grid would pass it over without a word.
  for (int i = 0; i < 2; ++i) {
    // Rows and columns are put in order separately. Rows typed 8 to 3 arrive as 7 and 2 and leave
    // as 2 and 7, with the columns untouched. A -1 takes no part, so an empty box keeps its place.
    if (corners[i] >= 0 && corners[i + 2] >= 0 && corners[i] > corners[i + 2])
      std::swap(corners[i], corners[i + 2]);
  }
  return rt::GridBlock{corners[0], corners[1], corners[2], corners[3]};
}

// Built once and then kept hidden; the range and both colours are filled by Open.
bool CellColourDialog::Create(rt::HWND owner, rt::GridHandle grid) {
  grid_ = grid;
  HideOnClose(form);
  if (!form.Create("单元格颜色", "单元格颜色", DialogOptions(owner, 342, 229))) return false;
  const rt::HWND w = form.Handle();
  range.Create(w, 8, 8);
  LabelledPicker(w, 单元格背景颜色标签, 单元格背景颜色选择器, "单元格背景颜色选择器", "单元格背景颜色：", 18,
                 100);
  LabelledPicker(w, 单元格文字颜色标签, 单元格文字颜色选择器, "单元格文字颜色选择器", "单元格文字颜色：", 18,
                 128);
  OkCancel(
      w, 确定按钮, 取消按钮, 130, 164, [this] { Apply(); }, [this] { form.Hide(); });
  return true;
}

void CellColourDialog::Open() {
  // The colours come from the block's top left cell alone, even when its cells differ. The corners
  // are shown counted from 1, so rows 2 to 4 of the grid read 3 to 5, and RangeBoxes::Read takes
  // the 1 off again.
  const rt::GridBlock block = rt::GridSelection(grid_);
  单元格文字颜色选择器.SetValue(rt::GridCellTextColour(grid_, block.top, block.left));
  单元格背景颜色选择器.SetValue(rt::GridCellBackColour(grid_, block.top, block.left));
  range.起始列编辑框.SetText(std::to_string(block.left + 1));
  range.起始行编辑框.SetText(std::to_string(block.top + 1));
  range.终止列编辑框.SetText(std::to_string(block.right + 1));
  range.终止行编辑框.SetText(std::to_string(block.bottom + 1));
  form.Show();
}

// Writes both colours over the whole range, also when only one was changed, so a block of mixed
// colours becomes uniform. A refused corner returns before any cell is painted and leaves the
// window open.
void CellColourDialog::Apply() {
  // A range with a -1 corner (an empty box) is one the grid ignores.
  const std::optional<rt::GridBlock> block = range.Read(form.Handle(), grid_);
  if (!block) return;
  const rt::GridBlock b = *block;
  rt::GridSetBackColour(grid_, b.top, b.left, b.bottom, b.right, 单元格背景颜色选择器.Value());
  rt::GridSetTextColour(grid_, b.top, b.left, b.bottom, b.right, 单元格文字颜色选择器.Value());
  form.Hide();
}

// Creates the window for one use. 确定 with a refused figure keeps it open for another try; an
// accepted range is selected in the grid before the window closes.
void BlockSelectDialog::Run(rt::HWND owner, rt::GridHandle grid) {
  if (!form.Create("选择", "选择", DialogOptions(owner, 342, 169))) return;
  range.Create(form.Handle(), 8, 8);
  OkCancel(
      form.Handle(), 确定按钮, 取消按钮, 130, 104,
      [this, grid] {
        const std::optional<rt::GridBlock> b = range.Read(form.Handle(), grid);
        if (!b) return;
        rt::GridSelectBlock(grid, b->top, b->left, b->bottom, b->right);
        form.Close();
      },
      [this] { form.Close(); });
  // Blocks until a handler or the user closes the form. Destroying it afterwards lets the next Run
  // create the same form again.
  form.ShowModal();
  form.Destroy();
}

// ---- the new-template window -------------------------------------------------------------------

void NewTemplateDialog::Run(rt::HWND owner, std::function<void(const std::string&)> added) {
  // `added` is called from within ShowModal, while this window is still up, and not after Run
  // returns.
  if (!Create(owner, std::move(added))) return;
  form.ShowModal();
  form.Destroy();
}

bool NewTemplateDialog::Create(rt::HWND owner, std::function<void(const std::string&)> added) {
  added_ = std::move(added);
  if (!form.Create("新建报表", "", DialogOptions(owner, 306, 139))) return false;
  const rt::HWND w = form.Handle();
  透明标签1.Create(w, "透明标签1", 12, 12, 276, 20, "请填写报表标题", {.transparent = true});
  编辑框2.Create(w, "编辑框2", 12, 38, 276, 24);
  // Ties the box to the 名称 field the name will be stored in.
  LimitToFields(编辑框2, {{kReportTemplateTable, ReportTemplateFields(), "名称"}});
  按钮1.Create(w, "按钮1", 198, 72, 90, 28, "创建");
  按钮1.On(rt::Event::kClick, [this] { CreateTemplate(); });
  return true;
}

// Checks in turn the length, the validity as a file name, and then whether the table accepts the
// name. Each refusal returns with the window open and the text still there to correct. Nothing
// here closes the window, on success either; that is left to the callback or the user.
void NewTemplateDialog::CreateTemplate() {
  const std::string name = 编辑框2.Text();
  const auto say = [this](std::string_view text) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm});
  };
  // The name is the key of bbzt.edb: longer than its field it would be stored cut.
  if (const auto too_long = TooLong("报表名称", name, kReportTemplateNameBytes)) {
    say(TooLongMessage(*too_long));
    编辑框2.SetFocus();
    return;
  }
  // A template's name is its grid's file name.
  if (ReportTemplateNameFault(name)) {
    say("报表名称不合法，请修改");
    return;
  }
  // A name already in use is found by the attempt to add it, not by a separate look beforehand.
  switch (AddReportTemplate(module_, name)) {
    case TemplateAddResult::kTaken:
      say("名称存在，请修改");
      return;
    case TemplateAddResult::kAdded:
      // Reached only once the template has been added, so the callback can count on it being
      // there. An empty callback is allowed.
      if (added_) added_(name);
      return;
    case TemplateAddResult::kNoName:
      say("报表名称不合法，请修改");
      return;
    case TemplateAddResult::kFailed:
      // Names the table's path, so the user can tell which file could not be written.
      say(TableUnwritten(ReportTemplateTablePath(module_)) + "，报表没有创建");
      return;
  }
}

}  // namespace tarvin
