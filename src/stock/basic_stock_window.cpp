/*
 * Runs the window in which the stock of one goods category is edited warehouse by warehouse.
 * Choosing a category fills the stock view table and then the grid; choosing a warehouse rewrites
 * only the stock columns; moving the cursor brings the detail box to the row. A save first takes
 * in the text of the detail box, then checks the typed cells, then writes the goods table.
 * category_loaded_ ties loading to saving: it holds whether the last fill succeeded, and without
 * it the save writes nothing.
 */
#include "stock/basic_stock_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "stock/basic_stock.h"
#include "stock/detail_windows.h"
#include "stock/stock_skin.h"
#include "stock/stock_view.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace bc = basic_column;

namespace {
constexpr int kListWidth = 176;
constexpr int kTreeWidth = 180;
constexpr int kBusyInterval = 500;
}  // namespace

// settings_ names the zovo.ini in the goods folder, which serves both the column widths and the
// print settings of this window.
BasicStockWindow::BasicStockWindow(ui::UiInstance& goods_ui, GoodsModule& module, CategoryRoutines categories)
    : host(goods_ui.Ui()),
      title(goods_ui.Ui()),
      tree_caption(goods_ui.Ui()),
      list_caption(goods_ui.Ui()),
      保存(goods_ui.Ui()),
      打印(goods_ui.Ui()),
      module_(module),
      categories_(std::move(categories)),
      settings_(rt::JoinPath(module.Context().goods_folder, "zovo.ini")) {}

// The form is destroyed here, while the members that its handlers reach through `this` still
// exist.
BasicStockWindow::~BasicStockWindow() { form.Destroy(); }

bool BasicStockWindow::Create() {
  const bool made = CreateSkinnedStockForm(
      module_, form, host, kCaption,
      [this] {
        // Written only when a visible column was resized, so a window that was merely opened
        // leaves the stored widths alone.
        if (widths_changed_) rt::WriteIniItem(settings_, kCaption, "设置列宽", JoinTextArray(widths_, ","));
      },
      [this](int key, int kind) { OnClick(key, kind); }, [this] { Layout(); });
  if (!made) return false;
  CreateElements();
  BindEvents();

  // This sets the number of columns, so it comes before the field marks and the widths, which are
  // applied column by column.
  BuildBasicStockHeader(一级库存总表.Grid());
  // Only the stock figures and the price take typing; the other cells show the goods record.
  for (int column = 0; column < kBasicGridColumns; ++column) {
    const bool figure = column == bc::kQuantity || column == bc::kAmount || column == bc::kPrice;
    MarkColumnFieldless(一级库存总表, column, figure ? kFigureBox : kShownOnly);
  }
  const ColumnWidthLists widths =
      ColumnWidthLoad(settings_, kCaption, "设置列宽", kBasicDefaultWidths, 一级库存总表.Grid());
  // Keeps the whole stored list, because OnColumnResized replaces single entries and the list is
  // written back as one text.
  widths_ = widths.stored;
  ApplyColumnWidths(一级库存总表.Grid(), widths.stored, widths.defaults, false);
  for (const WarehouseListRow& row : module_.Warehouses()) 对应仓库.AddItem(row.name);
  // A warehouse is chosen from the start because LoadBasicCategoryView refuses to load a category
  // without one.
  if (对应仓库.Count() > 0) 对应仓库.SetListIndex(0);
  if (categories_.load_tree) categories_.load_tree(module_, 一级分类框);
  // Layout follows at once, so the elements are placed by the maximised size and not by the one
  // they were created with.
  ToggleMaximizeInWorkArea(form.Handle());
  Layout();
  host.RedrawElement();
  return true;
}

// Most of the positions given here are provisional, since Layout moves the elements at the end of
// Create. The grid has to exist before the detail editor, which is created on its handle.
void BasicStockWindow::CreateElements() {
  const rt::HWND window = form.Handle();
  const int width = form.ClientWidth();
  title.Create(window, "基本参数库存表", 0, 32, width - 200, 32,
               {.text_colour = ui::ColorToArgb(0xFFFFFF), .font_name = "黑体", .font_size = 20.0f});
  tree_caption.Create(window, "\r\n↓↓指定分类打开", 8, 80, kTreeWidth, 43);
  list_caption.Create(window, "\r\n选择仓库", width - 192, 80, kListWidth, 43);
  const ui::UiButtonOptions white{.text_colour = ui::ColorToArgb(0x000000, 180)};
  保存.Create(window, "保存", width - 190, 50, 92, 28, white);
  打印.Create(window, "打印", width - 102, 50, 92, 28, white);
  一级分类框.Create(window, "一级分类框", 8, 123, kTreeWidth, 300);
  一级库存总表.Create(window, "一级库存总表", 8 + kTreeWidth, 80, 500, 400);
  对应仓库.Create(window, "对应仓库", width - 184, 123, kListWidth, 300);
  时钟1.Create(window, "时钟1", 0);
  详情.Create(window, 8 + kTreeWidth + 500, 80, 一级库存总表.Grid());
  // Gives the detail editor the same row test that ShowDetailBox uses, so both agree on which rows
  // keep a detail text.
  详情.row_refusal = [grid = 一级库存总表.Grid()](int row) { return BasicDetailRowRefusal(grid, row); };
  ConnectDetailWindows(详情, module_, 1, window);
  form.SetKeyPreview(true);
}

void BasicStockWindow::BindEvents() {
  一级分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    // A selection moved with the keyboard loads nothing. Every load refills the grid and so drops
    // edits that were not saved.
    if (event.cause != rt::kCauseKeyboard) LoadBasicCategoryView(event.item);
  });
  对应仓库.On(rt::Event::kChosen, [this] { SelectBasicWarehouse(); });
  一级库存总表.On(rt::GridEvent(rt::kGridCursorMoved), [this](rt::ControlEvent&) { ShowDetailBox(); });
  一级库存总表.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& event) {
    if (event.column == bc::kPicture) ShowDetailBox();
    // Armed before the new value arrives, so that the totals follow what is typed.
    ArmBasicStockFormulas(一级库存总表.Grid(), event.column);
  });
  一级库存总表.On(rt::GridEvent(rt::kGridColumnResized),
                  [this](rt::ControlEvent& event) { OnColumnResized(event.column, event.width); });
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    module_.Context().help.Request({"仓库说明", 2});
  });
}

// The lower limits keep a very small window from giving negative or vanishing sizes. With a client
// width of 1000 the grid starts at 188 and is 1000 - 188 - 176 - 12 = 624 wide.
void BasicStockWindow::Layout() {
  const int w = form.Width();
  const int h = form.Height();
  const int cw = form.ClientWidth();
  const int ch = form.ClientHeight();
  title.Width(std::max(w - 200, 0));
  list_caption.Left(w - 184);
  一级分类框.Move(8, 123, kTreeWidth, std::max(ch - 123 - 16, 40));
  const int grid_x = 8 + kTreeWidth;
  一级库存总表.Move(grid_x, 80, std::max(cw - grid_x - kListWidth - 12, 40), std::max(ch - 80 - 16, 40));
  对应仓库.Move(w - 184, 123, kListWidth, std::max(h - 123 - 16 - 40, 40));
  保存.Left(w - 190);
  打印.Left(w - 102);
  // Has to follow the grid's move, as the detail box is placed by the grid's right edge.
  AlignToGridRight(一级库存总表, 一级库存总表.Grid(), 详情.详情框);
  host.RedrawElement();
}

void BasicStockWindow::Show(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, form.Handle());
}

void BasicStockWindow::LoadBasicCategoryView(int tree_item) {
  if (对应仓库.ListIndex() < 0) {
    Show("请选择对应仓库", rt::kBoxQuestion);
    return;
  }
  // Both category routines are optional, so they are tested before use; an item below 0 means that
  // no tree entry is selected.
  if (!categories_.path_of || !categories_.in_category || tree_item < 0) return;
  const rt::BusyCursor busy;
  详情.Hide();
  const std::string path = categories_.path_of(一级分类框, tree_item);
  const auto in_category = categories_.in_category;
  // The filter gets its own copies of the path and the routine, so it depends on no local variable
  // of this method.
  const ReadResult filled =
      FillStockViewTable(module_, StockViewKind::kBasic,
                         [path, in_category](std::string_view field) { return in_category(field, path); });
  // Set before the failure is handled, so that after a failed fill the save answers "请先选择分类" even
  // if an earlier category had loaded.
  category_loaded_ = static_cast<bool>(filled);
  if (!filled) {
    // No rows of the category shown before: 保存 would write them under this one.
    rt::GridSetRowCount(一级库存总表.Grid(), 2);
    Show(UnreadText(filled, "商品库存不能列出"), rt::kBoxCritical);
    return;
  }
  // The title of the chosen category becomes the heading above the warehouse's two columns.
  FillBasicStockGrid(module_, 一级库存总表.Grid(), 一级分类框.Title(tree_item), WarehouseIndex());
}

void BasicStockWindow::SelectBasicWarehouse() {
  RefreshBasicWarehouseColumns(module_, 一级库存总表.Grid(), WarehouseIndex());
}

void BasicStockWindow::ShowDetailBox() {
  const rt::GridHandle grid = 一级库存总表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Over a row the save keeps no detail of, the box goes: left open it would take a text for it.
  if (!BasicDetailRowRefusal(grid, row).empty()) return 详情.Hide();
  const int client_height = form.ClientHeight();
  // The row's offset is counted in heights of row 0: with the grid at 80 and a height of 30, row 5
  // gives 230. The box is held above the lower edge of the client area, and the next step keeps it
  // from going above 0.
  const int top =
      std::min(一级库存总表.Top() + row * rt::GridRowHeight(grid, 0), client_height - DetailEditor::kSize);
  详情.详情框.Move(详情.详情框.Left(), std::max(top, 0));
  详情.ShowRow(row);
}

void BasicStockWindow::Save() {
  // What is typed in the detail box is taken first: the skinned 保存 takes no focus from it.
  详情.StoreIfChanged();
  // One refused cell stops the save before anything is written, and the cursor is taken to that
  // cell after the message.
  if (const std::optional<dialogs::CellRefusal> refusal = ReadBasicStockFigures(一级库存总表.Grid())) {
    Show(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(一级库存总表.Grid(), *refusal);
    return;
  }
  // The timer runs only for the length of the save. Its handle goes to the wait window, and the
  // interval of 0 below stops it before the result is shown.
  时钟1.SetInterval(kBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  const BasicSaveOutcome outcome =
      SaveBasicStock(module_, 一级库存总表.Grid(), WarehouseIndex(), category_loaded_);
  时钟1.SetInterval(0);
  const int icon = outcome == BasicSaveOutcome::kSaved        ? rt::kBoxInformation
                   : outcome == BasicSaveOutcome::kNoCategory ? rt::kBoxQuestion
                                                              : rt::kBoxCritical;
  // The table's failure text is asked for only after a failed save; the other outcomes need no
  // reason.
  const std::string reason = outcome == BasicSaveOutcome::kFailed
                                 ? module_.TablesFailure({module_.TableSet().goods})
                                 : std::string();
  Show(BasicSaveMessage(outcome, reason), icon);
}

void BasicStockWindow::Print() {
  const rt::GridHandle grid = 一级库存总表.Grid();
  const int picture_width = rt::GridColumnWidth(grid, bc::kPicture);
  // The picture column is taken out of the print by setting its width to 0. The width is read
  // beforehand and put back after the call.
  rt::GridSetColumnWidth(grid, bc::kPicture, 0);
  const int warehouse = 对应仓库.ListIndex();
  const std::string left = "仓库：" + (warehouse >= 0 ? 对应仓库.ItemText(warehouse) : std::string());
  module_.Print().table_print.TablePrintOpen(title.SetText(), "", left, "", "", 1, 一级库存总表.Handle(),
                                             grid, 2, settings_, "库存总表");
  rt::GridSetColumnWidth(grid, bc::kPicture, picture_width);
}

// Columns 2 to 5 and those from 13 on are meant to stay hidden, so dragging one open sets it back
// to 0 and stores nothing. Dragging column 6 to 95 puts "95" in widths_[6]. The size test covers a
// stored list with fewer entries than the grid has columns.
void BasicStockWindow::OnColumnResized(int column, int width) {
  const bool hidden = (column >= bc::kFlags && column <= bc::kArticleCode) || column >= bc::kPicture;
  if (hidden) {
    rt::GridSetColumnWidth(一级库存总表.Grid(), column, 0);
  } else if (column >= 0 && static_cast<std::size_t>(column) < widths_.size()) {
    widths_[static_cast<std::size_t>(column)] = std::to_string(width);
    widths_changed_ = true;
  }
  AlignToGridRight(一级库存总表, 一级库存总表.Grid(), 详情.详情框);
}

// Kind 1 is for the caption buttons, of which only the skin button does anything here. Any other
// kind is matched by key against 保存 and 打印.
void BasicStockWindow::OnClick(std::int32_t key, std::int32_t kind) {
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == kSkinCaptionButton)
      host.SetBackground({.skin = PickWindowSkin(module_.Context().program_folder, kCaption)});
    return;
  }
  if (key == 保存.Key()) Save();
  if (key == 打印.Key()) Print();
}

}  // namespace tarvin
