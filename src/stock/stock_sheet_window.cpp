/*
 * Shows and edits one goods item's stock in one warehouse, as a window of its own or, for kind 2,
 * docked inside the opener's window. The item is the one under the cursor of the opener's list.
 * Load reads it and keeps a copy of the cell texts in loaded_cells_, so that later edits can be
 * told from what was loaded. Moving to another item, choosing a warehouse, changing the order and
 * a goods change from elsewhere all end in Load, which replaces the grid's content. Save writes
 * through SaveStockSheet, with saving_ set so that the window ignores its own change signal.
 */
#include "stock/stock_sheet_window.h"

#include <algorithm>
#include <initializer_list>

#include "core/entry_fields.h"
#include "dialogs/grid_print_setup.h"
#include "dialogs/print_settings.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/win/window.h"
#include "stock/detail_windows.h"
#include "stock/stock_list.h"
#include "stock/stock_sheet.h"
#include "stock/stock_view.h"

namespace tarvin {

namespace mc = matrix_column;

namespace {
constexpr int kSheetBusyInterval = 500;
constexpr int kSheetListWidth = 150;
constexpr int kStripTop = 36;
constexpr int kGridTop = 70;
// Kind 2: the strip 图片框4 across the top, and the widths it opens with whatever is stored.
constexpr int kDockStripHeight = 28;
// One width for each of the 13 columns: the first six show, and columns 6 to 12 open at width 0.
constexpr char kDockedDefaultWidths[] = "98,180,72,72,72,120,0,0,0,0,0,0,0";
}  // namespace

StockSheetWindow::StockSheetWindow(GoodsModule& module, StockSheetOpener opener)
    : module_(module), opener_(opener), settings_(rt::JoinPath(module.Context().goods_folder, "zovo.ini")) {}

// The kDestroyed handler reads widths_, settings_ and opener_, so the form must go while these
// members still exist.
StockSheetWindow::~StockSheetWindow() { form.Destroy(); }

bool StockSheetWindow::Create(rt::HWND owner) {
  // Attached before the form is created. Changed column widths are written once, here, not at
  // every drag; afterwards a docking host is told that the sheet has gone.
  form.On(rt::Event::kDestroyed, [this] {
    if (widths_changed_) rt::WriteIniItem(settings_, kSheetSection, "设置列宽", JoinTextArray(widths_, ","));
    if (opener_.kind == 2 && opener_.dock.closed) opener_.dock.closed();
  });
  form.On(rt::Event::kResized, [this] { Layout(); });
  const bool docked = opener_.kind == 2;
  // A move routine given by the opener itself wins; the dock's is only the fallback.
  if (docked && !opener_.move_row) opener_.move_row = opener_.dock.move_row;
  // A change of many records reloads whatever is shown, a single change only when its key is the
  // loaded code. form.Exists() is needed because the subscription is made before the form and may
  // still be there once the window has closed.
  goods_changed_ =
      ChangeSubscription(module_.GoodsChanged(), [this](RecordChange change, std::string_view key) {
        if (!saving_ && form.Exists() && (change == RecordChange::kMany || key == loaded_code_))
          OnGoodsSavedElsewhere();
      });
  // A docked sheet gets no border, because it becomes a child of the host at the end of Create.
  if (!form.Create(kCaption, kCaption,
                   {.width = 900,
                    .height = 600,
                    .border = docked ? rt::FormBorder::kNone : rt::FormBorder::kSizable,
                    .owner = owner})) {
    return false;
  }
  const rt::HWND window = form.Handle();
  工具条2.Create(window, "工具条2", 0, 0, 400, 30);
  // The click handler below switches on the button's position, so this order must match its cases
  // 0 to 4.
  for (const char* caption : {"保存", "打印", "打印设置", "上一条", "下一条"}) 工具条2.AddButton(caption);
  标签13.Create(window, "标签13", 8, kStripTop + 4, 70, 20, "商品编号： ");
  商品编号框.Create(window, "商品编号框", 80, kStripTop, 120, 22);
  标签15.Create(window, "标签15", 210, kStripTop + 4, 70, 20, "商品名称： ");
  商品名称框.Create(window, "商品名称框", 282, kStripTop, 200, 22);
  // Both show the loaded goods; the save finds its record by the code it loaded, not by these.
  MarkFieldless(商品编号框, "shows the goods' code, which the article codes it generates start with");
  MarkFieldless(商品名称框, kShownOnly);
  // Both show the loaded record; the save finds it by its own key and stores neither box, so a text
  // typed there would be stored nowhere under 保存成功.
  商品编号框.SetReadOnly(true);
  商品名称框.SetReadOnly(true);
  按钮8.Create(window, "按钮8", 492, kStripTop, 72, 24, "生成货号");
  按钮9.Create(window, "按钮9", 570, kStripTop, 72, 24, "清空库存");
  单表.Create(window, "单表", 8, kGridTop, 600, 400);
  仓库列表标签.Create(window, "仓库列表标签", 620, kGridTop, kSheetListWidth, 20, "选择仓库：");
  仓库选择.Create(window, "仓库选择", 620, kGridTop + 22, kSheetListWidth, 200);
  外形框2.Create(window, "外形框2", 620, kGridTop + 230, kSheetListWidth, 80, "显示排序：");
  const std::string& vertical = module_.VerticalAxisCaption();
  const std::string& horizontal = module_.HorizontalAxisCaption();
  单选框1.Create(外形框2.Handle(), "单选框1", 6, 20, kSheetListWidth - 12, 22,
                 "按" + vertical + "—>" + horizontal + "排列");
  单选框2.Create(外形框2.Handle(), "单选框2", 6, 46, kSheetListWidth - 12, 22,
                 "按" + horizontal + "—>" + vertical + "排列");
  时钟1.Create(window, "时钟1", 0);
  // The detail box works on the grid's handle, so 单表 has to exist first.
  详情.Create(window, 400, kGridTop, 单表.Grid());
  ConnectDetailWindows(详情, module_, 2, window);
  // The totals row's cells are sums the save makes; no detail text of it is kept.
  详情.row_refusal = [grid = 单表.Grid()](int row) {
    return row >= rt::GridRowCount(grid) - 1 ? std::string("合计行没有商品详情，详情未保存") : std::string();
  };

  if (docked) CreateDockStrip();

  const rt::GridHandle sheet = 单表.Grid();
  // Sets the column count, so it comes before the widths are loaded for this sheet and applied to
  // it.
  BuildSheetGridHeader(sheet, vertical, horizontal);
  // Kept in step with the rows of 仓库选择: Save uses the list's index to find the warehouse here, and
  // RechooseWarehouse compares it with the stored list.
  shown_warehouses_ = module_.Warehouses();
  for (const WarehouseListRow& row : shown_warehouses_) 仓库选择.AddItem(row.name);
  const int warehouse = docked ? 0 : opener_.warehouse_index - 1;
  // The opener's index counts from 1: a 3 becomes row 2, or row 1 when just two warehouses are
  // left. With no warehouses Count() - 1 would be -1, and std::clamp needs an upper bound not
  // below the lower one, hence the inner max.
  仓库选择.SetListIndex(std::clamp(warehouse, 0, std::max(仓库选择.Count() - 1, 0)));
  rt::GridSetCellText(sheet, 0, mc::kQuantity, 仓库选择.ItemText(仓库选择.ListIndex()));
  const ColumnWidthLists widths = ColumnWidthLoad(settings_, kSheetSection, "设置列宽",
                                                  docked ? kDockedDefaultWidths : kSheetDefaultWidths, sheet);
  widths_ = widths.stored;
  default_widths_ = widths.defaults;
  ApplyColumnWidths(sheet, widths.stored, widths.defaults, docked);
  // Without the order choice the stored order isn't read either, and axes_swapped_ keeps its
  // initial value.
  if (opener_.order_choice_hidden || docked) {
    外形框2.SetVisible(false);
  } else {
    const std::string spk_settings = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
    // Only "2" means swapped; a missing entry counts as "1". The radio button is set before its
    // click handler is attached further down, so showing the stored order can't write it back.
    axes_swapped_ = rt::ReadIniItem(spk_settings, "仓库", "颜色尺码排序", "1") == "2";
    (axes_swapped_ ? 单选框2 : 单选框1).SetValue(true);
  }

  // The menu 全球 has no bar of its own; its items are the window's commands.
  rt::FormMenu& menu = form.Menu();
  menu.Add("", "全球", "全球");
  menu.Add("全球", "上翻", "上翻");
  menu.Add("全球", "下翻", "下翻");
  menu.Add("全球", "保存", "保存");
  menu.On("上翻", [this] { ShowPreviousSheetGoods(); });
  menu.On("下翻", [this] { ShowNextSheetGoods(); });
  menu.On("保存", [this] { Save(); });
  工具条2.On(rt::Event::kClick, [this](rt::ControlEvent& event) {
    switch (event.item) {
      case 0:
        Save();
        break;
      case 1:
        PrintSheet();
        break;
      case 2:
        PrintSettings();
        break;
      case 3:
        ShowPreviousSheetGoods();
        break;
      case 4:
        ShowNextSheetGoods();
        break;
    }
  });
  按钮8.On(rt::Event::kClick, [this] { GenerateArticleCodes(); });
  按钮9.On(rt::Event::kClick, [this] { ClearStock(); });
  仓库选择.On(rt::Event::kChosen, [this] { SelectSheetWarehouse(); });
  单选框1.On(rt::Event::kClick, [this] {
    if (单选框1.Value()) ChooseMatrixOrder(false);
  });
  单选框2.On(rt::Event::kClick, [this] {
    if (单选框2.Value()) ChooseMatrixOrder(true);
  });
  单表.On(rt::GridEvent(rt::kGridCursorMoved), [this](rt::ControlEvent&) { ShowSheetDetailBox(); });
  // The totals follow a typed figure only through these formulas, so they are armed before the
  // edit begins; the average is worked out when it ends.
  单表.On(rt::GridEvent(rt::kGridAboutToEdit),
          [this](rt::ControlEvent& event) { ArmSheetFormulas(单表.Grid(), event.column); });
  单表.On(rt::GridEvent(rt::kGridEditEnded),
          [this](rt::ControlEvent&) { RecalcSheetAveragePrice(单表.Grid(), CurrentFlags()); });
  单表.On(rt::GridEvent(rt::kGridColumnResized), [this](rt::ControlEvent& event) {
    // These columns must stay hidden, so a drag is undone and its width is not recorded for
    // storing.
    if (!SheetColumnMayWiden(event.column)) {
      rt::GridSetColumnWidth(单表.Grid(), event.column, 0);
      return;
    }
    // The stored list may have fewer entries than the grid has columns; a column beyond its end is
    // resized but not remembered.
    if (event.column >= 0 && static_cast<std::size_t>(event.column) < widths_.size()) {
      widths_[static_cast<std::size_t>(event.column)] = std::to_string(event.width);
      widths_changed_ = true;
    }
    AlignToGridRight(单表, 单表.Grid(), 详情.详情框);
  });
  if (docked) {
    // Hidden, not left out: the code box still supplies the code for generated article codes, and
    // the name box the title for printing.
    for (rt::Control* control : std::initializer_list<rt::Control*>{&工具条2, &标签13, &商品编号框, &标签15,
                                                                    &商品名称框, &按钮8, &按钮9})
      control->SetVisible(false);
    const StockSheetDock& dock = opener_.dock;
    if (!form.MakeChildOf(dock.host, dock.left, dock.top, dock.width, dock.height)) return false;
    form.Show();
  } else {
    ToggleMaximizeInWorkArea(window);
  }
  // Comes after docking or maximizing, so the controls are placed by the window's final size. Load
  // follows once every control and handler is in place.
  Layout();
  Load();
  return true;
}

// The strip stands in for the hidden toolbar and buttons, and its buttons call the same methods.
// It has no previous, next or print settings button.
void StockSheetWindow::CreateDockStrip() {
  const rt::HWND window = form.Handle();
  透明标签1.Create(window, "透明标签1", 8, 6, 110, 20, "商品库存录入表");
  按钮4.Create(window, "按钮4", 120, 2, 28, 24, "▼");
  按钮10.Create(window, "按钮10", 152, 2, 72, 24, "清空库存");
  按钮7.Create(window, "按钮7", 228, 2, 72, 24, "生成货号");
  按钮6.Create(window, "按钮6", 304, 2, 56, 24, "打印");
  按钮5.Create(window, "按钮5", 364, 2, 56, 24, "保存");
  按钮3.Create(window, "按钮3", 424, 2, 28, 24, "×");
  按钮4.On(rt::Event::kClick, [this] { ToggleSheetPanel(); });
  按钮10.On(rt::Event::kClick, [this] { ClearStock(); });
  按钮7.On(rt::Event::kClick, [this] { GenerateArticleCodes(); });
  按钮6.On(rt::Event::kClick, [this] { PrintSheet(); });
  按钮5.On(rt::Event::kClick, [this] { Save(); });
  按钮3.On(rt::Event::kClick, [this] { CloseStockSheet(); });
}

void StockSheetWindow::Layout() {
  if (opener_.kind == 2) {
    LayoutDocked();
    return;
  }
  // The list keeps a fixed width at the right and the grid takes the rest. A client width of 900
  // puts the list at 742 and makes the grid 730 wide, ending at 738. The max calls keep sizes and
  // positions from going negative in a very small window.
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  工具条2.Move(std::max(w - 400, 0), 0, 400, 30);
  const int list_x = std::max(w - kSheetListWidth - 8, 0);
  仓库列表标签.Move(list_x, kGridTop, kSheetListWidth, 20);
  // Leaves 88 for the order box and its gap only while that box is visible. With a client height
  // of 600 the list is 412 high and the box ends at 592.
  const int list_height = std::max(h - kGridTop - 22 - 8 - (外形框2.Visible() ? 88 : 0), 40);
  仓库选择.Move(list_x, kGridTop + 22, kSheetListWidth, list_height);
  外形框2.Move(list_x, kGridTop + 22 + list_height + 8, kSheetListWidth, 80);
  单表.Move(8, kGridTop, std::max(w - 20 - kSheetListWidth, 40), std::max(h - kGridTop - 8, 40));
  AlignToGridRight(单表, 单表.Grid(), 详情.详情框);
  // A wide grid would push the detail box over the warehouse list, so it is held at least 4 to the
  // left of it.
  if (详情.详情框.Left() > list_x - 4 - DetailEditor::kSize)
    详情.详情框.Move(std::max(list_x - 4 - DetailEditor::kSize, 0), 详情.详情框.Top());
}

void StockSheetWindow::LayoutDocked() {
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  const int grid_top = kDockStripHeight + 8;
  // For a width of 900 the list starts at 734, exactly where the grid, 726 wide from 8, ends.
  const int label_x = std::max(w - kSheetListWidth - 16, 0);
  仓库列表标签.Move(label_x, 4, kSheetListWidth, 20);
  const int grid_height = std::max(h - grid_top - 8, 40);
  单表.Move(8, grid_top, std::max(w - 24 - kSheetListWidth, 40), grid_height);
  仓库选择.Move(label_x, grid_top, kSheetListWidth, std::max(grid_height - 4, 20));
}

int StockSheetWindow::OpenerRow() const { return rt::GridCursorRow(opener_.list); }

// Read from the opener's row, not from the table, so they fit the sheet only while the opener's
// cursor stays on the loaded item. SaveStockSheet reads the stored flags itself.
ExtensionFlags StockSheetWindow::CurrentFlags() const {
  return ExtensionFlags::Parse(rt::GridCellText(opener_.list, OpenerRow(), stock_list_column::kFlags));
}

void StockSheetWindow::Show(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, form.Handle());
}

std::vector<std::string> StockSheetWindow::SheetCells() const { return SheetCellTexts(单表.Grid()); }

// The reload replaces whatever was typed, so the operator is told first, but only if a cell
// differs from the copy taken at the last load or save.
void StockSheetWindow::OnGoodsSavedElsewhere() {
  if (!loaded_code_.empty() && SheetCells() != loaded_cells_)
    Show(SavedElsewhereText(loaded_code_), rt::kBoxExclamation);
  Load();
}

void StockSheetWindow::RechooseWarehouse() {
  std::optional<WarehouseList> now = StoredWarehouses(module_);
  // A list that can't be read is treated like an unchanged one: the warehouses shown stay.
  if (!now || *now == shown_warehouses_) return;
  // Needs the old list and the old selection, so it comes before shown_warehouses_ is replaced and
  // the list box refilled.
  const int index = RechosenWarehouse(shown_warehouses_, 仓库选择.ListIndex(), *now);
  shown_warehouses_ = std::move(*now);
  std::vector<std::string> names;
  for (const WarehouseListRow& row : shown_warehouses_) names.push_back(row.name);
  仓库选择.SetItems(names);
  仓库选择.SetListIndex(index);
  // The grid's heading names the warehouse and must follow the new selection.
  rt::GridSetCellText(单表.Grid(), 0, mc::kQuantity, 仓库选择.ItemText(index));
}

void StockSheetWindow::Load() {
  // First, because the stock below is loaded by the warehouse's position, which may move when the
  // list is refreshed.
  RechooseWarehouse();
  const int row = OpenerRow();
  // The item is found by the code its row shows: after a rebuild of the goods table the view no
  // longer holds the list's items by row.
  const ListedGoodsRecord item = FindListedGoods(module_, opener_.list, row);
  if (item.table == nullptr) {
    // No item to show: what stays on the sheet would be saved as the chosen warehouse's stock.
    ClearColumnTotals(单表.Grid());
    rt::GridSetRowCount(单表.Grid(), 2);
    counts_ = {};
    // With no loaded code a save ends as kNoSuchGoods, so the empty sheet can't be written over an
    // item.
    loaded_code_.clear();
    商品编号框.SetText({});
    商品名称框.SetText({});
    // The emptied sheet becomes the new baseline; otherwise it would count as unsaved edits.
    loaded_cells_ = SheetCells();
    return;
  }
  // The list counts from 0, the routine's warehouse from 1, hence the + 1.
  const GoodsMatrixLoad load = LoadGoodsMatrix(module_, *item.table, item.record, 单表.Grid(), axes_swapped_,
                                               仓库选择.ListIndex() + 1);
  counts_ = load.counts;
  loaded_code_ = load.code;
  商品编号框.SetText(load.code);
  商品名称框.SetText(load.name);
  // Only the stock navigator's sheet sets the unit label; the docked sheet shows no detail box.
  if (opener_.kind == 1)
    详情.透明标签3.SetCaption("计量单位：" + rt::GridCellText(opener_.list, row, stock_list_column::kUnit));
  // Taken last, when the grid is complete, so only what the operator changes afterwards differs
  // from it.
  loaded_cells_ = SheetCells();
}

void StockSheetWindow::Save() {
  // What is typed in the detail box is taken first: the toolbar takes no focus from it.
  详情.StoreIfChanged();
  // Bad input stops here, before the wait window opens or a table is touched, and the cursor goes
  // to the refused cell.
  if (const std::optional<dialogs::CellRefusal> refusal = ReadSheetFigures(单表.Grid(), CurrentFlags())) {
    Show(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(单表.Grid(), *refusal);
    return;
  }
  // The wait window is given this timer's handle; the interval set back to 0 after the save stops
  // the timer before any message box appears.
  时钟1.SetInterval(kSheetBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  // The opener's row follows the goods signal the save sends: the opener reads its own warehouse
  // again, which need not be the one chosen here.
  saving_ = true;
  const int chosen = 仓库选择.ListIndex();
  // With nothing selected, chosen is -1: the row passed is empty and the index is 0, which
  // SaveStockSheet refuses as a missing warehouse.
  const WarehouseListRow shown = chosen >= 0 && static_cast<std::size_t>(chosen) < shown_warehouses_.size()
                                     ? shown_warehouses_[static_cast<std::size_t>(chosen)]
                                     : WarehouseListRow{};
  const SheetSaveResult result =
      SaveStockSheet(module_, {单表.Grid(), chosen + 1, counts_, loaded_code_, shown});
  saving_ = false;
  // Only a successful save sets a new baseline. After a failed one the edits still count as
  // unsaved, and a later change from elsewhere gives the warning.
  if (result.outcome == SheetSaveOutcome::kSaved) loaded_cells_ = SheetCells();
  时钟1.SetInterval(0);
  for (const SheetMessage& message : SheetSaveMessages(result)) Show(message.text, message.icon);
}

void StockSheetWindow::PrintSheet() {
  dialogs::ApplyGridPrintSetup({form.Handle(), 单表.Grid()}, 商品名称框.Text() + "库存表", {}, kCaption);
}

void StockSheetWindow::PrintSettings() {
  // The sheet's direct print lays its pages out itself and reads no page setup: only the widths
  // are offered.
  module_.Print().print_settings.PrintSettingsOpen(settings_, kSheetSection, 商品名称框.Text() + "库存表",
                                                   default_widths_, widths_, {form.Handle(), 单表.Grid()}, 0,
                                                   false);
}

void StockSheetWindow::ShowPreviousSheetGoods() {
  if (Busy()) return;
  const int row = OpenerRow();
  // Row 2 is the first goods row of the opener's list, so from row 3 one more step up is possible
  // and from row 2 none.
  if (row <= 2) {
    Show("到顶了", rt::kBoxQuestion);
    return;
  }
  MoveOpenerRow(row - 1);
  详情.Hide();
}

void StockSheetWindow::ShowNextSheetGoods() {
  if (Busy()) return;
  const int row = OpenerRow();
  if (row >= LastOpenerGoodsRow()) {
    Show("到底了", rt::kBoxQuestion);
    return;
  }
  MoveOpenerRow(row + 1);
  详情.Hide();
}

// In a list of 10 rows the last goods row is 9 for a docked sheet and 8 otherwise, where the
// list's final row is not stepped onto.
int StockSheetWindow::LastOpenerGoodsRow() const {
  return rt::GridRowCount(opener_.list) - (opener_.kind == 2 ? 1 : 2);
}

void StockSheetWindow::MoveOpenerRow(int row) {
  if (opener_.move_row) {
    opener_.move_row(row);
  } else {
    // Without a move routine the cursor is moved directly, in the column it had; a negative column
    // is taken as 0.
    rt::GridMoveCursor(opener_.list, row, std::max(rt::GridCursorColumn(opener_.list), 0));
  }
  // Must follow the move, as Load takes its item from the opener's cursor row.
  Load();
}

// The heading is set at once; Load may set it again if the stored warehouses have changed.
void StockSheetWindow::SelectSheetWarehouse() {
  const int index = 仓库选择.ListIndex();
  if (index >= 0) rt::GridSetCellText(单表.Grid(), 0, mc::kQuantity, 仓库选择.ItemText(index));
  Load();
}

void StockSheetWindow::ChooseMatrixOrder(bool swapped) {
  if (Busy()) return;
  const std::string spk_settings = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
  // The same entry Create reads, so the next sheet that offers the choice opens in this order.
  rt::WriteIniItem(spk_settings, "仓库", "颜色尺码排序", swapped ? "2" : "1");
  axes_swapped_ = swapped;
  Load();
}

void StockSheetWindow::GenerateArticleCodes() {
  const std::string refused =
      GenerateSheetCellCodes(module_, 单表.Grid(), 商品编号框.Text(), axes_swapped_, counts_);
  if (!refused.empty()) Show(refused, rt::kBoxExclamation);
}

void StockSheetWindow::ClearStock() { ClearSheetStock(单表.Grid(), CurrentFlags()); }

void StockSheetWindow::CloseStockSheet() {
  // Posted: the button whose click asks for it must not go with the window inside its handler.
  rt::PostMessageA(form.Handle(), rt::WM_CLOSE, 0, 0);
}

// Reads the stock again behind the wait window; what was typed and not saved is replaced.
void StockSheetWindow::RefreshStockMatrix() {
  时钟1.SetInterval(kSheetBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  Load();
  时钟1.SetInterval(0);
}

void StockSheetWindow::ToggleSheetPanel() {
  // The button's caption is the only record of the panel's state, so changing the caption texts
  // would break the toggle.
  if (按钮4.Caption() == "▼") {
    按钮4.SetCaption("▲");
    rt::RECT host{};
    rt::GetWindowRect(opener_.dock.host, &host);
    // Moves the form down until little more than its strip shows at the host's bottom: a host 400
    // high puts it at 340, which is 400 less two strips of 28 and 4.
    form.Move(form.Left(), host.bottom - host.top - 2 * kDockStripHeight - 4);
  } else {
    RefreshStockMatrix();
    按钮4.SetCaption("▼");
  }
}

// The docked sheet shows no detail box, so cursor moves there do nothing.
void StockSheetWindow::ShowSheetDetailBox() {
  if (opener_.kind == 2) return;
  const rt::GridHandle sheet = 单表.Grid();
  const int row = rt::GridCursorRow(sheet);
  // Over the totals row the box goes: left open it would take a text no save reads.
  if (row < 2 || row >= rt::GridRowCount(sheet) - 1) return 详情.Hide();
  int hidden_above = 0;
  // Rows of height 0 take no space on screen and must not push the box down.
  for (int r = 2; r < row; ++r) hidden_above += rt::GridRowHeight(sheet, r) == 0 ? 1 : 0;
  // Every visible row is taken to be as high as row 0. For row 5 with one hidden row above, a
  // height of 24 and the grid at 70, the box goes to 70 + 4 × 24 = 166.
  int top = 单表.Top() + (row - hidden_above) * rt::GridRowHeight(sheet, 0);
  // Near the bottom the box is held inside the window; if the window is lower than the box, the
  // max below keeps its top edge at 0.
  top = std::min(top, form.ClientHeight() - DetailEditor::kSize);
  详情.详情框.Move(详情.详情框.Left(), std::max(top, 0));
  详情.ShowRow(row);
}

// Uses the section and file name that PrintSettings works with, so the options declared here refer
// to the same stored widths.
void RegisterStockSheetPrintOptions(SettingsOptionRegistry& registry) {
  dialogs::DeclarePrintSettingsOptions(registry, StockSheetWindow::kCaption, "zovo.ini", kSheetSection, {},
                                       std::string(StockSheetWindow::kCaption) + " 列宽");
}

}  // namespace tarvin
