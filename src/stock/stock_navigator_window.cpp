/*
 * Runs the stock navigator window: a goods list filled from the view table, a sheet with the
 * current row's stock matrix, and a warehouse list and category tree that decide what both show.
 * Choosing a category or all goods refills the view table and then the list, while moving the list
 * cursor loads that row's item into the sheet, from where saving writes it back and updates the
 * row. A sheet load sets sheet_code_, counts_ and sheet_loaded_ together; they tell the save which
 * item the cells belong to and a change notice whether typed figures would be lost. Notices from
 * the goods module arrive through one subscription made in Create and go through the same refresh
 * and load methods as the user's own actions.
 */
#include "stock/stock_navigator_window.h"

#include <algorithm>

#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "stock/stock_list.h"
#include "stock/stock_sheet.h"
#include "stock/stock_skin.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace sc = stock_list_column;

namespace {

constexpr int kNavigatorListWidth = 176;
constexpr int kNavigatorTreeWidth = 180;
constexpr int kNavigatorBusyInterval = 500;

}  // namespace

// Creates no window yet: the form and its controls come with Create, which is why later code asks
// form.Exists() before it touches them from a notice.
StockNavigatorWindow::StockNavigatorWindow(ui::UiInstance& goods_ui, GoodsModule& module, StockViewKind kind,
                                           CategoryRoutines categories)
    : host(goods_ui.Ui()),
      banner(goods_ui.Ui()),
      title(goods_ui.Ui()),
      tree_caption(goods_ui.Ui()),
      list_caption(goods_ui.Ui()),
      筛选分类(goods_ui.Ui()),
      切换独立窗口(goods_ui.Ui()),
      综合打印(goods_ui.Ui()),
      全部打开(goods_ui.Ui()),
      清空表格(goods_ui.Ui()),
      切换显示(goods_ui.Ui()),
      生成货号(goods_ui.Ui()),
      上一条(goods_ui.Ui()),
      下一条(goods_ui.Ui()),
      保存(goods_ui.Ui()),
      module_(module),
      kind_(kind),
      categories_(std::move(categories)),
      settings_(rt::JoinPath(module.Context().goods_folder, "zovo.ini")) {}

StockNavigatorWindow::~StockNavigatorWindow() { form.Destroy(); }

// The order counts: controls exist before events are bound to them, the headers before anything is
// filled in, and the warehouses are listed and one is chosen before LoadAllGoodsView, because
// FillView refuses to work without a chosen warehouse. Returns false if the form could not be
// made.
bool StockNavigatorWindow::Create() {
  const bool made = CreateSkinnedStockForm(
      module_, form, host, kCaption,
      [this] {
        // Written only once OnGoodsColumnResized has recorded a new width, so an untouched list
        // leaves the settings file alone.
        if (widths_changed_) rt::WriteIniItem(settings_, kCaption, "设置列宽", JoinTextArray(widths_, ","));
      },
      [this](int key, int kind) { OnClick(key, kind); }, [this] { Layout(); });
  if (!made) return false;
  const std::string skin = ReadWindowSkin(module_.Context().program_folder, kCaption, kStockDefaultSkin);
  banner.Create(form.Handle(), 0, 32, form.ClientWidth(), 64, skin);
  CreateElements();
  BindEvents();
  // The order inside is needed: the unsaved check compares the sheet's present cells and so
  // precedes the reload, the warehouse choice is settled before the rows are read for it, and the
  // sheet is loaded last.
  goods_changed_ =
      ChangeSubscription(module_.GoodsChanged(), [this](RecordChange change, std::string_view key) {
        // kMany concerns the whole goods table, so the key is ignored then and the sheet's item
        // counts as changed.
        const bool every = change == RecordChange::kMany;
        const bool sheet_item = !sheet_code_.empty() && key == sheet_code_;
        // Figures typed and not saved go with the reload (choosing the warehouse again reloads
        // too): said first, as the stock sheet says it.
        if ((every || sheet_item) && !saving_sheet_ && !sheet_code_.empty() && form.Exists() &&
            SheetCellTexts(明细表.Grid()) != sheet_loaded_)
          Show(SavedElsewhereText(sheet_code_), rt::kBoxExclamation);
        // A warehouse added or deleted rebuilds the goods table and notifies every item.
        if (every && form.Exists()) RechooseWarehouse();
        // A removal skips the row refresh, so the row keeps its last figures until the list is
        // filled again. The empty code passed for kMany refreshes all listed rows.
        if (change != RecordChange::kRemoved && form.Exists())
          RefreshStockRows(module_, 库存总表.Grid(), WarehouseIndex(), every ? std::string_view() : key);
        if (every || sheet_item) LoadCurrentGoodsSheet();
      });
  ToggleMaximizeInWorkArea(form.Handle());

  BuildNavigatorHeader(库存总表.Grid(), "全部商品");
  const ColumnWidthLists widths =
      ColumnWidthLoad(settings_, kCaption, "设置列宽", kStockListDefaultWidths, 库存总表.Grid());
  // Kept as one text per column, so that a resize can replace a single entry and the whole list
  // can be joined with commas again when it is stored.
  widths_ = widths.stored;
  ApplyColumnWidths(库存总表.Grid(), widths.stored, widths.defaults, false);
  rt::GridSetEditable(库存总表.Grid(), false);

  // The copy is what RechooseWarehouse compares with the stored warehouses to notice that the list
  // box is out of date.
  shown_warehouses_ = module_.Warehouses();
  for (const WarehouseListRow& row : shown_warehouses_) 仓库名称框.AddItem(row.name);
  if (仓库名称框.Count() > 0) 仓库名称框.SetListIndex(0);
  if (categories_.load_tree) categories_.load_tree(module_, 总分类框);

  const std::string spk_settings = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
  // With the default 1 the Enter key in the goods list opens the sheet editor; a stored 0 turns
  // that off until OpenStockSheetEditor writes 1 again.
  enter_opens_sheet_ = rt::TextToNumber(rt::ReadIniItem(spk_settings, "仓库", "数量", "1")) != 0;
  title.SetText(StockViewTitle(kind_));
  // Any stored value other than 1 swaps the axes; SwitchSheetAxes writes 2 for the swapped state.
  axes_swapped_ = rt::ReadIniItem(spk_settings, "仓库", "颜色尺码排序", "1") != "1";

  BuildSheetGridHeader(明细表.Grid(), module_.VerticalAxisCaption(), module_.HorizontalAxisCaption());
  const ColumnWidthLists sheet_widths =
      ColumnWidthLoad(settings_, kSheetSection, "设置列宽", kSheetDefaultWidths, 明细表.Grid());
  ApplyColumnWidths(明细表.Grid(), sheet_widths.stored, sheet_widths.defaults, false);
  // Item 0 is the warehouse chosen above, and its name heads the sheet's quantity column. Without
  // warehouses the built header text stays.
  if (WarehouseIndex() > 0)
    rt::GridSetCellText(明细表.Grid(), 0, matrix_column::kQuantity, 仓库名称框.ItemText(0));

  Layout();
  LoadAllGoodsView();
  host.RedrawElement();
  return true;
}

// Many positions here are provisional: Layout places whatever depends on the window's size, among
// them the sheet buttons created at 0, 0 and the category tree created with width 0.
void StockNavigatorWindow::CreateElements() {
  const rt::HWND window = form.Handle();
  const int width = form.ClientWidth();
  title.Create(window, "分类标题", 0, 32, width, 32,
               {.text_colour = ui::ColorToArgb(0xFFFFFF), .font_name = "黑体", .font_size = 22.0f});
  tree_caption.Create(window, "\r\n↓↓指定分类打开", 8, 105, kNavigatorTreeWidth, 43);
  list_caption.Create(window, "\r\n选择仓库", width - 192, 105, kNavigatorListWidth, 43);
  筛选分类.Create(window, "筛选分类", 8, 76, kNavigatorTreeWidth, 28,
                  {.text_colour = ui::ColorToArgb(0xFFFFFF, 180)});
  const ui::UiButtonOptions dark{.text_colour = ui::ColorToArgb(0x000000, 180)};
  切换独立窗口.Create(window, "切换独立窗口", 0, 68, 92, 28, dark);
  综合打印.Create(window, "综合打印", 0, 68, 92, 28, dark);
  全部打开.Create(window, "全部打开", 8, 68, kNavigatorTreeWidth, 32, dark);
  清空表格.Create(window, "清空表格", 0, 0, 80, 22, dark);
  切换显示.Create(window, "切换显示", 0, 0, 80, 22, dark);
  生成货号.Create(window, "生成货号", 0, 0, 80, 22, dark);
  上一条.Create(window, "上一条", 0, 0, 80, 22, dark);
  下一条.Create(window, "下一条", 0, 0, 80, 22, dark);
  保存.Create(window, "保  存", 0, 0, 80, 22, dark);

  库存总表.Create(window, "库存总表", 8, 104, 600, 300);
  商品编辑分隔条.Create(window, "商品编辑分隔条", 8, 404, 600, 6);
  明细表.Create(window, "明细表", 8, 410, 600, 200);
  总分类框.Create(window, "总分类框", 8, 148, 0, 300);
  仓库名称框.Create(window, "仓库名称框", width - 184, 148, kNavigatorListWidth, 300);
  时钟1.Create(window, "时钟1", 0);
  // The legend of the text colours the limits give the rows.
  const struct {
    rt::Panel& box;
    rt::Label& label;
    const char* box_name;
    const char* label_name;
    const char* text;
    rt::Colour colour;
  } legend[] = {{图片框1, 标签1, "图片框1", "标签1", "正常", 0x000000},
                {图片框2, 标签2, "图片框2", "标签2", "不够", 0x000080},
                {图片框3, 标签3, "图片框3", "标签3", "超额", 0x808000}};
  int x = 8;
  // One box with its label takes 56, so the three start at x = 8, 64 and 120, with each label 16
  // to the right of its box.
  for (const auto& item : legend) {
    item.box.Create(window, item.box_name, x, 40, 12, 12);
    item.box.SetBackColour(item.colour);
    item.label.Create(window, item.label_name, x + 16, 38, 36, 16, item.text);
    item.label.SetForeColour(item.colour);
    x += 56;
  }
}

void StockNavigatorWindow::BindEvents() {
  库存总表.On(rt::GridEvent(rt::kGridCursorMoved), [this](rt::ControlEvent&) { LoadCurrentGoodsSheet(); });
  库存总表.On(rt::GridEvent(rt::kGridDoubleClick), [this](rt::ControlEvent&) {
    const int row = CurrentRow();
    if (row > 1 && !rt::GridCellText(库存总表.Grid(), row, sc::kCode).empty()) OpenStockSheetEditor();
  });
  库存总表.On(rt::GridEvent(rt::kGridCharacter), [this](rt::ControlEvent& event) {
    // 13 is the carriage return that the Enter key sends as a character.
    if (event.key != 13 || !enter_opens_sheet_) return;
    const int row = CurrentRow();
    if (row > 1 && !rt::GridCellText(库存总表.Grid(), row, sc::kCode).empty()) OpenStockSheetEditor();
  });
  库存总表.On(rt::GridEvent(rt::kGridColumnResized),
              [this](rt::ControlEvent& event) { OnGoodsColumnResized(event.column, event.width); });
  // The formulas depend on the column being edited, so they are set just before the edit starts;
  // the average price is worked out when it has ended.
  明细表.On(rt::GridEvent(rt::kGridAboutToEdit),
            [this](rt::ControlEvent& event) { ArmSheetFormulas(明细表.Grid(), event.column); });
  明细表.On(rt::GridEvent(rt::kGridEditEnded),
            [this](rt::ControlEvent&) { RecalcSheetAveragePrice(明细表.Grid(), CurrentFlags()); });
  明细表.On(rt::GridEvent(rt::kGridColumnResized), [this](rt::ControlEvent& event) {
    // Putting the width back to 0 keeps a hidden column hidden when its edge is dragged.
    if (!SheetColumnMayWiden(event.column)) rt::GridSetColumnWidth(明细表.Grid(), event.column, 0);
  });
  仓库名称框.On(rt::Event::kChosen, [this] { SelectNavigatorWarehouse(); });
  // Walking through the tree with the arrow keys moves only the selection; otherwise each step
  // would refill the view table and the list.
  总分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    if (event.cause != rt::kCauseKeyboard) LoadCategoryView(event.item);
  });
  // The event's value is the splitter's new top. With the list at 104, a splitter 6 high moved to
  // 400 and a client height of 700, the list becomes 296 high and the sheet starts at 406 with a
  // height of 255, leaving 39 at the bottom for the sheet buttons.
  商品编辑分隔条.On(rt::Event::kMoved, [this](rt::ControlEvent& event) {
    const int p = event.value;
    const int splitter = 商品编辑分隔条.Height();
    商品编辑分隔条.Move(商品编辑分隔条.Left(), p);
    库存总表.Move(库存总表.Left(), 库存总表.Top(), 库存总表.Width(), p - 库存总表.Top());
    明细表.Move(明细表.Left(), p + splitter, 明细表.Width(), form.ClientHeight() - p - splitter - 39);
  });
}

// Works out all sizes from the window anew, so a splitter position the user dragged to is replaced
// by the standard division at the next layout.
void StockNavigatorWindow::Layout() {
  const int w = form.Width();
  const int h = form.Height();
  const int cw = form.ClientWidth();
  const int ch = form.ClientHeight();
  title.Width(w);
  list_caption.Left(w - 184);
  const int tree_width = tree_shown_ ? kNavigatorTreeWidth : 0;
  总分类框.Move(8, 148, tree_width, std::max(ch - 148 - 38, 0));
  // With the tree shown the grids start at 8 + 180 + 4 = 192, with it hidden at 8.
  const int grid_x = 8 + tree_width + (tree_shown_ ? 4 : 0);
  const int grid_width = std::max(cw - grid_x - kNavigatorListWidth - 12, 0);
  // For a client height of 768 the list gets (768 - 120) * 2 / 3 - 22 = 410, the splitter sits at
  // 514, and the sheet starts at 520 with a height of 416 / 2 - 22 = 186. The lower bound of 40
  // keeps both grids usable in a very low window.
  const int grid_height = std::max((ch - 104 - 16) * 2 / 3 - 22, 40);
  库存总表.Move(grid_x, 104, grid_width, grid_height);
  const int splitter_top = 104 + grid_height;
  商品编辑分隔条.Move(grid_x, splitter_top, grid_width, 6);
  const int sheet_top = splitter_top + 6;
  const int sheet_height = std::max((grid_height + 6) / 2 - 22, 40);
  明细表.Move(grid_x, sheet_top, grid_width, sheet_height);
  仓库名称框.Move(w - 184, 148, kNavigatorListWidth, std::max(h - 148 - 16 - 40, 40));
  切换独立窗口.Left(w - 276);
  综合打印.Left(w - 188);
  全部打开.Top(ch - 38);
  // Five buttons at steps of 83 leave x at 615, the leftmost place for 保存: a window 1280 wide puts
  // it at 910, one 900 wide would give 530 and so uses 615.
  int x = 200;
  for (auto* button : {&清空表格, &切换显示, &生成货号, &上一条, &下一条}) {
    button->Move(static_cast<float>(x), static_cast<float>(sheet_top + sheet_height + 2));
    x += 83;
  }
  // Left of the list, but never over the other sheet buttons on a narrow screen.
  保存.Move(static_cast<float>(std::max(w - 184 - 186, x)), static_cast<float>(sheet_top + sheet_height + 2));
  商品编辑分隔条.BringToFront();
  host.RedrawElement();
}

int StockNavigatorWindow::CurrentRow() const { return rt::GridCursorRow(库存总表.Grid()); }

std::string StockNavigatorWindow::CurrentGoodsCode() const {
  const int row = CurrentRow();
  return row < 2 ? std::string() : rt::GridCellText(库存总表.Grid(), row, sc::kCode);
}

ExtensionFlags StockNavigatorWindow::CurrentFlags() const {
  return ExtensionFlags::Parse(rt::GridCellText(库存总表.Grid(), CurrentRow(), sc::kFlags));
}

void StockNavigatorWindow::Show(std::string_view text, int flags, std::string_view box_title) {
  rt::StandardMessageBox(text, flags, box_title, form.Handle());
}

// Fills the view table first and the list from it. An empty category test means no restriction to
// a category.
void StockNavigatorWindow::FillView(std::string_view view_title, const CategoryTest& in_category) {
  if (仓库名称框.ListIndex() < 0) {
    Show("请选择对应仓库", rt::kBoxQuestion);
    return;
  }
  const rt::BusyCursor busy;
  // Done before the fill, so that WarehouseIndex() below refers to the warehouses as they are
  // stored now.
  RechooseWarehouse();
  AdjustStockGridColumns(库存总表.Grid());
  // On failure the list is cut to its header, so it does not go on showing goods beside a view
  // table that was not filled. The message is shown here only if TakeSaidAtEntry does not account
  // for it.
  if (const ReadResult filled = FillStockViewTable(module_, kind_, in_category); !filled) {
    rt::GridSetRowCount(库存总表.Grid(), 2);
    if (!module_.TakeSaidAtEntry(filled)) Show(UnreadText(filled, "商品库存不能列出"), rt::kBoxCritical);
    return;
  }
  // Rows are marked by their limits only in the view of all stock.
  FillStockNavigator(module_, 库存总表.Grid(), view_title, WarehouseIndex(), kind_ == StockViewKind::kAll);
}

void StockNavigatorWindow::LoadAllGoodsView() {
  总分类框.SetSelection(-1);
  FillView("全部商品", {});
}

void StockNavigatorWindow::LoadCategoryView(int tree_item) {
  // Both routines are optional and needed together. A negative item means no selection, the state
  // LoadAllGoodsView sets before it fills the list itself.
  if (!categories_.path_of || !categories_.in_category || tree_item < 0) return;
  const std::string path = categories_.path_of(总分类框, tree_item);
  // The path and the routine are captured by value, so the test passed on does not refer to locals
  // of this method.
  const auto in_category = categories_.in_category;
  FillView(总分类框.Title(tree_item),
           [path, in_category](std::string_view category) { return in_category(category, path); });
}

// The listed goods stay the same for another warehouse, so the view table is not filled again:
// only columns 6 and 7 and the sheet are read anew.
void StockNavigatorWindow::SelectNavigatorWarehouse() {
  const int index = 仓库名称框.ListIndex();
  if (index >= 0) rt::GridSetCellText(明细表.Grid(), 0, matrix_column::kQuantity, 仓库名称框.ItemText(index));
  if (rt::GridRowCount(库存总表.Grid()) <= 2) return;
  RefreshWarehouseColumns(module_, 库存总表.Grid(), WarehouseIndex());
  LoadSheet();
}

// Returns true only when the stored warehouses differ from those shown and the list box was
// rebuilt; the caller then has to refresh figures that belong to the chosen warehouse. An
// unreadable or equal list changes nothing.
bool StockNavigatorWindow::RechooseWarehouse() {
  std::optional<WarehouseList> now = StoredWarehouses(module_);
  if (!now || *now == shown_warehouses_) return false;
  // Has to come before shown_warehouses_ is replaced, since the old position has a meaning only in
  // the old list.
  const int index = RechosenWarehouse(shown_warehouses_, 仓库名称框.ListIndex(), *now);
  shown_warehouses_ = std::move(*now);
  std::vector<std::string> names;
  for (const WarehouseListRow& row : shown_warehouses_) names.push_back(row.name);
  仓库名称框.SetItems(names);
  仓库名称框.SetListIndex(index);
  rt::GridSetCellText(明细表.Grid(), 0, matrix_column::kQuantity, 仓库名称框.ItemText(index));
  return true;
}

void StockNavigatorWindow::LoadSheet() {
  // A rename elsewhere raises no signal: the list and the caption follow at the next load.
  if (RechooseWarehouse()) RefreshWarehouseColumns(module_, 库存总表.Grid(), WarehouseIndex());
  // The totals row is kept out by the last data row, a header row by FindListedGoods itself. In a
  // grid of 10 rows, rows 2 to 8 can load an item.
  const int row = CurrentRow();
  const int last_data_row = rt::GridRowCount(库存总表.Grid()) - 2;
  // By the code the row shows: after a rebuild of the goods table the view no longer holds the
  // list's items by row.
  const ListedGoodsRecord item =
      row <= last_data_row ? FindListedGoods(module_, 库存总表.Grid(), row) : ListedGoodsRecord{};
  if (item.table == nullptr) {
    // No goods row is current (the totals row), or its item is gone: the sheet goes with the item
    // it showed, so no text is typed there that 保存, which saves the current row's item, would
    // store nowhere.
    rt::GridSetRowCount(明细表.Grid(), 2);
    sheet_code_.clear();
    sheet_loaded_.clear();
    return;
  }
  const GoodsMatrixLoad load =
      LoadGoodsMatrix(module_, *item.table, item.record, 明细表.Grid(), axes_swapped_, WarehouseIndex());
  // These belong to the cells just loaded. The texts are taken last, so a later difference means
  // the sheet was changed after the load.
  counts_ = load.counts;
  sheet_code_ = load.code;
  sheet_loaded_ = SheetCellTexts(明细表.Grid());
}

void StockNavigatorWindow::LoadCurrentGoodsSheet() {
  // A load asked for while the window is busy is dropped and not queued.
  if (Busy()) return;
  // The interval runs for the time of the load and goes back to 0 after it; LoadSheet's early
  // return for a row without an item reaches that reset too.
  时钟1.SetInterval(kNavigatorBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  LoadSheet();
  时钟1.SetInterval(0);
}

void StockNavigatorWindow::ShowPreviousGoods() {
  const int row = CurrentRow();
  // Covers the header rows as well as the first data row, so the cursor cannot be stepped up into
  // the header.
  if (row <= 2) {
    Show("到顶了", rt::kBoxQuestion);
    return;
  }
  MoveToRow(row - 1);
}

// Keeps the cursor's column and takes column 0 if there is none. The sheet is loaded explicitly,
// so the step does not depend on the grid reporting the move.
void StockNavigatorWindow::MoveToRow(int row) {
  rt::GridMoveCursor(库存总表.Grid(), row, std::max(rt::GridCursorColumn(库存总表.Grid()), 0));
  LoadCurrentGoodsSheet();
}

void StockNavigatorWindow::ShowNextGoods() {
  const int row = CurrentRow();
  const int last_data_row = rt::GridRowCount(库存总表.Grid()) - 2;
  if (row >= last_data_row) {
    Show("到底了", rt::kBoxQuestion);
    return;
  }
  // From a header row the step goes to the first data row: row 0 gives max(1, 2) = 2, while row 5
  // gives 6.
  MoveToRow(std::max(row + 1, 2));
}

void StockNavigatorWindow::SaveSheet() {
  const int row = CurrentRow();
  if (row < 2 || row > rt::GridRowCount(库存总表.Grid()) - 2) return;
  // The figures are checked before the save begins, so a refused cell stores nothing, and the
  // cursor is put on it for correction.
  if (const std::optional<dialogs::CellRefusal> refusal = ReadSheetFigures(明细表.Grid(), CurrentFlags())) {
    Show(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(明细表.Grid(), *refusal);
    return;
  }
  时钟1.SetInterval(kNavigatorBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  // Lets the change notice know that the figures in the sheet are being saved by this window, so
  // it does not announce them as given up.
  saving_sheet_ = true;
  // The item is named by sheet_code_, the code noted at the load, and not by the text of the list
  // row.
  const SheetSaveResult result =
      SaveStockSheet(module_, {明细表.Grid(), WarehouseIndex(), counts_, sheet_code_});
  saving_sheet_ = false;
  // Only a successful save makes the present cells the new basis of comparison; after any other
  // outcome the typed figures still count as unsaved.
  if (result.outcome == SheetSaveOutcome::kSaved) sheet_loaded_ = SheetCellTexts(明细表.Grid());
  // The row number was read before the save, so its code is compared again before the sheet's
  // figures are put into that row.
  if (result.outcome == SheetSaveOutcome::kSaved &&
      rt::GridCellText(库存总表.Grid(), row, sc::kCode) == sheet_code_)
    RefreshOpenerRow(库存总表.Grid(), row, 明细表.Grid());
  时钟1.SetInterval(0);
  // Shown after the interval is back to 0, so no message box waits for the user while the timer is
  // still set.
  for (const SheetMessage& message : SheetSaveMessages(result)) Show(message.text, message.icon);
}

void StockNavigatorWindow::ClearSheet() { ClearSheetStock(明细表.Grid(), CurrentFlags()); }

void StockNavigatorWindow::SwitchSheetAxes() {
  const std::string spk_settings = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
  // Stores the state about to be taken: swapped axes go back to 1, normal ones become 2. The flag
  // is turned over next, and the sheet has to be loaded again because its rows are laid out by the
  // other axis.
  rt::WriteIniItem(spk_settings, "仓库", "颜色尺码排序", axes_swapped_ ? "1" : "2");
  axes_swapped_ = !axes_swapped_;
  LoadCurrentGoodsSheet();
}

void StockNavigatorWindow::GenerateArticleCodes() {
  const int row = CurrentRow();
  if (row < 2) return;
  // counts_ and the axis order must be those the sheet was loaded with, since they describe how
  // its rows are laid out. An empty text returned means there is nothing to report.
  const std::string refused = GenerateSheetCellCodes(
      module_, 明细表.Grid(), rt::GridCellText(库存总表.Grid(), row, sc::kCode), axes_swapped_, counts_);
  if (!refused.empty()) Show(refused, rt::kBoxExclamation);
}

void StockNavigatorWindow::ToggleCategoryTree() {
  tree_shown_ = !tree_shown_;
  筛选分类.Text(tree_shown_ ? "隐藏分类" : "筛选分类");
  tree_caption.Width(tree_shown_ ? kNavigatorTreeWidth : 0);
  Layout();
  // Hiding the tree also ends the restriction to a category, so all goods are listed again.
  // Showing it leaves the list as it is until a category is chosen.
  if (!tree_shown_) {
    rt::GridSetRowCount(库存总表.Grid(), 2);
    LoadAllGoodsView();
  }
}

void StockNavigatorWindow::OpenStockSheetEditor() {
  // A cursor in the header is moved to the first data row, so that opening without a selection
  // takes the first item.
  if (CurrentRow() < 2) rt::GridMoveCursor(库存总表.Grid(), 2, 0);
  const std::string spk_settings = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
  // Stored before the checks below, so even an attempt they refuse makes Enter open the sheet from
  // then on.
  rt::WriteIniItem(spk_settings, "仓库", "数量", "1");
  enter_opens_sheet_ = true;
  if (仓库名称框.ListIndex() < 0 || 仓库名称框.ItemText(仓库名称框.ListIndex()).empty()) {
    Show("没有仓库", rt::kBoxQuestion);
    return;
  }
  if (rt::GridRowCount(库存总表.Grid()) <= 2) {
    Show("没有选择商品", rt::kBoxQuestion);
    return;
  }
  const int row = CurrentRow();
  // The totals row is not an item and is passed over without a message.
  if (row >= rt::GridRowCount(库存总表.Grid()) - 1) return;
  if (rt::GridCellText(库存总表.Grid(), row, sc::kCode).empty()) {
    Show("商品编号不能空，请修改", rt::kBoxQuestion, "提示");
    return;
  }
  // The editor is opened by a routine set from outside; while none is set, nothing happens.
  if (open_sheet_editor) open_sheet_editor(*this);
}

void StockNavigatorWindow::OnGoodsColumnResized(int column, int width) {
  // Columns 2 to 5 hold values the code reads but the list hides, so dragging one open sets it
  // back to 0 and its width is not recorded.
  if (column >= sc::kFlags && column <= sc::kArticleCode) {
    rt::GridSetColumnWidth(库存总表.Grid(), column, 0);
    return;
  }
  if (column < 0 || static_cast<std::size_t>(column) >= widths_.size()) return;
  widths_[static_cast<std::size_t>(column)] = std::to_string(width);
  widths_changed_ = true;
}

void StockNavigatorWindow::OnClick(std::int32_t key, std::int32_t kind) {
  // Kind 1 carries a caption button, of which only the skin button is handled; the other kinds are
  // compared with the keys of the window's own buttons.
  if (kind == 1) {
    if (host.CaptionButtonCode(key) != kSkinCaptionButton) return;
    const std::string skin = PickWindowSkin(module_.Context().program_folder, kCaption);
    // The background and the banner each hold the skin, so both are changed to keep them alike.
    host.SetBackground({.skin = skin});
    banner.SetImage(skin);
    return;
  }
  if (key == 筛选分类.Key()) ToggleCategoryTree();
  if (key == 切换独立窗口.Key()) OpenStockSheetEditor();
  if (key == 综合打印.Key() && open_printing) open_printing(*this);
  if (key == 全部打开.Key()) {
    // The list is emptied first, so it stays empty if FillView then refuses for want of a chosen
    // warehouse.
    rt::GridSetRowCount(库存总表.Grid(), 2);
    LoadAllGoodsView();
  }
  if (key == 清空表格.Key()) ClearSheet();
  if (key == 切换显示.Key()) SwitchSheetAxes();
  if (key == 生成货号.Key()) GenerateArticleCodes();
  if (key == 上一条.Key()) ShowPreviousGoods();
  if (key == 下一条.Key()) ShowNextGoods();
  if (key == 保存.Key()) SaveSheet();
}

}  // namespace tarvin
