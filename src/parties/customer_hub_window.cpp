/*
 * Shows the customer table in a grid and starts the work on it: adding, changing, deleting,
 * printing, querying and the area's settings. Create wires the handlers, makes the form and loads
 * the grid, then subscribes to customer changes. From then on a write comes back as a change
 * notice that updates the grid, so New, Modify and Delete touch no rows themselves. A query can
 * show its result by giving CustomerGridRefill another table path. Loading, refilling, dragging,
 * printing and closing share widths_, and the interval of 时钟1 keeps two refills from overlapping.
 */
#include "parties/customer_hub_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/rights.h"
#include "core/settings_options.h"
#include "dialogs/print_settings.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "parties/card_windows.h"
#include "parties/column_visibility_window.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_query_window.h"
#include "parties/level_window.h"
#include "parties/other_receivable_window.h"
#include "parties/party_rules.h"
#include "parties/party_tables.h"
#include "parties/points_window.h"
#include "parties/region_window.h"
#include "parties/supplier_window.h"
#include "parties/toolbar_pictures.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// The order is that of the captions Create gives 客户工具条: OnToolbar compares the clicked item with
// these values, 新建 being 0 and 列调整 6. A button moved in one place must move in the other.
enum HubButton { kNew, kModify, kDelete, kPrint, kPrintSettings, kQuery, kColumns };
// Tied in the same way to the captions of 工具条2, from 区域设置 as 0 to 储值卡设置 as 3; OpenSettings reads
// them.
enum SettingsButton { kRegions, kLevels, kPoints, kCards };
// Serves as a flag, not as a time: CustomerGridRefill tests only whether the interval is zero.
constexpr int kRefillBusy = 500;
constexpr int kToolbarHeight = 45;
constexpr int kCommandsWidth = 420;

}  // namespace

void RegisterPartyPrintOptions(SettingsOptionRegistry& registry) {
  // The shared 打印设置 of table printing, as each window of the area opens it: the page its 打印
  // prints on and, where the window passes its widths, the widths its grid opens with.
  const auto declare = [&](std::string_view caller, std::string_view section, bool widths) {
    const std::string name(caller);
    dialogs::DeclarePrintSettingsOptions(registry, name, "zovo.ini", section, name + " 打印",
                                         widths ? name + " 列宽" : std::string());
  };
  // Here the caller's name differs from the section: the options are 公司客户 打印 and 公司客户 列宽 in
  // [公司客户设置]. The windows below use their title for both.
  declare("公司客户", kCustomerHubTitle, true);
  declare(kSupplierWindowTitle, kSupplierWindowTitle, true);
  declare(kOtherReceivableTitle, kOtherReceivableTitle, true);
  declare(kLevelWindowTitle, kLevelWindowTitle, false);
}

CustomerHubWindow::CustomerHubWindow(CustomerModule& module) : module_(module) {}

// The subscription ends first, so no notice reaches a hub that is being taken down. The query goes
// before the form because it refers to this hub and its window is owned by the hub's form.
CustomerHubWindow::~CustomerHubWindow() {
  customer_changes_.Reset();
  query_.reset();
  form.Destroy();
}

// query_ can outlive its window, since closing the window does not reset the pointer; so the form
// is asked as well.
CustomerQueryWindow* CustomerHubWindow::Query() const {
  return query_ && query_->form.Exists() ? query_.get() : nullptr;
}

// An open query is only shown again and keeps what was typed in it. A closed one is replaced by a
// new object, and a failed Create leaves query_ null.
void CustomerHubWindow::OpenQuery() {
  if (Query() != nullptr) return query_->form.Show();
  query_ = std::make_unique<CustomerQueryWindow>(*this);
  if (!query_->Create()) query_.reset();
}

// Two width lists go along because the defaults hide columns: columns 5, 7, 8 and 12, counted from
// 0, are 0 there, while the restore list gives them 65, 59, 67 and 69.
void CustomerHubWindow::OpenColumnSettings() {
  ColumnVisibilityOpen(
      {form.Handle(), Grid(), module_.CustomerSettingsFile(), std::string(kCustomerHubTitle), "设置列宽",
       std::string(kCustomerDefaultWidths), SplitPieces(kCustomerRestoreWidths, ",")},
      widths_.current);
}

// The handlers are set before form.Create because the controls are made in the kCreated handler;
// Load, which uses them, can only run afterwards.
bool CustomerHubWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    客户工具条.Create(form.Handle(), "客户工具条", 0, 0, kWidth, kToolbarHeight);
    AddPictureButtons(客户工具条, {"新建", "修改", "删除", "打印", "打印设置", "查询", "列调整"});
    工具条2.Create(form.Handle(), "工具条2", 0, 24, 352, 24);
    AddPictureButtons(工具条2, {"区域设置", "级别设置", "积分设置", "储值卡设置"});
    编号预留.Create(form.Handle(), "编号预留", 6, 56, 100, 22);
    MarkFieldless(编号预留, kShownOnly);  // the next number, under the grid
    客户高级表.Create(form.Handle(), "客户高级表", 6, 56, 781, 504);
    // Interval 0 says that no refill runs, which lets the first refill, the one in Load, pass its
    // busy test.
    时钟1.Create(form.Handle(), "时钟1", 0);
  });
  form.On(rt::Event::kResized, [this] { Layout(); });
  form.On(rt::Event::kDestroyed, [this] { Closed(); });
  客户工具条.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OnToolbar(event.item); });
  工具条2.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OpenSettings(event.item); });
  客户高级表.On(rt::GridEvent(rt::kGridColumnResized),
                [this](rt::ControlEvent& event) { widths_.Dragged(event.column, event.width); });
  客户高级表.On(rt::GridEvent(rt::kGridDoubleClick), [this] {
    if (rt::GridCursorRow(Grid()) >= 1) Modify();
  });
  if (!form.Create(kCustomerHubTitle, kCustomerHubTitle, {.width = kWidth, .height = kHeight})) return false;
  Load();
  // Subscribed last, when the grid has its columns and rows, so a notice finds a grid it can
  // update.
  customer_changes_ = ChangeSubscription(
      module_.PartyChanged(PartyKind::kCustomers),
      [this](RecordChange change, std::string_view number) { OnCustomerChanged(change, number); });
  return true;
}

// Searches from row 1, since row 0 holds the titles; that is also why 0 can stand for "none".
// Table fields count from 1 and grid columns from 0, hence the − 1.
int CustomerHubWindow::RowOfCustomer(std::string_view number) const {
  const rt::GridHandle grid = Grid();
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    if (rt::GridCellText(grid, row, customer_field::k单位编号 - 1) == number) return row;
  }
  return 0;
}

bool CustomerHubWindow::SelectCustomer(std::string_view number, int column) {
  const int row = RowOfCustomer(number);
  if (row < 1) return false;
  rt::GridMoveCursor(Grid(), row, column);
  return true;
}

// The notice carries only a number, so the record is read again from the table and the grid shows
// what was stored.
void CustomerHubWindow::OnCustomerChanged(RecordChange change, std::string_view number) {
  if (!form.Exists()) return;
  // This refill reads the customer table, so it also replaces a query's list.
  if (change == RecordChange::kMany || number.empty()) return CustomerGridRefill(module_.CustomerTable());
  const int row = RowOfCustomer(number);
  CustomerTexts texts;
  // A customer that cannot be read back is handled like a removed one. If the grid has no row for
  // it either, nothing happens.
  if (change == RecordChange::kRemoved || !ReadStoredCustomer(module_, number, texts)) {
    if (row >= 1) RemoveRow(row);
    return;
  }
  if (row >= 1) return WriteRow(row, texts, 0);
  WriteRow(rt::GridAppendRow(Grid()), texts, 1);
}

void CustomerHubWindow::WriteRow(int row, const CustomerTexts& texts, int mode) {
  const rt::GridHandle grid = Grid();
  for (int column = 0; column < customer_field::kCount; ++column) {
    const std::string& text = texts[static_cast<std::size_t>(column)];
    FitColumnWidth(grid, column, row, text, widths_.current, mode);
    rt::GridSetCellText(grid, row, column, text);
  }
}

void CustomerHubWindow::RemoveRow(int row) {
  const rt::GridHandle grid = Grid();
  // Asked before the delete, because afterwards the same row number can stand for another
  // customer. When the cursor is elsewhere, it is not moved here.
  const bool current = rt::GridCursorRow(grid) == row;
  rt::GridDeleteRow(grid, row);
  if (!current) return;
  // The cursor goes to the customer that moved up, or to the row above when the last one went.
  const int last = rt::GridRowCount(grid) - 1;
  rt::GridMoveCursor(grid, row < last ? row : row - 1, 0);
}

void CustomerHubWindow::Load() {
  form.Show();
  ToggleMaximizeInWorkArea(form.Handle());
  const rt::GridHandle grid = Grid();
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  rt::GridSetRowCount(grid, 1);
  rt::TableFile customers;
  // No message is given here when the table does not open: the refill below reads the same table
  // and reports a failed read.
  if (module_.OpenTable(module_.CustomerTable(), customers)) {
    rt::GridSetColumnCount(grid, customers.FieldCount());
    // Field i names column i − 1, so field 1 heads column 0.
    for (int i = 1; i <= customers.FieldCount(); ++i)
      rt::GridSetCellText(grid, 0, i - 1, customers.FieldName(i));
  }
  customers.Close();
  CustomerGridRefill(module_.CustomerTable());
  // Read after the refill, so the stored widths replace whatever the refill left in
  // widths_.current, and then applied to the filled grid.
  ColumnWidthLists lists = ColumnWidthLoad(module_.CustomerSettingsFile(), kCustomerHubTitle, "设置列宽",
                                           kCustomerDefaultWidths, grid);
  widths_.current = std::move(lists.stored);
  widths_.defaults = std::move(lists.defaults);
  ApplyColumnWidths(grid, widths_.current, widths_.defaults, false);
  Layout();
}

void CustomerHubWindow::CustomerGridRefill(std::string_view table_path) {
  // A call that comes while a refill runs is dropped, not queued.
  if (时钟1.Interval() != 0) return;
  时钟1.SetInterval(kRefillBusy);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  // 列调整's choice outlives a refill (a query's list, a change of many): a column hidden before
  // stays hidden, so a row shows no more than the operator chose.
  std::vector<int> hidden;
  for (int column = 0; column < rt::GridColumnCount(Grid()); ++column)
    if (rt::GridColumnWidth(Grid(), column) == 0) hidden.push_back(column);
  // A failed read is reported but does not end the method: the steps below still run, and the busy
  // flag is cleared.
  if (const ReadResult read =
          TableToGrid(module_, table_path, Grid(), widths_.current, customer_field::k储值密码);
      !read)
    rt::StandardMessageBox(UnreadText(read, "客户不能列出"), rt::kBoxCritical, {}, form.Handle());
  ApplyPrintFields(Grid(), module_.CustomerSettingsFile(), "客户高级表", kCustomerPrintFields);
  // The zero goes into the list as well as the grid, because WriteRow later hands widths_.current
  // to FitColumnWidth. The size is tested since Load refills before it has assigned the list.
  for (const int column : hidden) {
    rt::GridSetColumnWidth(Grid(), column, 0);
    if (static_cast<std::size_t>(column) < widths_.current.size())
      widths_.current[static_cast<std::size_t>(column)] = "0";
  }
  // Has to be reached on every path after the flag was set; a return before it would block all
  // later refills.
  时钟1.SetInterval(0);
}

// With a client area of 1000 × 700 and a toolbar 45 high, the grid stands at 4, 49 and measures
// 992 × 643, which leaves 8 below it. The commands start at 580; in a client area only 300 wide
// they start at 0 and are cut to 300.
void CustomerHubWindow::Layout() {
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  const int toolbar = 客户工具条.Height();
  客户高级表.Move(4, toolbar + 4, width - 8, height - toolbar - 12);
  // The commands stand at the right end, the settings toolbar at the left under them.
  客户工具条.Move(std::max(width - kCommandsWidth, 0), 0, std::min(kCommandsWidth, width), toolbar);
  // Lines up the lower edges of both toolbars: with heights 45 and 24 this one starts at 21.
  工具条2.Move(0, toolbar - 工具条2.Height());
}

void CustomerHubWindow::Closed() {
  module_.Tables().CloseAll();
  widths_.SaveIfChanged(module_.CustomerSettingsFile(), kCustomerHubTitle);
}

void CustomerHubWindow::OnToolbar(int button) {
  switch (button) {
    case kNew:
      return New();
    case kModify:
      return Modify();
    case kDelete:
      // Delete does not test the right itself, so a caller tests it first, as here.
      if (!module_.HasCustomerRight(kLevelRight))
        return Message(MissingRightRefusal(CustomerRightName(kLevelRight)), 0);
      return Delete();
    case kPrint:
      return module_.Print().table_print.TablePrintOpen("公司客户信息表", "", "", "", "", 2, form.Handle(),
                                                        Grid(), 1, module_.CustomerSettingsFile(),
                                                        kCustomerHubTitle);
    case kQuery:
      return OpenQuery();
    case kColumns:
      return OpenColumnSettings();
    case kPrintSettings:
      return module_.Print().print_settings.PrintSettingsOpen(
          module_.CustomerSettingsFile(), kCustomerHubTitle, "公司客户信息表", widths_.defaults,
          widths_.current, {form.Handle(), Grid()}, 0);
    default:
      return;
  }
}

// The mode and the reserved number are set before the editor opens, because the editor fills
// itself from the hub. Without automatic numbering 编号预留 keeps its earlier text.
void CustomerHubWindow::New() {
  edit_mode_ = CustomerEditMode::kAdd;
  if (AutomaticNumbering(module_)) {
    编号预留.SetText(CustomerNextNumber(module_, module_.CustomerTable(), module_.CustomerIndex("dwbh.enx"),
                                        RulesOf(PartyKind::kCustomers).start_number));
  }
  OpenEditor();
}

// Does nothing on the title row: the editor loads the customer of the hub's current row and needs
// a real one.
void CustomerHubWindow::Modify() {
  if (rt::GridCursorRow(Grid()) < 1) return;
  edit_mode_ = CustomerEditMode::kModify;
  OpenEditor();
}

// The editor lives on the stack, which works because ShowModal holds this method until the window
// is closed.
void CustomerHubWindow::OpenEditor() {
  CustomerEditorWindow editor(*this);
  if (editor.Create()) editor.form.ShowModal();
}

void CustomerHubWindow::Delete() {
  const rt::GridHandle grid = Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1) return Message("请选择删除对象", rt::kBoxInformation);
  // The row goes when the hub hears of the delete.
  const CustomerResult result = CustomerDelete(module_, rt::GridCellText(grid, row, 0));
  // An outcome for which MessageOf gives no text ends silently.
  if (result.outcome != CustomerOutcome::kDone) {
    const CustomerMessage message = MessageOf(result, CustomerOperation::kDelete);
    if (!message.text.empty()) Message(message.text, message.icon);
  }
}

void CustomerHubWindow::OpenSettings(int button) {
  // For 区域设置 this chain yields kCardRight, but the test below leaves that button out, so regions
  // open without any right.
  const int right = button == kLevels ? kLevelRight : button == kPoints ? kPointsRight : kCardRight;
  if (button != kRegions && !module_.HasCustomerRight(right))
    return Message(MissingRightRefusal(CustomerRightName(right)), 0);
  switch (button) {
    case kRegions: {
      RegionWindow regions(module_, form.Handle());
      if (regions.Create()) regions.form.ShowModal();
      return;
    }
    case kLevels: {
      LevelWindow levels(module_, form.Handle());
      if (levels.Create()) levels.form.ShowModal();
      return;
    }
    case kPoints: {
      PointsWindow points(module_, form.Handle());
      if (points.Create()) points.form.ShowModal();
      return;
    }
    case kCards: {
      CardWindow cards(module_, form.Handle());
      if (cards.Create()) cards.form.ShowModal();
      return;
    }
    default:
      return;
  }
}

void CustomerHubWindow::Message(std::string_view text, int icon) {
  rt::StandardMessageBox(text, rt::kBoxOk | icon, {}, form.Handle());
}

}  // namespace tarvin
