/*
 * Shows the warehouses in a grid with boxes for code, name and keeper below it, and carries out
 * the four buttons. Moving the grid's cursor copies its row into the boxes. Save takes its input
 * from the boxes, Delete from the cursor row, and Modify from both. After a command the grid is
 * brought up to date by changing the one row concerned, without reading the table again, so each
 * handler must match its row change to the outcome. Report comes last, when the grid already shows
 * the result.
 */
#include "stock/warehouse_window.h"

#include <optional>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace {

// Where the window puts things, from its client size: the grid takes what the boxes and buttons
// below it leave.
constexpr int kMargin = 20;
constexpr int kWarehouseGridTop = 48;
// Both rows are measured up from the bottom edge: in a client area 400 high the boxes stand at 300
// and the buttons at 346.
constexpr int kBoxRowFromBottom = 100;
constexpr int kButtonRowFromBottom = 54;
constexpr int kBoxHeight = 22;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;

// Tells whether the boxes are to be cleared. Failures of the rebuild count as well as success,
// while a refusal such as a duplicate name does not, so the typed text stays there to be
// corrected.
bool RebuildRan(WarehouseOutcome outcome) {
  return outcome == WarehouseOutcome::kAdded || outcome == WarehouseOutcome::kDeleted ||
         outcome == WarehouseOutcome::kBackupFailed || outcome == WarehouseOutcome::kCreateFailed ||
         outcome == WarehouseOutcome::kViewFailed;
}

}  // namespace

WarehouseWindow::WarehouseWindow(ui::UiInstance& goods_ui, GoodsModule& module)
    : host(goods_ui.Ui()),
      title(goods_ui.Ui()),
      code_caption(goods_ui.Ui()),
      name_caption(goods_ui.Ui()),
      keeper_caption(goods_ui.Ui()),
      新建(goods_ui.Ui()),
      保存(goods_ui.Ui()),
      修改(goods_ui.Ui()),
      删除(goods_ui.Ui()),
      module_(module) {}

WarehouseWindow::~WarehouseWindow() {
  // The host and the elements must outlive the window's attachment.
  form.Destroy();
}

bool WarehouseWindow::Create() {
  // Set before the form is created, so it is in place for the form's whole life and the module's
  // tables are closed when the window goes.
  form.On(rt::Event::kDestroyed, [this] { module_.CloseAllTables(); });
  if (!form.Create("增减仓库", "增减仓库",
                   {.width = kWidth, .height = kHeight, .min_button = false, .max_button = true})) {
    return false;
  }
  std::string skin;
  rt::ReadFileBytes(rt::JoinPath(module_.Context().program_folder, "skin\\bk\\3.jpg"), skin);
  host.Attach(form.Handle(), {.skin = skin,
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameCloseButton | ui::kFrameMaximiseButton});
  host.OnClick([this](std::int32_t, std::int32_t key) { OnClick(key); });
  host.OnResized([this] {
    Layout(form.ClientWidth(), form.ClientHeight());
    SetColumnWidths(30);
  });
  // The order matters: the boxes and buttons are created without a real position, Layout places
  // them, and FillGrid works out its column widths from the width Layout gave the grid.
  CreateElements();
  Layout(form.ClientWidth(), form.ClientHeight());
  FillGrid();
  host.RedrawElement();
  return true;
}

void WarehouseWindow::CreateElements() {
  const rt::HWND window = form.Handle();
  title.Create(window, "增减仓库", kMargin, 10, 200, 30,
               {.text_colour = ui::ColorToArgb(0x000000, 230), .font_size = 18.0f, .font_style = 1});
  仓库表.Create(window, "仓库表", kMargin, kWarehouseGridTop, kWidth - 2 * kMargin, 200);
  仓库表.On(rt::GridEvent(rt::kGridCursorMoved),
            [this](rt::ControlEvent& event) { OnCursorMoved(event.item); });

  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 230)};
  code_caption.Create(window, "编号：", 0, 0, 44, kBoxHeight, caption);
  name_caption.Create(window, "名称：", 0, 0, 44, kBoxHeight, caption);
  keeper_caption.Create(window, "保管员：", 0, 0, 56, kBoxHeight, caption);
  仓库编号框.Create(window, "仓库编号框", 0, 0, 70, kBoxHeight);
  仓库名称框.Create(window, "仓库名称框", 0, 0, 150, kBoxHeight);
  MarkFieldless(仓库编号框, kFigureBox);
  LimitToFields(仓库名称框, {{"spk\\cksz", WarehouseFields(), "仓库名称"}});
  保管框.Create(window, "保管框", 0, 0, 100, kBoxHeight, rt::ComboStyle::kEditable);
  LimitToFields(保管框, {{"spk\\cksz", WarehouseFields(), "仓库保管"}});
  // A full range's box answered gives the focus back here; the run time does not run this again
  // until the user turns to the form again.
  仓库名称框.On(rt::Event::kGotFocus, [this] { OnNameBoxFocused(); });
  新建.Create(window, "新建", 0, 0, kButtonWidth, kButtonHeight);
  保存.Create(window, "保存", 0, 0, kButtonWidth, kButtonHeight);
  修改.Create(window, "修改", 0, 0, kButtonWidth, kButtonHeight);
  删除.Create(window, "删除", 0, 0, kButtonWidth, kButtonHeight);
}

void WarehouseWindow::FillGrid() {
  const rt::GridHandle grid = 仓库表.Grid();
  // One row leaves just the header, so rows from an earlier filling are not kept beside the new
  // ones.
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  rt::GridSetBlockSelection(grid, false);
  rt::GridSetCellText(grid, 0, 0, "编号");
  rt::GridSetCellText(grid, 0, 1, "名称");
  rt::GridSetCellText(grid, 0, 2, "保管员");
  FormatGridHeader(grid, 1);
  SetColumnWidths(28);
  rt::TableFile* warehouses = module_.CurrentTable(module_.TableSet().warehouses);
  // An unreadable table leaves the grid with its header alone, and the window still opens.
  if (warehouses == nullptr) return;
  for (bool more = warehouses->First(); more; more = warehouses->Next()) {
    SetRow(rt::GridAppendRow(grid), warehouses->ReadText("编号"), warehouses->ReadText("仓库名称"),
           warehouses->ReadText("仓库保管"));
  }
}

// The multiplication comes first because the division is in whole numbers. A grid 700 wide gets
// columns of 140 and 322, and a keeper column of 196 at 28 percent or 210 at 30, which leaves a
// little of the width free in both cases.
void WarehouseWindow::SetColumnWidths(int keeper_percent) {
  const rt::GridHandle grid = 仓库表.Grid();
  const int width = 仓库表.Width();
  rt::GridSetColumnWidth(grid, 0, width * 20 / 100);
  rt::GridSetColumnWidth(grid, 1, width * 46 / 100);
  rt::GridSetColumnWidth(grid, 2, width * keeper_percent / 100);
}

void WarehouseWindow::Layout(int width, int height) {
  const int boxes = height - kBoxRowFromBottom;
  const int buttons = height - kButtonRowFromBottom;
  仓库表.Move(kMargin, kWarehouseGridTop, width - 2 * kMargin, boxes - 14 - kWarehouseGridTop);
  // The caption row: each box right after its caption, the keeper's box to the right edge.
  int x = kMargin;
  code_caption.Move(x, boxes);
  // x moves on inside the calls, so their order is part of the sum. From a margin of 20 the code
  // box lands at 64, the name caption at 150, the name box at 194, the keeper's caption at 360 and
  // its box at 416.
  仓库编号框.Move(x += 44, boxes, 70, kBoxHeight);
  name_caption.Move(x += 70 + 16, boxes);
  仓库名称框.Move(x += 44, boxes, 150, kBoxHeight);
  keeper_caption.Move(x += 150 + 16, boxes);
  x += 56;
  保管框.Move(x, boxes, width - kMargin - x, kBoxHeight);
  // Counted back from the right edge so that the last button ends at the margin. At a width of 600
  // the buttons start at 262, 344, 426 and 508, and the last one ends at 580.
  x = width - kMargin - 4 * kButtonWidth - 3 * kButtonGap;
  for (ui::UiButton* button : {&新建, &保存, &修改, &删除}) {
    button->Move(x, buttons);
    x += kButtonWidth + kButtonGap;
  }
}

void WarehouseWindow::OnClick(std::int32_t key) {
  if (key == 新建.Key()) New();
  if (key == 保存.Key()) Save();
  if (key == 修改.Key()) Modify();
  if (key == 删除.Key()) Delete();
}

void WarehouseWindow::OnCursorMoved(int row) {
  const rt::GridHandle grid = 仓库表.Grid();
  // Row 0 is the header. A cursor outside the data rows leaves the boxes as they are.
  if (row < 1 || row >= rt::GridRowCount(grid)) return;
  仓库编号框.SetText(rt::GridCellText(grid, row, 0));
  仓库名称框.SetText(rt::GridCellText(grid, row, 1));
  保管框.SetText(rt::GridCellText(grid, row, 2));
}

void WarehouseWindow::OnNameBoxFocused() {
  // An empty code box means that no warehouse is being shown or entered, as after ClearBoxes, so
  // turning to the name box starts a new one with a suggested code.
  if (仓库编号框.Text().empty()) New();
}

// Only suggests a code. Nothing is reserved or written until Save, where AddWarehouse checks the
// code again. The keeper's box keeps its text.
void WarehouseWindow::New() {
  仓库编号框.SetText("");
  仓库名称框.SetText("");
  rt::TableFile* warehouses = module_.CurrentTable(module_.TableSet().warehouses);
  // An unreadable table is no full range.
  if (warehouses == nullptr)
    return Show(UnreadText(TableUnread(module_.TableSet().warehouses), "不能给出仓库编号"), rt::kBoxCritical);
  const std::string code = NextFreeCode(*warehouses, "编号", kDefaultWarehouse, kLastWarehouseCode);
  // A full range does not return here: after the message the code box is set to the empty code.
  if (code.empty()) Show("编号已满，请另外分类", rt::kBoxQuestion);
  仓库编号框.SetText(code);
}

void WarehouseWindow::Save() {
  // Copied before the command because ClearBoxes may empty the boxes while the new grid row still
  // needs the texts.
  const std::string code = 仓库编号框.Text();
  const std::string name = 仓库名称框.Text();
  const std::string keeper = 保管框.Text();
  WarehouseChangeResult result;
  {
    // The inner block ends the busy state before the grid is changed and before Report can open a
    // message box.
    const rt::BusyGuard busy(form.Handle());
    result = AddWarehouse(module_, code, name, keeper);
  }
  if (RebuildRan(result.outcome)) ClearBoxes();
  // A view table that failed after the rebuild still leaves the warehouse added.
  if (result.outcome == WarehouseOutcome::kAdded || result.outcome == WarehouseOutcome::kViewFailed) {
    const int row = rt::GridAppendRow(仓库表.Grid());
    // The typed code is read as a figure again, so ４０５ shows as 405, the code in the record. Both
    // outcomes that lead here have passed the code check, so there is a figure to read.
    SetRow(row, rt::IntToText(ReadTypedFigure(code, FigureKind::kWholeNumber).Int()), name, keeper);
    rt::GridMoveCursor(仓库表.Grid(), row, 0);
  }
  Report(result);
}

void WarehouseWindow::Modify() {
  const int row = ChosenRow("请选择修改对象", rt::kBoxQuestion);
  if (row == 0) return;
  const std::string name = 仓库名称框.Text();
  const std::string keeper = 保管框.Text();
  // The code comes from the chosen row and not from the code box, so a code typed there cannot
  // send the change to another warehouse.
  const WarehouseChangeResult result =
      RenameWarehouse(module_, rt::GridCellText(仓库表.Grid(), row, 0), name, keeper);
  if (result.outcome == WarehouseOutcome::kRenamed)
    SetRow(row, rt::GridCellText(仓库表.Grid(), row, 0), name, keeper);
  Report(result);
}

void WarehouseWindow::Delete() {
  const int row = ChosenRow("请选择删除对象", rt::kBoxInformation);
  if (row == 0) return;
  WarehouseChangeResult result;
  {
    const rt::BusyGuard busy(form.Handle());
    result = DeleteWarehouse(module_, rt::GridCellText(仓库表.Grid(), row, 0));
  }
  if (RebuildRan(result.outcome)) ClearBoxes();
  // With kViewFailed the rebuild itself was done and the record is gone, so the row goes too,
  // although an error is reported.
  if (result.outcome == WarehouseOutcome::kDeleted || result.outcome == WarehouseOutcome::kViewFailed) {
    rt::GridDeleteRow(仓库表.Grid(), row);
  }
  Report(result);
}

// Returns 0 for no choice, which cannot be mistaken for a row because row 0 is the header. The
// prompt is shown here, so callers simply return.
int WarehouseWindow::ChosenRow(std::string_view ask, int icon) {
  const rt::GridHandle grid = 仓库表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row >= 1 && row < rt::GridRowCount(grid)) return row;
  Show(ask, icon);
  return 0;
}

void WarehouseWindow::SetRow(int row, std::string_view code, std::string_view name, std::string_view keeper) {
  const rt::GridHandle grid = 仓库表.Grid();
  rt::GridSetCellText(grid, row, 0, code);
  rt::GridSetCellText(grid, row, 1, name);
  rt::GridSetCellText(grid, row, 2, keeper);
}

void WarehouseWindow::Show(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, form.Handle());
}

void WarehouseWindow::ClearBoxes() {
  仓库编号框.SetText("");
  仓库名称框.SetText("");
  保管框.SetText("");
}

void WarehouseWindow::Report(const WarehouseChangeResult& result) {
  const WarehouseMessage message = MessageOf(result);
  if (!message.text.empty()) Show(message.text, message.flags);
  // The text that does not fit is typed again where it was typed.
  if (result.outcome != WarehouseOutcome::kTooLong) return;
  // The label has to match the one WarehouseTextTooLong gives the keeper. Any other label sends
  // the focus to the name box.
  if (result.too_long.label == "仓库保管")
    保管框.SetFocus();
  else
    仓库名称框.SetFocus();
}

}  // namespace tarvin
