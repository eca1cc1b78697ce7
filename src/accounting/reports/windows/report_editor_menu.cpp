// The report editor's menu: five top-level entries kept hidden (no menu bar), whose 打印设置,
// 单元格 and 编辑 parts pop up from text buttons 1 to 3. Hidden items take no shortcut.
#include <array>
#include <optional>

#include "accounting/reports/windows/report_editor_window.h"
#include "accounting/reports/windows/table_file_viewer.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"

namespace tarvin {

namespace {

// The grid keeps 0 to 10 decimals; a cell's inner margin beyond 100 pixels hides its text.
constexpr int kMostDecimals = 10;
constexpr int kMostCellMargin = 100;
// Caption and pattern pairs split by bars: the first pair shows only .egd files, the second shows
// everything. 保存 passes the first pair alone, while 打开 and 新建 pass both.
constexpr std::string_view kGridFileFilter = "表格文件(*.egd)|*.egd|所有文件(*.*)|*.*";
// The order is the contract: a name's index plus 1 is the column kind given to the grid and read
// back from it, so 文本型 at index 0 is kind 1 and 货币型 at index 6 is kind 7. The names also serve as
// the menu items' keys, so a reordering or renaming reaches AddCellMenus and SyncCellTypeMenu at
// once.
constexpr std::array<const char*, 7> kColumnKinds = {"文本型", "数值型", "日期型", "列表型",
                                                     "复选型", "图片型", "货币型"};

rt::FileDialogOptions GridFileOptions(std::string_view filter, rt::HWND owner) {
  rt::FileDialogOptions options;
  options.filter = std::string(filter);
  options.owner = owner;
  return options;
}

// Adds the items of a submenu with one handler each, given the item's place from 0.
template <typename Handler>
void AddItems(rt::FormMenu& menu, std::string_view parent, std::initializer_list<const char*> names,
              Handler handler) {
  // Each handler captures its own copy of the index, so later steps of the loop do not change it.
  // For 对齐方式 the calls arrive as 0 for 左对齐, 1 for 居中 and 2 for 右对齐. The item's name doubles as its
  // caption here, so a caption already used as a name elsewhere in the menu needs a direct Add
  // instead.
  int index = 0;
  for (const char* name : names) {
    menu.Add(parent, name, name);
    menu.On(name, [handler, index] { handler(index); });
    ++index;
  }
}

// A whole number from [least, most] asked in the run time's input box; a refusal is said and the
// box asks again with the typed text, until a number or 取消 (nullopt).
std::optional<int> AskWholeNumber(rt::HWND owner, std::string_view prompt, std::string_view title,
                                  std::string initial, std::string_view label, int least, int most) {
  // The loop ends in two ways only: 取消 gives nullopt, and a figure within least and most is
  // returned. With limits 0 and 10, typing 15 shows the refusal for the label and then the box
  // again with 15 in it.
  for (;;) {
    const rt::InputBoxResult answer =
        rt::InputBox(prompt, title, initial, rt::InputKind::kWholeNumber, owner, Fieldless(kFigureBox));
    if (!answer.confirmed) return std::nullopt;
    // The figure converts to false when the text was refused, and the same object then supplies
    // the wording of the refusal below.
    const TypedFigure figure = ReadTypedFigureWithin(answer.text, FigureKind::kWholeNumber, least, most);
    if (figure) return figure.Int();
    rt::StandardMessageBox(TypedFigureRefusal(label, figure), rt::kBoxOk, "", owner);
    initial = answer.text;
  }
}

}  // namespace

// Each parent is added before the items that name it. The handlers hold the window's pointer and
// fetch the grid when they run, so the window must stay at its address for as long as the menu can
// call them.
void ReportEditorWindow::CreateEditorMenu() {
  rt::FormMenu& menu = form.Menu();
  const std::array<std::pair<const char*, const char*>, 5> tops = {{{"文件", "文件(&F)"},
                                                                    {"编辑", "编辑(&E)"},
                                                                    {"表格属性", "表格属性"},
                                                                    {"单元格", "单元格(&C)"},
                                                                    {"行计算", "行计算"}}};
  for (const auto& [name, caption] : tops) {
    // Later calls find an entry by its name; the caption is only what is shown, with & marking the
    // access key. Changing a caption is harmless, whereas changing a name means changing every
    // Add, On and SetVisible that uses it.
    menu.Add("", name, caption);
    menu.SetVisible(name, false);
  }
  menu.Add("文件", "新建", "新建", "Ctrl+N");
  menu.Add("文件", "打开", "打开", "Ctrl+O");
  menu.Add("文件", "保存", "保存", "Ctrl+S");
  menu.Add("文件", "打开数据库", "打开数据库");
  menu.Add("文件", "打印设置", "打印设置");
  menu.Add("打印设置", "打印", "打印(&P)", "Ctrl+P");
  menu.Add("打印设置", "打印预览", "打印预览");
  menu.Add("打印设置", "设置打印表头", "设置打印表头");
  menu.Add("打印设置", "打印到打印机", "打印到打印机");
  // The table-file viewer is offered at the foot of the print popup, which stands for 文件.
  menu.Add("打印设置", "打开数据库分隔", "-");
  // The caption repeats that of the hidden item 打开数据库, but the name differs, so hiding and
  // disabling that item leaves this one usable and the handler is attached to this one.
  menu.Add("打印设置", "打开数据库文件", "打开数据库");
  menu.Add("文件", "退出", "退出(&X)");
  for (const char* hidden : {"新建", "打开", "保存", "打开数据库"}) menu.SetVisible(hidden, false);
  menu.SetEnabled("打开数据库", false);
  menu.On("新建", [this] { NewGridFile(); });
  menu.On("打开", [this] { OpenGridFile(); });
  menu.On("保存", [this] { SaveGridFile(); });
  menu.On("打开数据库文件", [this] {
    // A false result stops here: the formula window stays as it is and unloaded_design_ keeps its
    // text.
    if (!OpenTableFileInGrid(module_, 会计设置表.Grid(), form.Handle())) return;
    CloseFormulaDialog();
    // The grid shows a table file now: 保存报表 must not put it in the chosen design's place.
    if (!ChosenTemplate().empty())
      unloaded_design_ = "表格中显示的是数据库文件，不是报表“" + ChosenTemplate() + "”的设计";
  });
  menu.On("打印", [this] { PrintGrid(); });
  menu.On("打印预览", [this] { rt::GridPrintPreview(会计设置表.Grid()); });
  menu.On("设置打印表头", [this] { 打印设置窗口.Open(); });
  menu.On("打印到打印机", [this] { PrintOntoPrinter(); });

  // The handler keeps only the pointer to the item's text. That is sound because these are string
  // literals, which live as long as the program; a name built at run time would have to be
  // captured as a string.
  for (const char* item : {"删除行", "删除列", "插入行", "插入列", "添加行", "添加列"}) {
    menu.Add("编辑", item, item);
    menu.On(item, [this, item] { EditGrid(item); });
  }
  menu.Add("编辑", "合并", "合并", "Ctrl+G");
  menu.Add("编辑", "拆分", "拆分");
  menu.Add("编辑", "加线条", "加线条");
  menu.Add("编辑", "删线条", "删线条");
  menu.Add("编辑", "选择", "选择");
  menu.Add("编辑", "全选", "全选", "Ctrl+A");
  menu.On("合并", [this] {
    // The block is read when the item is clicked, so the merge covers what is selected at that
    // moment.
    const rt::GridBlock b = rt::GridSelection(会计设置表.Grid());
    rt::GridMerge(会计设置表.Grid(), b.top, b.left, b.bottom, b.right);
  });
  menu.On("拆分", [this] {
    const rt::GridHandle grid = 会计设置表.Grid();
    rt::GridSplit(grid, rt::GridCursorRow(grid), rt::GridCursorColumn(grid));
  });
  menu.On("加线条", [this] { AskLines(); });
  menu.On("删线条", [this] {
    const rt::GridHandle grid = 会计设置表.Grid();
    rt::GridRemoveDiagonals(grid, rt::GridCursorRow(grid), rt::GridCursorColumn(grid));
  });
  menu.On("选择", [this] {
    BlockSelectDialog dialog;
    dialog.Run(form.Handle(), 会计设置表.Grid());
  });
  menu.On("全选", [this] { rt::GridSelectAll(会计设置表.Grid()); });

  menu.Add("表格属性", "属性", "属性");
  menu.On("属性", [this] { 表格属性窗口.Open(); });
  AddCellMenus(menu);
  for (const char* item : {"横向计算", "纵向累加", "纵向相减"}) menu.Add("行计算", item, item);
}

void ReportEditorWindow::AddCellMenus(rt::FormMenu& menu) {
  // Both helpers look up the grid and its current column at each call, and the handlers below take
  // copies of them. Nothing refers to this function's locals after it returns.
  const auto grid = [this] { return 会计设置表.Grid(); };
  const auto column = [this] { return rt::GridCursorColumn(会计设置表.Grid()); };
  menu.Add("单元格", "设置单元格类型", "设置单元格类型");
  for (std::size_t i = 0; i < kColumnKinds.size(); ++i) {
    menu.Add("设置单元格类型", kColumnKinds[i], kColumnKinds[i]);
    // The index becomes the grid's kind, which counts from 1: 数值型 at index 1 is sent as 2.
    menu.On(kColumnKinds[i], [this, i] { SetColumnKindCommand(static_cast<int>(i) + 1); });
  }
  menu.Add("单元格", "表格颜色", "表格颜色");
  menu.On("表格颜色", [this] { 单元格颜色窗口.Open(); });
  menu.Add("单元格", "字体", "字体");
  menu.On("字体", [this] { FontCommand(); });

  menu.Add("单元格", "对齐方式", "对齐方式");
  // The grid's alignment codes count from 1, so the item's place is raised by one: 左对齐 sends 1, 居中
  // 2 and 右对齐 3. ShowAlignment reads the same codes.
  AddItems(menu, "对齐方式", {"左对齐", "居中", "右对齐"}, [grid](int i) {
    const rt::GridBlock b = rt::GridSelection(grid());
    rt::GridSetAlignment(grid(), b.top, b.left, b.bottom, b.right, i + 1);
  });
  menu.Add("对齐方式", "取对齐方式", "取对齐方式");
  menu.On("取对齐方式", [this] { ShowAlignment(); });

  menu.Add("单元格", "日期格式", "日期格式");
  // The first item sends code 8 and the others send their own place: 长日期格式 gives 8, 短日期格式1 gives 1
  // and 美式格式4 gives 7. An item put in the middle would shift the codes of those after it.
  AddItems(menu, "日期格式",
           {"长日期格式", "短日期格式1( - 分隔)", "短日期格式2( / 分隔)", "短日期格式3( . 分隔)", "美式格式1",
            "美式格式2", "美式格式3", "美式格式4"},
           [grid, column](int i) { rt::GridSetColumnDateFormat(grid(), column(), i == 0 ? 8 : i); });

  menu.Add("单元格", "货币前缀", "货币前缀");
  // 人民币 sends 8, and 美元, 欧元 and 英镑 send 1, 2 and 3. Code 4 belongs to the typed prefix in
  // AskCurrencyPrefix, so a fifth name in this list would collide with it.
  AddItems(menu, "货币前缀", {"人民币", "美元 ", "欧元", "英镑"},
           [grid, column](int i) { rt::GridSetColumnCurrency(grid(), column(), i == 0 ? 8 : i); });
  menu.Add("货币前缀", "自定义", "自定义");
  menu.On("自定义", [this] { AskCurrencyPrefix(); });

  menu.Add("单元格", "图片显示方式", "图片显示方式");
  const std::array<const char*, 5> modes = {"平铺", "拉伸", "居中", "左上角", "适合大小"};
  for (int i = 0; i < 5; ++i) {
    // "居中" is also an alignment item, so the picture items carry a name of their own.
    const std::string name = std::string("图片") + modes[i];
    menu.Add("图片显示方式", name, modes[i]);
    // 平铺 at place 0 sends 5; the rest send their place, from 1 for 拉伸 to 4 for 适合大小.
    menu.On(name, [grid, column, i] { rt::GridSetColumnPictureMode(grid(), column(), i == 0 ? 5 : i); });
  }
  menu.Add("单元格", "置单元格小数位数", "置单元格小数位数");
  menu.On("置单元格小数位数", [this] { AskDecimals(); });
  menu.Add("单元格", "边距", "边距");
  menu.On("边距", [this] { AskMargin(); });
  menu.Add("单元格", "允许选择块", "允许选择块");
  // ToggleBlockSelection takes the opposite of this mark as the new setting, so the first click
  // asks the grid to turn block selection off.
  menu.SetChecked("允许选择块", true);
  menu.On("允许选择块", [this] { ToggleBlockSelection(); });
  menu.Add("单元格", "选择区文字颜色", "选择区文字颜色");
  menu.On("选择区文字颜色", [grid] { rt::GridSetColour(grid(), rt::GridColour::kSelectionText, 0x0000FF); });
}

void ReportEditorWindow::PopUpMenu(std::string_view item, const ui::UiButton& under) {
  // The popup's corner is the button's lower left corner: a button at x 10, y 5 with height 20
  // opens the menu at 10, 25. Fractions are cut off by the casts.
  const rt::RectF r = under.GetRect();
  form.Menu().PopUpAt(item, form.Handle(), static_cast<int>(r.x), static_cast<int>(r.y + r.height));
}

void ReportEditorWindow::EditGrid(std::string_view command) {
  using Change = FormulaDialog::GridChange;
  // Every branch but 添加行 checks its place and the grid's answer first, and returns if either
  // fails. FollowFormulaCell and the renumbering therefore run only after a change that took
  // place, with the row or column as it was counted before the change.
  const rt::GridHandle grid = 会计设置表.Grid();
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  if (command == "删除行") {
    if (row == -1 || !InBody(row) || !rt::GridDeleteRow(grid, row)) return;
    FollowFormulaCell(Change::kRowDeleted, row);
  } else if (command == "删除列") {
    if (column == -1 || !InBody(column) || !rt::GridDeleteColumn(grid, column)) return;
    FollowFormulaCell(Change::kColumnDeleted, column);
  } else if (command == "插入行") {
    if (row == -1 || !InBody(row) || !rt::GridInsertRow(grid, row)) return;
    FollowFormulaCell(Change::kRowInserted, row);
  } else if (command == "插入列" || command == "添加列") {
    // Columns count from 0, so the column count is the place just after the last one: with 5
    // columns, 添加列 inserts at 5, while 插入列 inserts at the cursor.
    const int at = command == "添加列" ? rt::GridColumnCount(grid) : column;
    if (at == -1 || !InBody(at) || !rt::GridInsertColumn(grid, at)) return;
    rt::GridSetColumnWidth(grid, at, 60);
    FollowFormulaCell(Change::kColumnInserted, at);
  } else if (command == "添加行") {
    // A row added at the end moves no existing cell, so the formula window has nothing to follow,
    // and the cursor does not matter.
    rt::GridAppendRow(grid);
  }
  RenumberRows();
}

void ReportEditorWindow::SetColumnKindCommand(int kind) {
  const rt::GridHandle grid = 会计设置表.Grid();
  if (kind == rt::kGridColumnList) {
    // The list is emptied first so that choosing 列表型 again gives three options and not six.
    rt::GridClearList(grid);
    for (const char* item : {"选项1", "选项2", "选项3"}) rt::GridAddListItem(grid, item);
  }
  rt::GridSetColumnKind(grid, rt::GridCursorColumn(grid), kind);
  // The mark is set from what the grid reports afterwards, so it shows the kind the column really
  // has.
  SyncCellTypeMenu();
}

void ReportEditorWindow::SyncCellTypeMenu() {
  const rt::GridHandle grid = 会计设置表.Grid();
  const int kind = rt::GridColumnKind(grid, rt::GridCursorColumn(grid));
  // A kind outside 1 to 7 has no item, and the marks stay as they were; without this return the
  // loop would clear them all.
  if (kind < 1 || kind > 7) return;
  for (int i = 0; i < 7; ++i) form.Menu().SetChecked(kColumnKinds[i], i + 1 == kind);
}

void ReportEditorWindow::PrintGrid() {
  const rt::GridHandle grid = 会计设置表.Grid();
  rt::GridSetPrintOption(grid, rt::kGridPrintButtonInPreview, 1);
  rt::GridSetPrintOption(grid, rt::kGridPrintFit, 3);
  rt::GridSetPrintOption(grid, rt::kGridPrintOrientation, 3);
  std::string error;
  const bool printed = rt::GridPrint(grid, &error);
  dialogs::SayIfUnprinted(printed, error, form.Handle());
}

void ReportEditorWindow::PrintOntoPrinter() {
  // The job asks for its printer (the dialog) and lies landscape.
  打印机.StartJob(true, "", 2);
  // The grid is drawn between StartJob and EndJob so that its output belongs to this one job.
  rt::GridPrintOnto(会计设置表.Grid(), 打印机);
  打印机.EndJob();
}

void ReportEditorWindow::AskLines() {
  const std::optional<int> kind = AskWholeNumber(
      form.Handle(), "输入欲加线条的类型。1为斜线，2为双斜线，3为交叉线。", "输入...", "1", "线条类型", 1, 3);
  if (!kind) return;
  const rt::GridHandle grid = 会计设置表.Grid();
  // The lines go to the cursor's cell, not to the whole selection; the kind is 1, 2 or 3 as the
  // prompt lists them.
  rt::GridSetDiagonals(grid, rt::GridCursorRow(grid), rt::GridCursorColumn(grid), *kind);
}

void ReportEditorWindow::ShowAlignment() {
  const rt::GridHandle grid = 会计设置表.Grid();
  const char* texts[] = {"取单元格的对齐方式发生错误", "单元格左对齐", "单元格居中对齐", "单元格右对齐"};
  const int alignment = rt::GridCellAlignment(grid, rt::GridCursorRow(grid), rt::GridCursorColumn(grid));
  // Code -1 picks the error text at index 0, and 1 to 3 pick their own texts. Other codes show
  // nothing, which also keeps the index within the four texts.
  if (alignment == -1 || (alignment >= 1 && alignment <= 3))
    rt::StandardMessageBox(texts[alignment == -1 ? 0 : alignment], rt::kBoxOk, "", form.Handle());
}

void ReportEditorWindow::AskCurrencyPrefix() {
  const rt::InputBoxResult answer =
      rt::InputBox("请输入货币前缀:", "货币前缀设置", "$", rt::InputKind::kText, form.Handle(),
                   Fieldless("a column format kept whole in the template's grid file"));
  if (!answer.confirmed) return;
  // Code 4 goes with the typed prefix and applies to the cursor's column. A confirmed empty text
  // is passed on as it is; only 取消 leaves the column alone.
  rt::GridSetColumnCurrency(会计设置表.Grid(), rt::GridCursorColumn(会计设置表.Grid()), 4, answer.text);
}

void ReportEditorWindow::AskDecimals() {
  const std::optional<int> decimals =
      AskWholeNumber(form.Handle(), "输入数值型列的小数位数", "输入...", "", "小数位数", 0, kMostDecimals);
  // The test asks whether a number was given, not whether it is nonzero, so a typed 0 is applied.
  if (decimals)
    rt::GridSetColumnDecimals(会计设置表.Grid(), rt::GridCursorColumn(会计设置表.Grid()), *decimals);
}

void ReportEditorWindow::AskMargin() {
  const rt::GridHandle grid = 会计设置表.Grid();
  // The block is taken before the box is shown, and the same block receives the margin. The box
  // starts with the margin of its top left cell, even where other cells in the block differ.
  const rt::GridBlock b = rt::GridSelection(grid);
  const std::optional<int> margin =
      AskWholeNumber(form.Handle(), "输入新边距：", "输入",
                     std::to_string(rt::GridCellMargin(grid, b.top, b.left)), "边距", 0, kMostCellMargin);
  if (margin) rt::GridSetMargin(grid, b.top, b.left, b.bottom, b.right, *margin);
}

void ReportEditorWindow::ToggleBlockSelection() {
  rt::FormMenu& menu = form.Menu();
  rt::GridSetBlockSelection(会计设置表.Grid(), !menu.Checked("允许选择块"));
  // The mark is read back from the grid, so it stays true to the grid even if the setting was not
  // taken up.
  menu.SetChecked("允许选择块", rt::GridBlockSelection(会计设置表.Grid()));
}

void ReportEditorWindow::FontCommand() {
  const rt::GridHandle grid = 会计设置表.Grid();
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  // The style is a set of bits, one each for bold, italic, underline and strikeout. They are split
  // into separate switches for the font window and joined again after it, so a bold underlined
  // cell opens with those two ticked.
  const int style = rt::GridCellFontStyle(grid, row, column);
  rt::FontChoice choice;
  choice.font = {rt::GridCellFontName(grid, row, column),
                 static_cast<double>(rt::GridCellFontSize(grid, row, column)),
                 (style & rt::kGridBold) != 0,
                 (style & rt::kGridItalic) != 0,
                 (style & rt::kGridUnderline) != 0,
                 (style & rt::kGridStrikeOut) != 0};
  choice.colour = rt::GridCellTextColour(grid, row, column);
  // Cancelling returns before anything is written to the grid.
  if (!rt::FontDialog(&choice, form.Handle())) return;
  const int chosen = (choice.font.bold ? rt::kGridBold : 0) | (choice.font.italic ? rt::kGridItalic : 0) |
                     (choice.font.underline ? rt::kGridUnderline : 0) |
                     (choice.font.strikeout ? rt::kGridStrikeOut : 0);
  // The font window starts from the cursor's cell, but style, name and size are applied to the
  // whole selected block, so cells that differed before become alike.
  const rt::GridBlock b = rt::GridSelection(grid);
  rt::GridSetFontStyle(grid, b.top, b.left, b.bottom, b.right, chosen);
  rt::GridSetFontName(grid, b.top, b.left, b.bottom, b.right, choice.font.name);
  // The grid takes whole sizes and the cast drops the fraction: 10.5 becomes 10.
  rt::GridSetFontSize(grid, b.top, b.left, b.bottom, b.right, static_cast<int>(choice.font.size));
  // The colour goes to the current cell only, whatever the block.
  rt::GridSetTextColour(grid, row, column, row, column, choice.colour);
}

void ReportEditorWindow::NewGridFile() {
  const int answer = rt::StandardMessageBox("是否保存当前表格?", rt::kBoxYesNoCancel | rt::kBoxQuestion,
                                            "询问", form.Handle());
  // Any answer but yes or no, such as 取消, leaves the grid and the formula window untouched.
  if (answer != rt::kAnswerYes && answer != rt::kAnswerNo) return;
  if (answer == rt::kAnswerYes) {
    const std::string path = rt::SaveFileDialog(GridFileOptions(kGridFileFilter, form.Handle()));
    if (!path.empty()) SaveGridAs(path);
  }
  rt::GridClear(会计设置表.Grid());
  CloseFormulaDialog();
}

void ReportEditorWindow::OpenGridFile() {
  const std::string path = rt::OpenFileDialog(GridFileOptions(kGridFileFilter, form.Handle()));
  if (path.empty()) return;
  // A failed load returns early, so unloaded_design_ keeps its text and the formula window is not
  // closed.
  if (!rt::GridLoadFile(会计设置表.Grid(), path)) {
    rt::StandardMessageBox(FileUnread(path, rt::GridFileLastError()).Reason() + "\n打开表格文件出错!",
                           rt::kBoxCritical, "", form.Handle());
    return;
  }
  DeclareCells();
  CloseFormulaDialog();
  // A design chosen by the person replaces the one that did not load.
  unloaded_design_.clear();
}

void ReportEditorWindow::SaveGridFile() {
  const std::string path = rt::SaveFileDialog(GridFileOptions("表格文件(*.egd)|*.egd", form.Handle()));
  if (!path.empty()) SaveGridAs(path);
}

void ReportEditorWindow::SaveGridAs(const std::string& path) {
  // 保存 and the yes answer of 新建 both end here, so success and failure are reported in one place
  // and the callers get no result back.
  const bool saved = rt::GridSaveFile(会计设置表.Grid(), path);
  // The file layer's reason names the file it could not write.
  rt::StandardMessageBox(saved ? std::string("保存成功!") : FailureText(rt::FileLastError(), "保存失败!"),
                         saved ? rt::kBoxInformation : rt::kBoxCritical, "", form.Handle());
}

}  // namespace tarvin
