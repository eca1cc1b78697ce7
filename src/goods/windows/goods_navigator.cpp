#include "goods/windows/goods_navigator.h"

#include "core/read_result.h"
#include "core/settings_options.h"
#include "dialogs/grid_print_setup.h"
#include "dialogs/page_setup_text.h"
#include "goods/category_tree.h"
#include "goods/goods_changes.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "goods/navigator_list.h"
#include "goods/windows/category_editor.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/recategorise_window.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form_menu.h"
#include "runtime/controls/pickers.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/random.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace {

constexpr const char* kNavigatorButtonCaptions[] = {"分类筛选", "库存",     "编辑",     "分类",        "删除",
                                                    "调整分类", "打印表格", "打印设置", "打开全部分类"};
constexpr const char* kDefaultWidths = "100,200,0,78,0,38,70,32,32,32,32,32,32,0,0,0,0,0";
constexpr const char* kPrintTitlePrefix = "仓库商品设置表-";
constexpr int kSplitterHeight = 6;

// Columns whose width stays 0 whatever the user drags.
bool WidthKeptZero(int column) {
  return column == kListFlags || column == kListCategoryTitle || column == kListRowItems ||
         column == kListColumnItems || column == kListCategory;
}

}  // namespace

GoodsNavigator::GoodsNavigator(ui::UiInstance& goods_ui, GoodsModule& module)
    : host(goods_ui.Ui()),
      banner(goods_ui.Ui()),
      title(goods_ui.Ui()),
      hint(goods_ui.Ui()),
      module_(module),
      goods_ui_(goods_ui) {
  for (int n = 0; n < 9; ++n) buttons.push_back(std::make_unique<ui::UiButton>(goods_ui.Ui()));
}

GoodsNavigator::~GoodsNavigator() {
  stock_sheet_.reset();
  editor_.reset();
  // The host and the elements must outlive the window's attachment.
  form.Destroy();
}

bool GoodsNavigator::Create() {
  form.On(rt::Event::kDestroyed, [this] { OnGoodsNavigatorClosed(); });
  goods_changed_ =
      ChangeSubscription(module_.GoodsChanged(),
                         [this](RecordChange change, std::string_view key) { OnGoodsChanged(change, key); });
  if (!form.Create(kCaption, kCaption, {.width = kWidth, .height = kHeight})) return false;
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    OnGoodsNavigatorClick(key, kind);
  });
  host.OnResized([this] { LayoutGoodsNavigator(); });
  const std::string skin = ReadWindowSkin(module_.Context().program_folder, kCaption, "skin\\bk\\3.jpg");
  host.Attach(form.Handle(),
              {.skin = skin,
               .theme_colour = 0xFFFFFF,
               .frame_bits = ui::kFrameCloseButton | ui::kFrameMaximiseButton | ui::kCaptionSkin});
  host.ConfigureCaptionButton(ui::kCaptionSkin, 2, 0, "点我可以换肤哟");
  banner.Create(form.Handle(), 0, 32, form.Width(), 62, skin);
  CreateElements();
  ToggleMaximizeInWorkArea(form.Handle());
  LoadTrees();

  const rt::GridHandle grid = 导航表.Grid();
  BuildGoodsNavigatorHeader(grid, module_.VerticalAxisCaption(), module_.HorizontalAxisCaption());
  ColumnWidthLists widths = ColumnWidthLoad(GoodsSettingsFile(), kCaption, "设置列宽", kDefaultWidths, grid);
  current_widths_ = std::move(widths.stored);
  default_widths_ = std::move(widths.defaults);
  ApplyColumnWidths(grid, current_widths_, default_widths_, false);

  ClearCategorySelection();
  导航表.Move(8, 导航表.Top(), form.ClientWidth() - 20, 导航表.Height());
  SetCategoryPanelWidth(0);
  LayoutGoodsNavigator();
  ShowAllGoods();
  if (rt::GridRowCount(grid) > kNavigatorHeaderRows) rt::GridMoveCursor(grid, kNavigatorHeaderRows, 0);
  CreateMenu();
  NavigatorCommand(2);
  // The goods editor opens once the navigator shows (its first timer tick), so that it stands above
  // the navigator and is not among the windows a modal navigator holds disabled.
  编辑器时钟.Create(form.Handle(), "编辑器时钟", 1);
  编辑器时钟.On(rt::Event::kTick, [this] {
    编辑器时钟.SetInterval(0);
    NavigatorCommand(3);
  });
  host.RedrawElement();
  return true;
}

void GoodsNavigator::CreateElements() {
  const rt::HWND window = form.Handle();
  const int width = form.Width();
  title.Create(
      window, kCaption, 0, 30, width, 50,
      {.text_colour = ui::ColorToArgb(0xFFFFFF), .font_name = "黑体", .font_size = 24.0f, .font_style = 1});
  hint.Create(window, "\r\n↓↓按指定分类打开", 8, 100, kPanelWidth, 44);
  const ui::UiButtonOptions dark{.text_colour = ui::ColorToArgb(0x000000, 180)};
  buttons[0]->Create(window, kNavigatorButtonCaptions[0], 8, 62, 80, 32, dark);
  for (int n = 2; n <= 8; ++n)
    buttons[static_cast<std::size_t>(n - 1)]->Create(window, kNavigatorButtonCaptions[n - 1],
                                                     width - 540 + 76 * (n - 1), 72, 88, 26, dark);
  buttons[8]->Create(window, kNavigatorButtonCaptions[8], 8, 112, 0, 32);

  属性分类框.Create(window, "属性分类框", 8, 144, 0, 300);
  属性分类框.On(rt::Event::kSelectionChanged,
                [this](rt::ControlEvent& event) { ShowCategoryGoods(event.cause); });
  // The twin is made apart from the visible tree, so it shares none of its handlers.
  CategoryCodeTree.Create(window, "CategoryCodeTree", 8, 144, 0, 300);
  CategoryCodeTree.SetVisible(false);
  导航表.Create(window, "导航表", 8, 100, form.ClientWidth() - 20, 300);
  rt::GridSetEditable(导航表.Grid(), false);
  导航表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { OnNavigatorDoubleClick(); });
  导航表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { OnNavigatorCellChanged(); });
  导航表.On(rt::GridEvent(rt::kGridColumnResized),
            [this](rt::ControlEvent& event) { OnNavigatorWidthChanged(event.column); });
  录入导航分隔条.Create(window, "录入导航分隔条", 8, 400, form.ClientWidth() - 20, kSplitterHeight);
  录入导航分隔条.On(rt::Event::kMoved,
                    [this](rt::ControlEvent& event) { OnNavigatorSplitterMoved(event.value); });
  分类编号标签.Create(window, "分类编号标签", 152, 632, 120, 16, "");
  分类编号标签.SetVisible(false);
}

void GoodsNavigator::CreateMenu() {
  // Commands of the window without a button; the skinned window shows no menu bar.
  rt::FormMenu& menu = form.Menu();
  menu.Add("", "添加商品", "添加商品");
  menu.Add("", "单表综合", "单表综合");
  menu.On("添加商品", [this] { OpenNavigatorGoodsEditor(); });
  menu.On("单表综合", [this] { OpenNavigatorStockSheet(); });
}

void GoodsNavigator::LoadTrees() {
  rt::TableFile* categories = module_.CurrentTable(module_.TableSet().categories);
  if (categories == nullptr) return;
  const std::string tree_file = rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile);
  // A table without records leaves a tree box as it was: the categories 清空重填 removed go too.
  if (categories->RecordCount() == 0) {
    属性分类框.Clear();
    CategoryCodeTree.Clear();
  }
  LoadCategoryTree(属性分类框, *categories, tree_file);
  LoadCategoryTree(CategoryCodeTree, *categories, tree_file);
  LoadCategoryCodes(CategoryCodeTree, *categories);
}

void GoodsNavigator::LayoutGoodsNavigator() {
  const int width = form.Width();
  const int height = form.Height();
  const int client_width = form.ClientWidth();
  const int client_height = form.ClientHeight();
  banner.Width(width);
  title.Width(width);

  const int tree_top = 属性分类框.Top();
  属性分类框.Move(8, hint.Top() + hint.Height(), 属性分类框.Width(), client_height - tree_top - 48);
  const int tree_right = 属性分类框.Left() + 属性分类框.Width();
  const int list_top = 导航表.Top();
  导航表.Move(tree_right + 4, hint.Top(), client_width - tree_right - 20,
              (client_height - list_top - 16) * 2 / 3 - 22);
  录入导航分隔条.Move(导航表.Left(), 导航表.Top() + 导航表.Height(), 导航表.Width(), kSplitterHeight);

  buttons[0]->Move(8, std::nullopt, static_cast<float>(kPanelWidth), 32);
  for (int n = 2; n <= 4; ++n)
    buttons[static_cast<std::size_t>(n - 1)]->Move(static_cast<float>(192 + 60 * (n - 2)), std::nullopt, 60,
                                                   32);
  for (int n = 5; n <= 8; ++n)
    buttons[static_cast<std::size_t>(n - 1)]->Move(static_cast<float>(width - 666 + 80 * (n - 1)));
  buttons[8]->Move(8, static_cast<float>(height - 48), static_cast<float>(hint.Width()), 32);

  if (editor_ != nullptr && editor_->form.Exists()) {
    editor_->form.Move(form.Left() + client_width - editor_->form.Width(), form.Top() + 100);
  }
  if (StockSheet() != nullptr) {
    DockStockSheet();
  } else {
    KeepSplitterAtBottom();
  }
}

void GoodsNavigator::DockStockSheet() {
  // The list ends at the splitter and the sheet fills the client area below it. The sheet is a
  // child of the window: where the window stands on the screen does not move it in the client area.
  const int splitter_top = 录入导航分隔条.Top();
  导航表.Move(导航表.Left(), 导航表.Top(), 导航表.Width(), splitter_top - 导航表.Top());
  stock_sheet_->Place(录入导航分隔条.Left(), splitter_top + kSplitterHeight, 录入导航分隔条.Width(),
                      form.ClientHeight() - splitter_top - kSplitterHeight - 8);
}

DockedStockSheet* GoodsNavigator::StockSheet() {
  if (stock_sheet_ != nullptr && !stock_sheet_->IsOpen()) stock_sheet_.reset();
  return stock_sheet_.get();
}

void GoodsNavigator::KeepSplitterAtBottom() {
  // No stock sheet is docked: the splitter sits at the bottom of the client area, wherever the
  // window stands on the screen, and the list takes the height.
  const int client_height = form.ClientHeight();
  录入导航分隔条.Move(导航表.Left(), client_height - kSplitterHeight - 8, 导航表.Width(), kSplitterHeight);
  导航表.Move(导航表.Left(), 导航表.Top(), 导航表.Width(), client_height - 导航表.Top() - 8);
}

void GoodsNavigator::SetCategoryPanelWidth(int width) {
  // Elements of no width still draw their text; the hidden panel shows none of it.
  hint.Visible(width > 0 ? 1 : 0);
  buttons[8]->Visible(width > 0 ? 1 : 0);
  hint.Width(width);
  属性分类框.Move(属性分类框.Left(), 属性分类框.Top(), width, 属性分类框.Height());
  buttons[8]->Width(width);
  host.RedrawElement();
}

void GoodsNavigator::OnGoodsNavigatorClick(std::int32_t key, std::int32_t kind) {
  if (kind == 2) {
    for (std::size_t n = 0; n < buttons.size(); ++n) {
      if (buttons[n]->Key() == key) {
        NavigatorCommand(static_cast<int>(n) + 1);
        return;
      }
    }
  } else if (kind == 1 && host.CaptionButtonCode(key) == ui::kCaptionSkin) {
    ChangeSkin();
  }
}

void GoodsNavigator::ChangeSkin() {
  const std::string skin = PickWindowSkin(module_.Context().program_folder, kCaption);
  host.SetBackground({.skin = skin});
  banner.SetImage(skin);
}

void GoodsNavigator::NavigatorCommand(int n) {
  const rt::GridHandle grid = 导航表.Grid();
  switch (n) {
    case 1: {
      const bool shown = buttons[0]->Text() == "隐藏分类";
      buttons[0]->Text(shown ? "筛选分类" : "隐藏分类");
      SetCategoryPanelWidth(shown ? 0 : kPanelWidth);
      const int tree_right = 属性分类框.Left() + 属性分类框.Width();
      if (shown) {
        导航表.Move(8, 导航表.Top(), form.ClientWidth() - 20, 导航表.Height());
        ClearCategorySelection();
        ShowAllGoods();
      } else {
        导航表.Move(tree_right + 4, 导航表.Top(), form.ClientWidth() - tree_right - 20, 导航表.Height());
      }
      录入导航分隔条.Move(导航表.Left(), 录入导航分隔条.Top(), 导航表.Width(), kSplitterHeight);
      if (StockSheet() != nullptr) DockStockSheet();
      break;
    }
    case 2: {
      // No goods row (an empty list) has no stock to show; a goods no longer sold has none to edit.
      const int row = CurrentRow();
      if (row != 0 && !rt::GridCellTicked(grid, row, kListStopped)) OpenNavigatorStockSheet();
      break;
    }
    case 3:
      OpenNavigatorGoodsEditor();
      break;
    case 4:
      OpenCategoryEditor();
      break;
    case 5:
      if (CurrentRow() == 0) {
        rt::StandardMessageBox("请选择删除对象", rt::kBoxOk, {}, form.Handle());
      } else {
        DeleteNavigatorGoods();
      }
      break;
    case 6:
      OpenRecategorisation();
      break;
    case 7:
      dialogs::ApplyGridPrintSetup({form.Handle(), grid}, print_title_, GoodsSettingsFile(), PrintSection());
      break;
    case 8:
      NavigatorPrintSetup();
      break;
    case 9:
      ShowAllGoods();
      break;
    default:
      break;
  }
}

void GoodsNavigator::OpenCategoryEditor() {
  CategoryEditor editor(goods_ui_, module_, &属性分类框);
  if (!editor.Create(form.Handle())) return;
  editor.ShowModal();
  if (!editor.ReloadNavigatorTree()) return;
  rt::GridSetRowCount(导航表.Grid(), kNavigatorHeaderRows);
  LoadTrees();
}

void GoodsNavigator::OpenRecategorisation() {
  RecategoriseWindow window(goods_ui_, module_, [this] {
    ClearCategorySelection();
    rt::GridSetRowCount(导航表.Grid(), kNavigatorHeaderRows);
  });
  if (window.Create(form.Handle())) window.ShowModal();
}

void RegisterGoodsNavigatorPrintOptions(SettingsOptionRegistry& registry) {
  // The navigator's 打印 prints its list with the title and margins its 打印设置 saved. The window
  // opens empty and saves both keys: each is swept from both saved as it opens.
  const auto option = [&](std::string_view key, const char* box, const char* value, const char* other) {
    registry.Declare({"商品录入导航 打印设置", "zovo.ini", GoodsNavigator::PrintSection(), std::string(key),
                      box, "保存", value, "商品录入导航 打印", std::string(other) + "="});
  };
  option(dialogs::kGridPrintTitleKey, "修改标题", "本店商品一览", "上");
  option(dialogs::kPageSetupKey, "上", "40", "修改标题");
}

std::string GoodsNavigator::GoodsSettingsFile() const {
  return rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
}

std::string GoodsNavigator::PrintSection() { return std::string(kCaption) + "a"; }

void GoodsNavigator::NavigatorPrintSetup() {
  const std::vector<std::string> before = current_widths_;
  module_.Print().title_print_settings.TitlePrintSettingsOpen(GoodsSettingsFile(), PrintSection(),
                                                              print_title_, default_widths_, current_widths_,
                                                              {form.Handle(), 导航表.Grid()});
  // The window stores its widths in the print section, which the list never reads: widths it
  // scaled or restored are kept the way a dragged column is, at closing.
  if (current_widths_ != before) widths_changed_ = true;
}

void GoodsNavigator::ShowAllGoods() {
  if (tarvin::ShowAllGoods(module_, 导航表.Grid())) SetPrintTitle();
}

void GoodsNavigator::ClearCategorySelection() {
  // The caller shows all goods itself; the selection change must not load the list first.
  clearing_selection_ = true;
  属性分类框.SetSelection(-1);
  CategoryCodeTree.SetSelection(-1);
  clearing_selection_ = false;
  current_category_path_.clear();
  分类编号标签.SetCaption("");
}

void GoodsNavigator::ShowCategoryGoods(int cause) {
  if (cause == rt::kCauseKeyboard || clearing_selection_) return;
  const int item = 属性分类框.Selection();
  CategoryCodeTree.SetSelection(item);
  const rt::BusyCursor busy;
  current_category_path_ = CategoryPathOf(属性分类框, item);
  分类编号标签.SetCaption(CategoryCodePathOf(CategoryCodeTree, item));
  if (ShowGoodsOfCategory(module_, 导航表.Grid(), current_category_path_)) SetPrintTitle();
}

void GoodsNavigator::SetPrintTitle() {
  const int item = 属性分类框.Selection();
  print_title_ = std::string(kPrintTitlePrefix) + (item >= 0 ? 属性分类框.Title(item) : std::string());
}

int GoodsNavigator::CurrentRow() const {
  const rt::GridHandle grid = 导航表.Grid();
  const int row = rt::GridCursorRow(grid);
  return row >= kNavigatorHeaderRows && row < rt::GridRowCount(grid) ? row : 0;
}

void GoodsNavigator::SetCurrentRow(int row) { MoveCursor(row, false); }

void GoodsNavigator::MoveToRow(int row) { MoveCursor(row, true); }

void GoodsNavigator::MoveCursor(int row, bool editor_follows) {
  rt::GridMoveCursor(导航表.Grid(), row <= 0 ? -1 : row, row <= 0 ? -1 : 0);
  FollowCurrentRow(editor_follows);
}

void GoodsNavigator::FollowCurrentRow(bool editor) {
  const int row = CurrentRow();
  const bool goods_row = row != 0 && !rt::GridCellText(导航表.Grid(), row, kListCode).empty();
  DockedStockSheet* sheet = StockSheet();
  if (sheet != nullptr && !sheet->Busy() && goods_row) sheet->RefreshStockMatrix();
  if (!editor || editor_ == nullptr || !editor_->form.Exists()) return;
  if (row == 0) {
    editor_->ClearGoodsEditor();
  } else {
    editor_->LoadGoodsItem();
  }
}

void GoodsNavigator::OnGoodsChanged(RecordChange change, std::string_view key) {
  const rt::GridHandle grid = 导航表.Grid();
  if (change == RecordChange::kWritten) {
    rt::TableFile* view = module_.CurrentTable(module_.TableSet().view);
    if (view == nullptr) return;
    // Mostly the current row's item was written: its view record is read, not searched for.
    const int current = CurrentRow();
    if (current != 0 && view->Goto(ViewRecordOfRow(current)) && view->ReadText("商品编号") == key) {
      WriteNavigatorRow(grid, current, NavigatorRowOf(*view));
      return;
    }
    const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(key));
    for (bool found = view->First() && view->Find(of_code); found;
         found = view->Next() && view->Find(of_code)) {
      const int row = RowOfViewRecord(view->RecordNumber());
      if (row < rt::GridRowCount(grid)) WriteNavigatorRow(grid, row, NavigatorRowOf(*view));
    }
    return;
  }
  const int current = CurrentRow();
  if (change == RecordChange::kMany) {
    // The list again, with the item that was current kept current where it still is.
    const std::string code = current != 0 ? rt::GridCellText(grid, current, kListCode) : std::string();
    if (!ShowGoodsOfCategory(module_, grid, current_category_path_)) return;
    int row = 0;
    for (int r = kNavigatorHeaderRows; r < rt::GridRowCount(grid) && row == 0 && !code.empty(); ++r)
      if (rt::GridCellText(grid, r, kListCode) == code) row = r;
    if (row == 0 && rt::GridRowCount(grid) > kNavigatorHeaderRows) row = kNavigatorHeaderRows;
    MoveToRow(row);
    return;
  }
  // Removed: the item's view records went, so its rows go and the rows below move up.
  int kept = current;
  bool removed = false;
  for (int r = rt::GridRowCount(grid) - 1; r >= kNavigatorHeaderRows; --r) {
    if (rt::GridCellText(grid, r, kListCode) != key) continue;
    rt::GridDeleteRow(grid, r);
    removed = true;
    if (r < kept) --kept;
  }
  if (!removed) return;
  const int last = rt::GridRowCount(grid) - 1;
  MoveToRow(last < kNavigatorHeaderRows ? -1 : std::min(std::max(kept, kNavigatorHeaderRows), last));
}

void GoodsNavigator::OpenNavigatorGoodsEditor() {
  const rt::GridHandle grid = 导航表.Grid();
  if (rt::GridRowCount(grid) > kNavigatorHeaderRows && CurrentRow() == 0)
    rt::GridMoveCursor(grid, kNavigatorHeaderRows, 0);
  if (editor_ != nullptr && editor_->form.Exists()) {
    editor_->LoadGoodsItem();
    editor_->form.Show();
    return;
  }
  editor_.reset();
  editor_ = std::make_unique<GoodsEditor>(*this);
  if (!editor_->Create()) {
    editor_.reset();
    return;
  }
  editor_->form.Move(form.Left() + form.ClientWidth() - editor_->form.Width(), form.Top() + 100);
  editor_->form.Show();
}

void GoodsNavigator::OpenNavigatorStockSheet() {
  if (StockSheet() != nullptr) {
    stock_sheet_->RefreshStockMatrix();
    return;
  }
  stock_sheet_ = module_.OpenDockedStockSheet(
      {.list = 导航表.Grid(),
       .host = form.Handle(),
       .left = 录入导航分隔条.Left(),
       .top = 录入导航分隔条.Top() + kSplitterHeight,
       .width = 录入导航分隔条.Width(),
       .height = form.ClientHeight() - 录入导航分隔条.Top() - kSplitterHeight - 8,
       .move_row = [this](int row) { MoveToRow(row); },
       .closed =
           [this] {
             if (!closing_) KeepSplitterAtBottom();
           }});
  // The list gives up its lower third to the sheet.
  if (stock_sheet_ != nullptr) LayoutGoodsNavigator();
}

void GoodsNavigator::OnNavigatorCellChanged() {
  DockedStockSheet* sheet = StockSheet();
  if (sheet == nullptr || sheet->Busy()) return;
  sheet->RefreshStockMatrix();
  if (editor_ != nullptr && editor_->form.Exists()) editor_->LoadGoodsItem();
  导航表.SetFocus();
}

void GoodsNavigator::DeleteNavigatorGoods() {
  const rt::GridHandle grid = 导航表.Grid();
  const std::string code = rt::GridCellText(grid, CurrentRow(), kListCode);
  if (rt::StandardMessageBox("即将删除编号为" + code + "的商品，继续按确认",
                             rt::kBoxOkCancel | rt::kBoxExclamation, "提示",
                             form.Handle()) != rt::kAnswerOk) {
    return;
  }
  // The rows of the code go on the module's notice (OnGoodsChanged), the views following.
  const GoodsWriteResult result = DeleteGoodsItem(module_, code);
  // A kit, its stock or a pending document holds the item: the box names it.
  if (result.outcome == GoodsWriteOutcome::kHeldByKit || result.outcome == GoodsWriteOutcome::kHeld) {
    rt::StandardMessageBox(result.refusal, rt::kBoxOk | rt::kBoxCritical, {}, form.Handle());
    return;
  }
  if (result.outcome != GoodsWriteOutcome::kFailed) return;
  // Nothing was deleted: the operator who confirmed is told so, with the table's reason.
  rt::StandardMessageBox(FailureText(result.table_error, "删除失败"), rt::kBoxOk | rt::kBoxCritical, {},
                         form.Handle());
  ShowCategoryGoods(1);
}

void GoodsNavigator::OnNavigatorDoubleClick() {
  if (rt::GridCursorRow(导航表.Grid()) <= 0) return;
  if (editor_ != nullptr && editor_->form.Exists()) {
    editor_->LoadGoodsItem();
  } else {
    OpenNavigatorGoodsEditor();
  }
}

void GoodsNavigator::OnNavigatorWidthChanged(int column) {
  if (column < 0) return;
  const rt::GridHandle grid = 导航表.Grid();
  if (WidthKeptZero(column)) {
    rt::GridSetColumnWidth(grid, column, 0);
    return;
  }
  if (static_cast<std::size_t>(column) >= current_widths_.size()) current_widths_.resize(column + 1u);
  current_widths_[static_cast<std::size_t>(column)] = std::to_string(rt::GridColumnWidth(grid, column));
  widths_changed_ = true;
}

void GoodsNavigator::OnNavigatorSplitterMoved(int y) {
  if (StockSheet() != nullptr) {
    录入导航分隔条.Move(录入导航分隔条.Left(), y);
    DockStockSheet();
    return;
  }
  // Without a docked stock sheet the splitter goes back to the bottom at once.
  KeepSplitterAtBottom();
}

void GoodsNavigator::OnGoodsNavigatorClosed() {
  // The sheet writes its column widths as it goes.
  closing_ = true;
  stock_sheet_.reset();
  if (editor_ != nullptr) editor_->form.Destroy();
  module_.CloseAllTables();
  if (widths_changed_) {
    rt::WriteIniItem(GoodsSettingsFile(), kCaption, "设置列宽", JoinTextArray(current_widths_, ","));
  }
}

}  // namespace tarvin
