/*
 * Runs the chart of accounts window: a grid of general accounts, and beside it the three-column
 * and multi-column details of the account under the cursor. Moving the cursor refills both lists
 * and updates the first-level editor if it is open. Each button handler passes the chosen account
 * and the typed or selected name to a module routine, shows its outcome, and changes the controls
 * only when that outcome is done, so the screen follows the tables without a reload. An import
 * replaces the whole chart and is the one action that refills the grid.
 */
#include "accounting/chart/windows/chart_of_accounts_window.h"

#include <utility>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/multi_column_structure.h"
#include "accounting/chart/windows/accounting_settings_import_window.h"
#include "accounting/chart/windows/templates_naming_account.h"
#include "core/entry_fields.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::string_view kDefaultSkin = "skin\\bk\\3.jpg";
constexpr int kGridTop = 80;
constexpr int kMargin = 16;
constexpr int kPanelWidth = 360;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 84;
// The columns of 科目表 and their shares of the grid's width in percent; 属性 is hidden.
constexpr std::pair<std::string_view, int> kColumns[] = {
    {"一级科目名称", 37}, {"快捷方式", 20}, {"资金类型", 17}, {"编号", 17}, {"属性", 0}};
// Index of 属性 in kColumns; the two must change together, as must the plain 0 to 3 used for the
// other columns when the grid is filled and searched.
constexpr int kKindColumn = 4;

// Any value other than the two sides gives an empty cell.
std::string FundTypeText(std::string_view direction) {
  if (direction == "真") return "资产类";
  if (direction == "假") return "负债权益类";
  return {};
}

// Keeps the order on screen, which MoveDetailUp and MoveDetailDown may have changed.
std::vector<std::string> Items(const rt::ListBox& list) {
  std::vector<std::string> items;
  for (int k = 0; k < list.Count(); ++k) items.push_back(list.ItemText(k));
  return items;
}

}  // namespace

ChartOfAccountsWindow::ChartOfAccountsWindow(ui::AccountingUi& accounting_ui, AccountingModule& module)
    : host(accounting_ui.Ui()), title(accounting_ui.Ui()), accounting_ui_(accounting_ui), module_(module) {}

ChartOfAccountsWindow::~ChartOfAccountsWindow() {
  // The editor goes before the window that owns it; the host and the elements must outlive the
  // window's attachment.
  editor_.reset();
  form.Destroy();
}

// Serves both the 一级科目 button and a double click on the grid (`chosen`). A double click with the
// editor already open does nothing here, since AccountRowChosen keeps an open editor on the
// cursor's row; the button loads the row again and shows the editor.
void ChartOfAccountsWindow::OpenFirstLevelEditor(bool chosen) {
  if (!editor_ || !editor_->IsOpen()) {
    editor_ = std::make_unique<FirstLevelEditorWindow>(accounting_ui_, module_, *this);
    if (!editor_->Create()) return;
  } else if (chosen) {
    return;
  }
  const int row = rt::GridCursorRow(科目表.Grid());
  // Row 0 is the header, so with the cursor there the editor opens without a row loaded.
  if (row >= 1 && row < rt::GridRowCount(科目表.Grid())) editor_->ShowRow(row, chosen);
  editor_->form.Show();
}

bool ChartOfAccountsWindow::Create() {
  if (!form.Create(kCaption, kCaption,
                   {.width = kWidth, .height = kHeight, .min_button = true, .max_button = true}))
    return false;
  const std::string& program = module_.Context().program_folder;
  host.Attach(form.Handle(), {.skin = dialogs::ReadWindowSkin(program, kCaption, kDefaultSkin),
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameCloseButton | ui::kFrameMaximiseButton |
                                            ui::kFrameMinimiseButton | dialogs::kSkinCaptionButton});
  host.ConfigureCaptionButton(dialogs::kSkinCaptionButton, 2, 0, std::string(dialogs::kSkinButtonTip));
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnHostClick(key, kind); });
  // Column widths are shares of the grid's width, so Layout has to size the grid first.
  host.OnResized([this] {
    Layout(form.ClientWidth(), form.ClientHeight());
    SetColumnWidths();
  });
  title.Create(form.Handle(), "会计科目设置", kMargin, 39, kWidth - 339, 30,
               {.text_colour = ui::ColorToArgb(0xFFFFFF, 200), .font_name = "黑体", .font_size = 20.0f});
  CreateControls();
  BindEvents();
  // Must run before SetColumnWidths below, which reads the width the grid gets here.
  Layout(form.ClientWidth(), form.ClientHeight());
  const rt::GridHandle grid = 科目表.Grid();
  // One row is the header alone; FillFirstLevelGrid appends the accounts beneath it.
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, static_cast<int>(std::size(kColumns)));
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column)
    rt::GridSetCellText(grid, 0, column, kColumns[column].first);
  SetColumnWidths();
  按钮22.SetEnabled(module_.ImportEnabled());
  FillFirstLevelGrid();
  host.RedrawElement();
  OpenFirstLevelEditor();
  return true;
}

// Most controls are created at 0, 0 because Layout places them. The sizes given here do count:
// except for the grid and the two lists, Layout moves controls without resizing them.
void ChartOfAccountsWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  科目表.Create(window, "科目表", kMargin, kGridTop, 400, 400);
  三栏标签.Create(window, "三栏标签", 0, 0, 160, kRowHeight, "三栏二级科目名称");
  三栏框.Create(window, "三栏框", 0, 0, 160, 200);
  三栏名称标签.Create(window, "三栏名称标签", 0, 0, 160, kRowHeight, "三栏明细科目名称");
  编辑框8.Create(window, "编辑框8", 0, 0, 160, kRowHeight);
  按钮10.Create(window, "按钮10", 0, 0, kButtonWidth, kRowHeight, "添加");
  按钮27.Create(window, "按钮27", 0, 0, kButtonWidth, kRowHeight, "修改");
  按钮11.Create(window, "按钮11", 0, 0, kButtonWidth, kRowHeight, "删除");
  多栏标签.Create(window, "多栏标签", 0, 0, 160, kRowHeight, "多栏二级科目名称");
  多栏列表框.Create(window, "多栏列表框", 0, 0, 160, 200);
  多栏名称标签.Create(window, "多栏名称标签", 0, 0, 160, kRowHeight, "多栏明细科目名称");
  编辑框2.Create(window, "编辑框2", 0, 0, 160, kRowHeight);
  按钮2.Create(window, "按钮2", 0, 0, kButtonWidth, kRowHeight, "添加");
  按钮3.Create(window, "按钮3", 0, 0, kButtonWidth, kRowHeight, "创建");
  超级按钮1.Create(window, "超级按钮1", 0, 0, 52, kRowHeight, "↑上移");
  超级按钮2.Create(window, "超级按钮2", 0, 0, 52, kRowHeight, "↓下移");
  超级按钮3.Create(window, "超级按钮3", 0, 0, 52, kRowHeight, "-删除");
  按钮1.Create(window, "按钮1", 0, 0, kButtonWidth, kRowHeight, "一级科目");
  按钮22.Create(window, "按钮22", 0, 0, kButtonWidth, kRowHeight, "导入");
  查找标签.Create(window, "查找标签", 0, 0, 120, kRowHeight, "名称或快捷方式");
  编辑框37.Create(window, "编辑框37", 0, 0, 120, kRowHeight);
  编辑框38.Create(window, "编辑框38", 0, 0, 90, kRowHeight);
  按钮18.Create(window, "按钮18", 0, 0, 60, kRowHeight, "查找");
  // A three-column detail's name goes into slkm and, renamed, into every table that names the
  // detail (the counterparty data by its 单位名称); a multi-column detail's into dlkm.
  LimitToFields(编辑框8, {{"hsk\\slkm", DetailAccountFields(), "明细科目"},
                          {"hsk\\pz", VoucherLineFields(), "明细科目"},
                          {"hsk\\mxbb", DetailBalanceFields(), "明细科目"},
                          {"hsk\\dwxx", CounterpartyInfoFields(), "单位名称"}});
  LimitToFields(编辑框2, {{"hsk\\dlkm", MultiColumnDetailFields(), "明细科目"}});
  // FindAccount only compares these two texts with grid cells and stores neither, so they are tied
  // to no table field.
  MarkFieldless(编辑框37, kSearchBox);
  MarkFieldless(编辑框38, kSearchBox);
}

void ChartOfAccountsWindow::BindEvents() {
  科目表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { AccountRowChosen(); });
  科目表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { OpenFirstLevelEditor(true); });
  三栏框.On(rt::Event::kChosen, [this](rt::ControlEvent& event) {
    if (event.item >= 0) 编辑框8.SetText(三栏框.ItemText(event.item));
  });
  多栏列表框.On(rt::Event::kChosen, [this](rt::ControlEvent& event) {
    if (event.item >= 0) 编辑框2.SetText(多栏列表框.ItemText(event.item));
  });
  // Entering one search box empties the other, so a search normally has a single criterion.
  编辑框37.On(rt::Event::kGotFocus, [this] { 编辑框38.SetText(""); });
  编辑框38.On(rt::Event::kGotFocus, [this] { 编辑框37.SetText(""); });
  按钮10.On(rt::Event::kClick, [this] { AddThreeColumnDetail(); });
  按钮27.On(rt::Event::kClick, [this] { RenameThreeColumnDetail(); });
  按钮11.On(rt::Event::kClick, [this] { DeleteThreeColumnDetail(); });
  按钮2.On(rt::Event::kClick, [this] { AddMultiColumnDetail(); });
  按钮3.On(rt::Event::kClick, [this] { BuildMultiColumnStructure(); });
  超级按钮1.On(rt::Event::kClick, [this] { MoveDetailUp(); });
  超级按钮2.On(rt::Event::kClick, [this] { MoveDetailDown(); });
  超级按钮3.On(rt::Event::kClick, [this] { DeleteMultiColumnDetail(); });
  按钮1.On(rt::Event::kClick, [this] { OpenFirstLevelEditor(); });
  按钮18.On(rt::Event::kClick, [this] { FindAccount(); });
  按钮22.On(rt::Event::kClick, [this] { OpenSettingsImport(); });
}

// Gives the right-hand panel a fixed width and the grid the rest. For a width of 1000 the panel
// starts at 1000 - 16 - 360 = 624 and the grid is 624 - 32 = 592 wide, which leaves a margin of 16
// on both its sides.
void ChartOfAccountsWindow::Layout(int width, int height) {
  const int panel = width - kMargin - kPanelWidth;
  科目表.Move(kMargin, kGridTop, panel - 2 * kMargin, height - kGridTop - kMargin);
  // The two lists share the height left after six text rows (a caption, a name label and an edit
  // box for each) and 40 for gaps and the bottom edge. A height of 700 gives (700 - 80 - 144 - 40)
  // / 2 = 218 each.
  const int list_height = (height - kGridTop - 6 * kRowHeight - 40) / 2;
  const int lists_x = panel;
  const int buttons_x = panel + 170;
  int y = kGridTop;
  三栏标签.Move(lists_x, y);
  三栏框.Move(lists_x, y + kRowHeight, 160, list_height);
  按钮10.Move(buttons_x, y + kRowHeight);
  按钮27.Move(buttons_x, y + 2 * kRowHeight + 6);
  按钮11.Move(buttons_x, y + 3 * kRowHeight + 12);
  y += kRowHeight + list_height + 4;
  三栏名称标签.Move(lists_x, y);
  编辑框8.Move(lists_x, y + kRowHeight);
  y += 2 * kRowHeight + 12;
  多栏标签.Move(lists_x, y);
  多栏列表框.Move(lists_x, y + kRowHeight, 160, list_height);
  超级按钮1.Move(buttons_x, y + kRowHeight);
  超级按钮2.Move(buttons_x + 56, y + kRowHeight);
  超级按钮3.Move(buttons_x + 112, y + kRowHeight);
  按钮2.Move(buttons_x, y + 2 * kRowHeight + 6);
  按钮3.Move(buttons_x, y + 3 * kRowHeight + 12);
  y += kRowHeight + list_height + 4;
  多栏名称标签.Move(lists_x, y);
  编辑框2.Move(lists_x, y + kRowHeight);
  按钮1.Move(buttons_x, y + kRowHeight);
  按钮22.Move(buttons_x + kButtonWidth + 6, y + kRowHeight);
  // The search row sits above the grid and is measured from the right edge, so it keeps its place
  // over the panel when the window widens.
  y = kGridTop - 34;
  查找标签.Move(width - kMargin - 404, y);
  编辑框37.Move(width - kMargin - 284, y);
  编辑框38.Move(width - kMargin - 160, y);
  按钮18.Move(width - kMargin - 64, y);
}

void ChartOfAccountsWindow::SetColumnWidths() {
  const rt::GridHandle grid = 科目表.Grid();
  const int width = 科目表.Width();
  // The shares add up to 91, so a strip at the right stays free: a width of 600 gives 222, 120,
  // 102, 102 and 0. The zero hides 属性, yet its cells can still be read and written.
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column)
    rt::GridSetColumnWidth(grid, column, width * kColumns[column].second / 100);
}

// Appends only, so a caller must first cut the grid to its header row. If the accounts cannot be
// read, the grid stays as the caller left it.
void ChartOfAccountsWindow::FillFirstLevelGrid() {
  std::vector<ChartAccountRow> accounts;
  if (!ReadGeneralAccounts(module_, accounts)) return;
  const rt::GridHandle grid = 科目表.Grid();
  for (const ChartAccountRow& account : accounts) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, account.name);
    rt::GridSetCellText(grid, row, 1, account.quick);
    rt::GridSetCellText(grid, row, 2, FundTypeText(account.direction));
    rt::GridSetCellText(grid, row, 3, account.number);
    rt::GridSetCellText(grid, row, kKindColumn, std::to_string(account.kind));
  }
}

void ChartOfAccountsWindow::OnHostClick(std::int32_t key, std::int32_t kind) {
  if (kind != 1 || host.CaptionButtonCode(key) != dialogs::kSkinCaptionButton) return;
  host.SetBackground({.skin = dialogs::PickWindowSkin(module_.Context().program_folder, kCaption)});
}

// Empty when the cursor is on the header or outside the rows; the handlers pass that on to the
// module routines unchecked.
std::string ChartOfAccountsWindow::ChosenAccount() const {
  const rt::GridHandle grid = 科目表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1 || row >= rt::GridRowCount(grid)) return {};
  return rt::GridCellText(grid, row, 0);
}

// Both lists are cleared before the row is checked, so details of the previous account never stay
// beside a cursor that is on no account.
void ChartOfAccountsWindow::AccountRowChosen() {
  三栏框.Clear();
  多栏列表框.Clear();
  const rt::GridHandle grid = 科目表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1 || row >= rt::GridRowCount(grid)) return;
  if (editor_ && editor_->IsOpen()) editor_->ShowRow(row, true);
  // Each list shows what its table holds whatever 属性 says: 多栏 details added wait in dlkm with 属性
  // still 1 until 创建, which replaces them by the list, and an unlisted detail of the other kind
  // could neither hold back an addition nor be deleted.
  FillDetailList(三栏框, "slkm.edb");
  FillDetailList(多栏列表框, "dlkm.edb");
}

void ChartOfAccountsWindow::FillDetailList(rt::ListBox& list, std::string_view table) {
  std::vector<std::string> names;
  // SetItems runs only after a successful read; otherwise the list stays empty as AccountRowChosen
  // left it.
  if (ReadDetailNames(module_, table, ChosenAccount(), names)) list.SetItems(names);
}

// A kind of 0 leaves the cell unchanged, so outcomes can be passed here without a test at the
// call. Only the grid is updated, not a table.
void ChartOfAccountsWindow::SetChosenKind(int kind) {
  const rt::GridHandle grid = 科目表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (kind != 0 && row >= 1 && row < rt::GridRowCount(grid))
    rt::GridSetCellText(grid, row, kKindColumn, std::to_string(kind));
}

void ChartOfAccountsWindow::AddThreeColumnDetail() {
  const std::string name = 编辑框8.Text();
  const ChartOutcome outcome =
      tarvin::AddThreeColumnDetail(module_, ChosenAccount(), name, 多栏列表框.Count() > 0);
  ShowOutcome(outcome);
  // After a refusal the typed name stays in the box, ready to be corrected.
  if (!outcome.done) return;
  SetChosenKind(outcome.kind);
  三栏框.AddItem(name);
  编辑框8.SetText("");
  编辑框8.SetFocus();
}

void ChartOfAccountsWindow::RenameThreeColumnDetail() {
  const int item = 三栏框.ListIndex();
  if (item < 0) return;
  const std::string name = 编辑框8.Text();
  // The old name is read before SetItemText overwrites it, because the template search below still
  // needs it.
  const std::string from = 三栏框.ItemText(item);
  const ChartOutcome outcome = tarvin::RenameThreeColumnDetail(module_, ChosenAccount(), from, name);
  ShowOutcome(outcome);
  if (!outcome.done) return;
  三栏框.SetItemText(item, name);
  // Statement formulas name a detail by its name too, and no rename rewrites them.
  if (name != from) {
    const std::string still =
        TemplatesNamingAccountMessage(from, TemplatesNamingAccount(module_, ChosenAccount(), from));
    if (!still.empty()) Show(still, 0);
  }
  编辑框8.SetText("");
  编辑框8.SetFocus();
}

void ChartOfAccountsWindow::DeleteThreeColumnDetail() {
  const int item = 三栏框.ListIndex();
  if (item < 0) return;
  const ChartOutcome outcome =
      tarvin::DeleteThreeColumnDetail(module_, ChosenAccount(), 三栏框.ItemText(item));
  ShowOutcome(outcome);
  if (!outcome.done) return;
  三栏框.RemoveItem(item);
  // The account's kind may change when a detail goes, so 属性 is taken from the outcome.
  SetChosenKind(outcome.kind);
}

void ChartOfAccountsWindow::AddMultiColumnDetail() {
  const std::string name = 编辑框2.Text();
  const ChartOutcome outcome =
      tarvin::AddMultiColumnDetail(module_, ChosenAccount(), name, 三栏框.Count() > 0);
  ShowOutcome(outcome);
  if (!outcome.done) return;
  // Unlike a three-column addition, this leaves 属性 alone; BuildMultiColumnStructure sets it.
  多栏列表框.AddItem(name);
  编辑框2.SetText("");
  编辑框2.SetFocus();
}

void ChartOfAccountsWindow::DeleteMultiColumnDetail() {
  const int item = 多栏列表框.ListIndex();
  if (item < 0) return;
  const ChartOutcome outcome =
      tarvin::DeleteMultiColumnDetail(module_, ChosenAccount(), 多栏列表框.ItemText(item));
  ShowOutcome(outcome);
  if (outcome.done) 多栏列表框.RemoveItem(item);
}

void ChartOfAccountsWindow::BuildMultiColumnStructure() {
  // Passes the list in its order on screen. This is the point where moves made with the up and
  // down buttons reach the module.
  const ChartOutcome outcome = tarvin::BuildMultiColumnStructure(module_, ChosenAccount(), Items(多栏列表框));
  ShowOutcome(outcome);
  if (outcome.done) SetChosenKind(outcome.kind);
}

void ChartOfAccountsWindow::MoveDetailUp() { MoveDetail(-1); }

void ChartOfAccountsWindow::MoveDetailDown() { MoveDetail(1); }

// Swaps the selected text with its neighbour and lets the selection follow, so repeated clicks
// carry the same detail further. With 甲, 乙, 丙 and 丙 selected, a step of -1 gives 甲, 丙, 乙 with
// index 1 selected. No table is written.
void ChartOfAccountsWindow::MoveDetail(int step) {
  const int item = 多栏列表框.ListIndex();
  const int target = item + step;
  // The test on item is needed besides the one on target: with nothing selected, -1 + 1 is 0,
  // which would pass as a valid target.
  if (item < 0 || target < 0 || target >= 多栏列表框.Count()) return;
  const std::string moved = 多栏列表框.ItemText(item);
  多栏列表框.SetItemText(item, 多栏列表框.ItemText(target));
  多栏列表框.SetItemText(target, moved);
  多栏列表框.SetListIndex(target);
}

void ChartOfAccountsWindow::FindAccount() {
  const std::string name = 编辑框37.Text();
  const std::string quick = 编辑框38.Text();
  if (name.empty() && quick.empty()) {
    Show("请填写查找科目的完整名称或快捷方式");
    return;
  }
  // The name wins if both boxes are filled; columns 0 and 1 hold the name and the shortcut.
  const int column = name.empty() ? 1 : 0;
  const std::string& wanted = name.empty() ? quick : name;
  const rt::GridHandle grid = 科目表.Grid();
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    // Only a whole match counts, and the search stops at the first one. Without a match the cursor
    // and the lists stay as they are.
    if (rt::GridCellText(grid, row, column) != wanted) continue;
    rt::GridMoveCursor(grid, row, 0);
    // Called directly, so the lists and an open editor show the found row without depending on the
    // grid's cursor event.
    AccountRowChosen();
    return;
  }
}

void ChartOfAccountsWindow::OpenSettingsImport() {
  // The button's state was set once in Create, so the permission is asked again at the moment of
  // the click.
  if (!module_.ImportEnabled()) return;
  AccountingSettingsImportWindow window(accounting_ui_, module_);
  if (!window.Create(form.Handle())) return;
  window.ShowModal();
  // Closing the window without an import keeps the rows, the lists and the cursor as they were.
  if (!window.Imported()) return;
  // The rows and lists show the chart that was replaced.
  三栏框.Clear();
  多栏列表框.Clear();
  // Cuts the grid back to its header; otherwise the new accounts would be appended below the
  // replaced ones.
  rt::GridSetRowCount(科目表.Grid(), 1);
  FillFirstLevelGrid();
}

void ChartOfAccountsWindow::ShowOutcome(const ChartOutcome& outcome) {
  // An outcome without a message passes silently, whether or not it is done.
  if (!outcome.message.empty()) Show(outcome.message, outcome.icon);
}

void ChartOfAccountsWindow::Show(std::string_view text, int icon) {
  ui::ShowMessageBox(accounting_ui_.Ui(), form.Handle(), text, {.icon = icon});
}

}  // namespace tarvin
