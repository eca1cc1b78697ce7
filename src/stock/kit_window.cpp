/*
 * Builds the kit window and turns its clicks, wheel turns and cursor moves into calls on the
 * composer, which holds the kit data and the rules. Opening a row of the kit list fills the edit
 * grid or, for a matrix kit, the preview, and sets the second button's caption to match. Goods
 * picked through the category tree become component rows, whose items are then chosen from a
 * floating list. Handlers mostly take their target from a grid's current cell, so the cursor has
 * to be in place before they run. Messages the composer returns are shown here in one place.
 */
#include "stock/kit_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "goods/category_tree.h"
#include "goods/goods_window_helpers.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "stock/stock_skin.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace ec = kit_edit_column;

namespace {
// SetGridUniformRowHeight receives this value for the edit grid, and ShowChoiceList multiplies it
// by the row number, so both have to use the same constant.
constexpr int kRowHeight = 24;  // the choice list's offsets assume it
constexpr int kPreviewHeight = 160;

// Columns as fractions of each grid's width.
void SetWidths(rt::GridHandle grid, int width, std::initializer_list<double> fractions) {
  int column = 0;
  for (double fraction : fractions)
    rt::GridSetColumnWidth(grid, column++, static_cast<int>(width * fraction));
  // Columns beyond the given fractions get width 0, which hides the working columns while their
  // cells stay usable. In the 230-wide kit list, 0.18 gives 41 pixels and the columns after it
  // disappear.
  for (; column < rt::GridColumnCount(grid); ++column) rt::GridSetColumnWidth(grid, column, 0);
}
}  // namespace

KitWindow::KitWindow(ui::UiInstance& goods_ui, GoodsModule& module, CategoryRoutines categories)
    : host(goods_ui.Ui()),
      title(goods_ui.Ui()),
      label1(goods_ui.Ui()),
      label2(goods_ui.Ui()),
      label3(goods_ui.Ui()),
      label4(goods_ui.Ui()),
      delete_row(goods_ui.Ui()),
      add_or_save(goods_ui.Ui()),
      clear_cell(goods_ui.Ui()),
      save_matrix(goods_ui.Ui()),
      按钮4(goods_ui.Ui()),
      module_(module),
      categories_(std::move(categories)),
      composer_(module, {}) {}

// Destroying the form in the destructor body means that handlers it may still raise, which capture
// this, find the members alive.
KitWindow::~KitWindow() { form.Destroy(); }

bool KitWindow::Create() {
  // Bound before the form is created, so the tables are closed however the window comes to its
  // end, by the user or by the destructor.
  form.On(rt::Event::kDestroyed, [this] { module_.CloseAllTables(); });
  if (!form.Create(kCaption, kCaption, {.width = 1000, .height = 640})) return false;
  std::string skin;
  rt::ReadFileBytes(NextSkinPicturePath(module_.Context().program_folder), skin);
  host.Attach(form.Handle(), {.skin = skin,
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameIcon | ui::kFrameCloseButton |
                                            ui::kFrameMaximiseButton | kSkinCaptionButton});
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    const rt::BusyCursor busy;
    if (kind == 1) {
      if (host.CaptionButtonCode(key) == kSkinCaptionButton)
        host.SetBackground({.skin = PickWindowSkin(module_.Context().program_folder, kCaption)});
      return;
    }
    // The order of this array fixes the button numbers KitButtonAction switches on: delete_row is
    // 1, add_or_save 2, clear_cell 3 and save_matrix 4. 按钮4 is not among them; it only shows or
    // hides the preview.
    const std::int32_t keys[] = {delete_row.Key(), add_or_save.Key(), clear_cell.Key(), save_matrix.Key()};
    for (int i = 0; i < 4; ++i)
      if (key == keys[i]) KitButtonAction(i + 1);
    if (key == 按钮4.Key()) ShowPreview(!preview_shown_);
  });
  host.OnResized([this] { Layout(); });
  CreateElements();
  BindEvents();
  // The composer was constructed with empty handles, so it can get the real ones only after
  // CreateElements, and it needs them before InitGrids and LoadKitList write to the grids.
  composer_.SetGrids({套餐导航表.Grid(), 套餐编辑表.Grid(), 数量编辑表.Grid(), 预览表.Grid()});
  composer_.InitGrids();
  if (categories_.load_tree) categories_.load_tree(module_, 套餐分类框);
  // A list that can't be read does not stop the window from opening. The box is left out when
  // TakeSaidAtEntry returns true for the result.
  if (const ReadResult listed = composer_.LoadKitList(); !listed && !module_.TakeSaidAtEntry(listed))
    rt::StandardMessageBox(UnreadText(listed, "套件不能列出"), rt::kBoxCritical, {}, form.Handle());
  // The quantity grid never shows: the composer fills it and reads the kit's matrix from it.
  for (rt::GridHandle grid :
       {套餐导航表.Grid(), 套餐编辑表.Grid(), 数量编辑表.Grid(), 预览表.Grid(), 套餐商品表.Grid()})
    rt::GridSetEditable(grid, grid == 套餐编辑表.Grid());
  // A component's code and name come from the goods picked, its items from their lists (the kit
  // keeps their indexes), and its quantity is read as a figure.
  for (int column : {ec::kCode, ec::kName}) MarkColumnFieldless(套餐编辑表, column, kShownOnly);
  for (int column : {ec::kRowItem, ec::kColumnItem})
    MarkColumnFieldless(套餐编辑表, column, "an item chosen from its list; the kit keeps its index");
  MarkColumnFieldless(套餐编辑表, ec::kQuantity, kFigureBox);
  rt::GridSetUniformRowHeight(套餐编辑表.Grid(), kRowHeight);
  InitGoodsPickerGrid(套餐商品表.Grid());
  Layout();
  host.RedrawElement();
  return true;
}

// The positions given here are starting values; Layout moves most of these elements again at the
// end of Create and on each resize, so a changed offset usually has to be changed in both places.
void KitWindow::CreateElements() {
  const rt::HWND window = form.Handle();
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  title.Create(window, "套件合成", 0, 32, w, 32, {.font_name = "黑体", .font_size = 18.0f});
  label1.Create(window, "套件列表", 16, 68, 230, 32);
  label2.Create(window, "查找商品", w - 246, 68, 230, 32);
  label3.Create(window, "套件合成内容", 250, 68, std::max(w - 660, 0), 26);
  label4.Create(window, "特殊套件粗", 250, h - 48, std::max(w - 660, 0), 26);
  delete_row.Create(window, "删除行", w - 410, 68, 80, 28);
  add_or_save.Create(window, "添加", w - 330, 68, 80, 28);
  clear_cell.Create(window, "清除", w - 410, h - 48, 80, 28);
  save_matrix.Create(window, "保存", w - 330, h - 48, 80, 28);
  按钮4.Create(window, "▼", (w - 40) / 2, h - 48, 40, 28);
  套餐导航表.Create(window, "套餐导航表", 16, 88, 230, 400);
  套餐编辑表.Create(window, "套餐编辑表", 250, 100, 400, 300);
  数量编辑表.Create(window, "数量编辑表", 250, 300, 400, 100);
  数量编辑表.SetVisible(false);
  预览表.Create(window, "预览表", 250, 300, 400, kPreviewHeight);
  预览表.SetVisible(false);
  套餐分类框.Create(window, "套餐分类框", w - 246, 92, 230, 200);
  套餐商品表.Create(window, "套餐商品表", w - 246, 294, 230, 200);
  列表框1.Create(window, "列表框1", 0, 0, 100, 120);
  列表框1.SetVisible(false);
}

void KitWindow::BindEvents() {
  套餐导航表.On(rt::GridEvent(rt::kGridDoubleClick), [this](rt::ControlEvent& event) {
    // Row 0 is the header. The cursor is moved first because OpenCurrentKit reads the row from the
    // grid, not from the event.
    if (event.item < 1) return;
    rt::GridMoveCursor(套餐导航表.Grid(), event.item, 0);
    OpenCurrentKit();
  });
  套餐导航表.On(rt::GridEvent(rt::kGridRowChosen), [this](rt::ControlEvent&) { OpenCurrentKit(); });
  套餐导航表.On(rt::GridEvent(rt::kGridWheel),
                [this](rt::ControlEvent& event) { composer_.ScrollKitList(event.value); });
  套餐分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    // Selection changes made by keyboard are ignored, so stepping through the tree with the arrow
    // keys neither expands categories nor loads goods.
    if (event.cause == rt::kCauseKeyboard || event.item < 0) return;
    // A category with sub-categories opens to them; only a leaf lists its goods.
    if (套餐分类框.HasChildren(event.item)) {
      套餐分类框.Expand(event.item);
      return;
    }
    if (categories_.load_goods) categories_.load_goods(module_, 套餐分类框, event.item, 套餐商品表.Grid());
  });
  套餐商品表.On(rt::GridEvent(rt::kGridDoubleClick),
                [this](rt::ControlEvent& event) { Show(composer_.AddKitComponent(event.item)); });
  套餐编辑表.On(rt::GridEvent(rt::kGridDoubleClick), [this](rt::ControlEvent& event) {
    if (event.item >= 1 && event.column >= 0) rt::GridMoveCursor(套餐编辑表.Grid(), event.item, event.column);
    ShowChoiceList();
  });
  套餐编辑表.On(rt::GridEvent(rt::kGridWheel), [this](rt::ControlEvent& event) {
    // The wheel changes the current cell, not the one under the pointer.
    composer_.StepKitQuantity(rt::GridCursorRow(套餐编辑表.Grid()), rt::GridCursorColumn(套餐编辑表.Grid()),
                              event.value);
  });
  套餐编辑表.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& event) {
    if (!event.cancel) Show(composer_.CheckKitDuplicate(event.item, event.column));
  });
  列表框1.On(rt::Event::kChosen, [this](rt::ControlEvent& event) {
    const int k = event.item;
    if (k < 0) return;
    KitMessage message;
    // The choice goes to the edit grid's current cell, so the cursor must still be on the cell the
    // list was opened for. When ApplyChoice returns false the list stays open for another choice;
    // otherwise it is hidden before any message box appears.
    const bool done =
        composer_.ApplyChoice(rt::GridCursorRow(套餐编辑表.Grid()), rt::GridCursorColumn(套餐编辑表.Grid()),
                              k, 列表框1.ItemText(k), message);
    if (!done) return;
    列表框1.SetVisible(false);
    Show(message);
  });
  预览表.On(rt::GridEvent(rt::kGridDoubleClick),
            [this](rt::ControlEvent& event) { composer_.ShowCellComponents(event.item, event.column); });
  预览表.On(rt::GridEvent(rt::kGridCursorMoved), [this](rt::ControlEvent&) {
    // Keeps the hidden quantity grid on the same cell as the preview; both use the same row and
    // column numbers.
    rt::GridMoveCursor(数量编辑表.Grid(), rt::GridCursorRow(预览表.Grid()),
                       rt::GridCursorColumn(预览表.Grid()));
  });
}

void KitWindow::Layout() {
  const int w = form.Width();
  const int h = form.Height();
  title.Width(w);
  label2.Left(w - 246);
  label3.Width(std::max(w - 660, 0));
  label4.Width(std::max(w - 660, 0));
  label4.Top(h - 48);
  delete_row.Left(w - 410);
  add_or_save.Left(w - 330);
  clear_cell.Move(static_cast<float>(w - 410), static_cast<float>(h - 48));
  save_matrix.Move(static_cast<float>(w - 330), static_cast<float>(h - 48));
  按钮4.Move(static_cast<float>((w - 按钮4.Width()) / 2), static_cast<float>(h - 48));
  套餐导航表.Move(16, 88, 230, std::max(h - 88 - 16, 40));
  // A matrix kit's preview stands above label 4; the edit grid is shortened for it.
  const int edit_height = std::max(h - 100 - 52 - (preview_shown_ ? kPreviewHeight + 4 : 0), 40);
  // At height 640 the edit grid is 488 high, or 324 with the preview shown. The preview then runs
  // from 426 to 586, just above label 4 at 592. The lower bounds of 40 keep sizes positive in a
  // very small window.
  套餐编辑表.Move(250, 100, std::max(w - 500, 40), edit_height);
  预览表.Move(250, 100 + edit_height + 2, std::max(w - 500, 40), kPreviewHeight);
  套餐分类框.Move(w - 246, 92, 230, 200);
  套餐商品表.Move(w - 246, 92 + 200 + 2, 230, std::max(h - 294 - 16, 40));
  // Widths are fractions, so they are set again after each move. The goods picker's first two
  // columns get 0 and stay hidden.
  SetWidths(套餐导航表.Grid(), 230, {0.30, 0.45, 0.18});
  SetWidths(套餐编辑表.Grid(), 套餐编辑表.Width(), {0.15, 0.31, 0.21, 0.21, 0.08});
  SetWidths(套餐商品表.Grid(), 230, {0, 0, 0.39, 0.55});
  host.RedrawElement();
}

void KitWindow::ShowPreview(bool shown) {
  // Set before Layout runs, since Layout reads it to decide how much height the edit grid gives
  // up.
  preview_shown_ = shown;
  按钮4.Text(shown ? "▲" : "▼");
  预览表.SetVisible(shown);
  Layout();
}

void KitWindow::OpenCurrentKit() {
  // The composer has to open the kit first: the caption and the preview's visibility are both read
  // from its state afterwards. The caption matters beyond its looks, because KitButtonAction picks
  // the action by it.
  composer_.OpenKit(rt::GridCursorRow(套餐导航表.Grid()));
  add_or_save.Text(composer_.ButtonTwoCaption());
  ShowPreview(composer_.HasOpenKit() && composer_.OpenKitIsMatrix());
}

void KitWindow::ShowChoiceList() {
  const rt::GridHandle grid = 套餐编辑表.Grid();
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  // Only the row-item and column-item cells have a list. A double click while the list is already
  // visible closes it instead of opening it again.
  if (column < ec::kRowItem || 列表框1.Visible() || column > ec::kColumnItem) {
    列表框1.SetVisible(false);
    return;
  }
  const std::vector<std::string> items = composer_.ChoicesFor(row, column);
  // With nothing to offer, ChoicesFor has already filled the cell itself, so no list is opened.
  if (items.empty()) return;
  列表框1.SetItems(items);
  // These are the sums of the edit grid's width fractions in Layout: 0.15 + 0.31 = 0.46 before the
  // row item, and 0.21 more makes 0.67 before the column item. Changing the fractions there means
  // changing these too.
  const double offset = column == ec::kRowItem ? 0.46 : 0.67;
  // The list opens at the lower edge of the cell: for row 3 that is 24 * 4 = 96 pixels below the
  // grid's top, the header counting as row 0.
  列表框1.Move(套餐编辑表.Left() + static_cast<int>(offset * 套餐编辑表.Width()),
               套餐编辑表.Top() + kRowHeight * (row + 1), rt::GridColumnWidth(grid, column), 120);
  列表框1.SetVisible(true);
  列表框1.BringToFront();
  列表框1.SetFocus();
}

void KitWindow::KitButtonAction(int button) {
  switch (button) {
    case 1:
      composer_.DeleteKitRow(rt::GridCursorRow(套餐编辑表.Grid()));
      return;
    case 2:
      // The caption serves as the mode, so these two texts must match what ButtonTwoCaption
      // returns; with any other caption the button does nothing.
      if (add_or_save.Text() == "添加")
        Show(composer_.ComposeKitCell(rt::GridCursorRow(预览表.Grid()), rt::GridCursorColumn(预览表.Grid())));
      else if (add_or_save.Text() == "保存")
        Show(composer_.SaveKitList());
      return;
    case 3:
      composer_.ClearKitCell(rt::GridCursorRow(预览表.Grid()), rt::GridCursorColumn(预览表.Grid()));
      return;
    case 4:
      Show(composer_.SaveKitMatrix());
      return;
  }
}

void KitWindow::Show(const KitMessage& message) {
  // An empty message opens no box, so callers can pass on whatever the composer returns without
  // testing it.
  if (!message.empty()) rt::StandardMessageBox(message.text, message.icon, {}, form.Handle());
}

}  // namespace tarvin
