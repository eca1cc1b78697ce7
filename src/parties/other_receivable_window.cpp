/*
 * Lists the other receivables in a main grid and edits one party at a time in a floating panel.
 * The main grid is filled from a scratch copy of the table, the row under the cursor is copied to
 * the boxes of the record page, and Add and Modify pass the boxes' texts to the record commands.
 * Quick search fills a second grid; a pick there makes the scratch copy anew for that query and
 * refills the main grid from it. Changes announced by the module are followed in the grid, except
 * while writing_ is set.
 */
#include "parties/other_receivable_window.h"

#include <algorithm>

#include "accounting/chart/accounting_tables.h"
#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_window_helpers.h"
#include "parties/party_grid.h"
#include "parties/party_tables.h"
#include "parties/toolbar_pictures.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// The values are button positions in the list that CreateControls gives to AddPictureButtons.
// Position 1 is the empty separator, hence the gap; a change of the order there has to be made
// here too.
enum ReceivableButton {
  kReceivableNew = 0,
  kReceivableQuery = 2,
  kReceivablePrint = 3,
  kReceivablePrintSettings = 4
};
constexpr int kReceivableToolbarHeight = 45;
constexpr int kReceivablePanelWidth = 600;
constexpr int kReceivablePanelHeight = 192;
constexpr int kReceivableBoxHeight = 22;
constexpr PartyKind kReceivableKind = PartyKind::kOtherReceivables;

}  // namespace

// The roster is sorted into a temporary table and the same TableFile is then opened on that copy,
// so the pairs are read in name order. `read` is written only on failure, and the caller has to
// set it to a loaded state first.
std::vector<std::pair<std::string, std::string>> RosterPickList(const CustomerModule& module,
                                                                ReadResult* read) {
  std::vector<std::pair<std::string, std::string>> roster;
  const std::string sorted = rt::JoinPath(module.TemporaryFolder(), "lsrsk.edb");
  const std::string path = rt::JoinPath(module.ProgramArea(area::kPersonnel), "hmc.edb");
  rt::TableFile table;
  if (module.OpenTable(path, table)) {
    const rt::ScopedSecret password = module.TablePassword();
    // The sorted copy is opened only if the sort succeeded; a failure of either step is reported
    // against the copy.
    if (table.SortTo(sorted, "姓名", {}, {}, password.View()) && module.OpenTable(sorted, table)) {
      for (bool more = table.First(); more; more = table.Next())
        roster.emplace_back(table.ReadText("姓名"), table.ReadText("档案编号"));
    } else if (read != nullptr) {
      *read = TableUnread(sorted);
    }
  } else if (read != nullptr && rt::FileExists(path)) {
    *read = TableUnread(path);
  }
  // With no record the pick lists show two blank items, and choosing one of them empties the name
  // and number boxes.
  if (roster.empty()) roster.assign(2, {});
  return roster;
}

OtherReceivableWindow::OtherReceivableWindow(CustomerModule& module) : module_(module) {}

// The window goes while the members still exist, because the kDestroyed handler saves widths_.
OtherReceivableWindow::~OtherReceivableWindow() { form.Destroy(); }

// The handlers come before form.Create, since kCreated builds the controls. Load follows once the
// grids have handles. False means that no window was made; tables that cannot be read are reported
// in a message and the window stays.
bool OtherReceivableWindow::Create() {
  form.On(rt::Event::kCreated, [this] { CreateControls(); });
  form.On(rt::Event::kResized, [this] { Layout(); });
  form.On(rt::Event::kDestroyed,
          [this] { widths_.SaveIfChanged(module_.SupplierSettingsFile(), kOtherReceivableTitle); });
  应收工具条.On(rt::Event::kClick, [this](rt::ControlEvent& event) {
    switch (event.item) {
      case kReceivableNew:
        return NewEntry();
      case kReceivableQuery:
        return ShowPanel(kQueryPage);
      case kReceivablePrint:
        HidePanel();
        return module_.Print().table_print.TablePrintOpen(
            "其他应收款信息表", "", "", "", "", 2, form.Handle(), Grid(), 1, module_.SupplierSettingsFile(),
            kOtherReceivableTitle);
      case kReceivablePrintSettings:
        HidePanel();
        return module_.Print().print_settings.PrintSettingsOpen(
            module_.SupplierSettingsFile(), kOtherReceivableTitle, "其他应收款信息表", widths_.defaults,
            widths_.current, {form.Handle(), Grid()}, 0);
      default:
        return;
    }
  });
  供应工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { RunRecordCommand(*this, event.item); });
  超级按钮1.On(rt::Event::kClick, [this] { HidePanel(); });
  应收高级表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { ShowPanel(kRecordPage); });
  // The panel is made visible without naming a page, so this handler does not switch pages. The
  // header row is no party and is ignored.
  应收高级表.On(rt::GridEvent(rt::kGridCursorMoved), [this] {
    if (rt::GridCursorRow(Grid()) < 1) return;
    应收选择夹.SetVisible(true);
    超级按钮1.SetVisible(true);
    RowToEditor();
  });
  应收高级表.On(rt::GridEvent(rt::kGridColumnResized),
                [this](rt::ControlEvent& event) { widths_.Dragged(event.column, event.width); });
  应收查询编辑框.On(rt::Event::kChanged, [this] { QuickSearch(); });
  应收查询编辑框.On(rt::Event::kEnter, [this] {
    应收查询表.SetFocus();
    rt::GridMoveCursor(应收查询表.Grid(), 1, 0);
  });
  应收查询表.On(rt::GridEvent(rt::kGridRowChosen), [this] { Pick(); });
  应收查询表.On(rt::GridEvent(rt::kGridCursorMoved), [this] {
    if (rt::GridCursorRow(应收查询表.Grid()) >= 0) Pick();
  });
  // Entering the name box while the number is empty starts a new entry, which clears the other
  // boxes too. Once NewEntry has filled in a number, the focus it gives to the name box does not
  // start another.
  名称编辑框11.On(rt::Event::kGotFocus, [this] {
    if (编号编辑框11.Text().empty()) NewEntry();
  });
  // Both lists are filled from roster_ in its own order each time they drop down, so an item's
  // index is also its index in roster_, which RosterPicked relies on. The init captures copy the
  // box pointer and the flag into each lambda, as the loop variables are gone when the events
  // arrive.
  for (auto [box, numbers] : {std::pair{&编号框, true}, std::pair{&姓名框, false}}) {
    box->On(rt::Event::kDropDown, [this, box = box, numbers = numbers] {
      std::vector<std::string> items;
      for (const auto& [name, number] : roster_) items.push_back(numbers ? number : name);
      box->SetItems(items);
    });
    box->On(rt::Event::kChosen, [this, box = box] { RosterPicked(box->ListIndex()); });
  }
  if (!form.Create(kOtherReceivableTitle, kOtherReceivableTitle, {.width = kWidth, .height = kHeight}))
    return false;
  Load();
  // Subscribed only after Load, so that a change finds a grid with its header and rows. The
  // callback holds `this`, so the subscription is kept as a member and ends with the window
  // object.
  receivable_changes_ = ChangeSubscription(
      module_.PartyChanged(kReceivableKind),
      [this](RecordChange change, std::string_view number) { OnReceivableChanged(change, number); });
  return true;
}

// The module keeps the window object after its form has closed, so a change can still arrive when
// there is no grid to update.
void OtherReceivableWindow::OnReceivableChanged(RecordChange change, std::string_view number) {
  if (writing_ || !form.Exists()) return;
  FollowPartyChange(module_, kReceivableKind, Grid(), widths_.current, Boxes(), change, number);
}

// Each box is paired with its grid column. Column 4 has no box, which is why the amount stands at
// 5; BoxTexts has to keep the same order.
std::vector<PartyBox> OtherReceivableWindow::Boxes() {
  return {{&编号编辑框11, 0}, {&名称编辑框11, 1}, {&电话编辑框11, 2}, {&快捷编辑框11, 3}, {&账款编辑框11, 5}};
}

void OtherReceivableWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  应收工具条.Create(window, "应收工具条", 0, 0, kWidth, kReceivableToolbarHeight);
  AddPictureButtons(应收工具条, {"新建", "", "查询", "打印", "打印设置"});
  应收高级表.Create(window, "应收高级表", 8, kReceivableToolbarHeight + 8, kWidth - 16, 500);
  应收选择夹.Create(window, "应收选择夹", 100, 200, kReceivablePanelWidth, kReceivablePanelHeight);
  超级按钮1.Create(window, "超级按钮1", 0, 0, 20, 20, "×");
  应收选择夹.AddTab("单据项目");
  应收选择夹.AddTab("基本情况");
  const rt::HWND record = 应收选择夹.PageHandle(kRecordPage);
  const char* captions[] = {"*单位编号：", "*单位名称：", "快捷方式：", "联系电话：", "挂账金额："};
  rt::EditBox* boxes[] = {&编号编辑框11, &名称编辑框11, &快捷编辑框11, &电话编辑框11, &账款编辑框11};
  const char* names[] = {"编号编辑框11", "名称编辑框11", "快捷编辑框11", "电话编辑框11", "账款编辑框11"};
  for (int i = 0; i < 5; ++i) {
    const int x = 8 + (i % 2) * 280;
    const int y = 8 + (i / 2) * 30;
    labels_[i].Create(record, captions[i], x, y + 3, 84, 18, captions[i]);
    rt::EditOptions options;
    // Only the number and the amount are restricted in what can be typed; the other three boxes
    // take plain text.
    if (i == 0) options.kind = rt::EditKind::kWholeNumber;
    if (i == 4) options.kind = rt::EditKind::kDecimal;
    boxes[i]->Create(record, names[i], x + 86, y, 160, kReceivableBoxHeight, {}, options);
  }
  编号编辑框11.SetToolTip("系统自动填列，不能修改");
  // A name is also the name of the party's detail account.
  const std::vector<rt::FieldDesc>& fields = OtherReceivableFields();
  MarkFieldless(编号编辑框11, kDigitsKey);
  LimitToFields(名称编辑框11,
                {{"gyk\\yssz", fields, "单位名称"}, {"hsk\\slkm", DetailAccountFields(), "明细科目"}});
  LimitToFields(快捷编辑框11, {{"gyk\\yssz", fields, "快捷方式"}});
  LimitToFields(电话编辑框11, {{"gyk\\yssz", fields, "联系电话"}});
  MarkFieldless(账款编辑框11, kFigureBox);
  // The roster lists lie under the two boxes, their buttons showing at the boxes' right ends.
  编号框.Create(record, "编号框", 编号编辑框11.Left(), 编号编辑框11.Top(), 160 + 16, kReceivableBoxHeight);
  姓名框.Create(record, "姓名框", 名称编辑框11.Left(), 名称编辑框11.Top(), 160 + 16, kReceivableBoxHeight);
  编号框.SendToBack();
  姓名框.SendToBack();
  供应工具条1.Create(record, "供应工具条1", 8, 132, 460, 28);
  AddRecordButtons(供应工具条1);
  const rt::HWND query = 应收选择夹.PageHandle(kQueryPage);
  // The loop above used labels 0 to 4 for the record page, so the search caption takes the last of
  // the six.
  labels_[5].Create(query, "快捷查询", 8, 11, 70, 18, "快捷查询：");
  应收查询编辑框.Create(query, "应收查询编辑框", 80, 8, 200, kReceivableBoxHeight);
  MarkFieldless(应收查询编辑框, kSearchBox);
  应收查询表.Create(query, "应收查询表", 8, 36, 570, 120);
}

// The temporary folder comes before the tables that are written for the lists, and the scratch
// copy comes before Refill, which reads it.
void OtherReceivableWindow::Load() {
  form.Show();
  ToggleMaximizeInWorkArea(form.Handle());
  const std::string lsk = module_.TemporaryFolder();
  // RosterPickList writes its sorted copy into this folder and would fail without it.
  if (!rt::FileExists(lsk)) rt::CreateFolder(lsk);
  const rt::GridHandle grid = Grid();
  SetUpPartyGrid(grid);
  SetUpQueryGrid(应收查询表.Grid(), "", "");
  CopyToScratch(module_, module_.OtherReceivableTable(), {});
  rt::TableFile parties;
  if (module_.OpenTable(module_.OtherReceivableTable(), parties)) {
    rt::GridSetColumnCount(grid, parties.FieldCount());
    for (int i = 1; i <= parties.FieldCount(); ++i) rt::GridSetCellText(grid, 0, i - 1, parties.FieldName(i));
    rt::GridSetCellText(grid, 0, 0, "编号");
    rt::GridSetCellText(grid, 0, 1, "单位或个人名");
  }
  parties.Close();
  // Starts as loaded because RosterPickList touches it only when something fails.
  ReadResult roster_read = ReadResult::Loaded();
  roster_ = RosterPickList(module_, &roster_read);
  // Empty pick lists would read as a roster with nobody on it.
  if (!roster_read)
    rt::StandardMessageBox(UnreadText(roster_read, "花名册不能列出"), rt::kBoxCritical, {}, form.Handle());
  // widths_.current is still empty at this point; the stored widths are read next and applied to
  // the filled grid.
  Refill();
  ColumnWidthLists lists = ColumnWidthLoad(module_.SupplierSettingsFile(), kOtherReceivableTitle, "设置列宽",
                                           kOtherReceivableDefaultWidths, grid);
  widths_.current = std::move(lists.stored);
  widths_.defaults = std::move(lists.defaults);
  ApplyColumnWidths(grid, widths_.current, widths_.defaults, false);
  Layout();
}

void OtherReceivableWindow::Refill() {
  // A copy that failed was said and removed: nothing is listed then.
  if (const ReadResult read = TableToGrid(module_, ScratchTableOf(module_), Grid(), widths_.current);
      !read && rt::FileExists(ScratchTableOf(module_)))
    rt::StandardMessageBox(UnreadText(read, "其他应收不能列出"), rt::kBoxCritical, {}, form.Handle());
}

// Runs on each resize and once from Load. The grid takes what the toolbar and margins of 8 leave:
// with a client area of 1000 × 700 and a toolbar 45 high, top is 53 and the grid is 984 × 639. The
// panel is centred and then hidden, so a resize also closes an open panel.
void OtherReceivableWindow::Layout() {
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  const int top = 应收工具条.Height() + 8;
  应收高级表.Move(8, top, width - 16, height - top - 8);
  PartyPanel{应收选择夹, 超级按钮1}.Centre(width, height);
  // The commands stand at the right end.
  应收工具条.Move(std::max(form.Width() - 280, 0), 0, std::min(280, form.Width()), 应收工具条.Height());
  HidePanel();
}

void OtherReceivableWindow::ShowPanel(Page page) { PartyPanel{应收选择夹, 超级按钮1}.Show(page); }

void OtherReceivableWindow::HidePanel() { PartyPanel{应收选择夹, 超级按钮1}.Hide(); }

void OtherReceivableWindow::RowToEditor() {
  const rt::GridHandle grid = Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1) return;
  for (const PartyBox& b : Boxes()) b.box->SetText(rt::GridCellText(grid, row, b.column));
}

void OtherReceivableWindow::ClearBoxes() {
  for (rt::EditBox* box : {&编号编辑框11, &名称编辑框11, &电话编辑框11, &账款编辑框11, &快捷编辑框11})
    box->SetText("");
}

// The boxes are emptied before the new number goes in, and the page is shown before the focus
// moves to a box on it. Without automatic numbering `unread` stays empty, so the number is left
// blank and the name box gets the focus all the same.
void OtherReceivableWindow::NewEntry() {
  ClearBoxes();
  std::string unread;
  if (AutomaticNumbering(module_))
    编号编辑框11.SetText(PartyNextNumber(module_, module_.OtherReceivableTable(),
                                         RulesOf(kReceivableKind).start_number, &unread));
  ShowPanel(kRecordPage);
  // An unreadable table is said once; the focus stays, as the name box would ask again.
  if (unread.empty()) {
    名称编辑框11.SetFocus();
    return;
  }
  rt::StandardMessageBox(NoNumberText(unread), rt::kBoxCritical, {}, form.Handle());
}

// Both boxes are filled from the same pair, whichever list was used, so name and number stay
// together. An index outside the roster, such as -1 for no choice, changes nothing.
void OtherReceivableWindow::RosterPicked(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= roster_.size()) return;
  名称编辑框11.SetText(roster_[static_cast<std::size_t>(index)].first);
  编号编辑框11.SetText(roster_[static_cast<std::size_t>(index)].second);
}

// The texts stand in the order of grid columns 0 to 5; the empty one holds the place of column 4,
// which has no box.
PartyTexts OtherReceivableWindow::BoxTexts() const {
  return {编号编辑框11.Text(), 名称编辑框11.Text(), 电话编辑框11.Text(), 快捷编辑框11.Text(), "",
          账款编辑框11.Text()};
}

// Put together anew for each command, with the current handles. It receives the address of
// writing_, the flag that OnReceivableChanged tests.
PartyRecordCommands OtherReceivableWindow::Records() {
  return {module_, kReceivableKind, Grid(),       widths_.current, form.Handle(), true,
          true,    &writing_,       &账款编辑框11};
}

// A successful add goes straight on to the next new entry; otherwise the boxes keep what was typed
// so that it can be corrected.
void OtherReceivableWindow::Add() {
  if (Records().Add(BoxTexts())) NewEntry();
}

void OtherReceivableWindow::Modify() { Records().Modify(BoxTexts()); }

// The boxes are emptied only if the record was really deleted; after a refusal they still show it.
void OtherReceivableWindow::Delete() {
  if (Records().Delete()) ClearBoxes();
}

// Both steps go to column 0.
void OtherReceivableWindow::Previous() {
  // When there is no row to step to, the boxes stay as they are.
  if (StepPartyRow(Grid(), -1, 0)) RowToEditor();
}

void OtherReceivableWindow::Next() {
  if (StepPartyRow(Grid(), 1, 0)) RowToEditor();
}

// Runs on each change of the search text and searches the full table, not the scratch copy, so an
// earlier pick does not narrow the next search.
void OtherReceivableWindow::QuickSearch() {
  FillQuickSearch(module_, module_.OtherReceivableTable(), 应收查询编辑框.Text(), 应收查询表.Grid(),
                  应收查询表.Width());
}

void OtherReceivableWindow::Pick() {
  CopyToScratch(module_, module_.OtherReceivableTable(), QueriedParty(应收查询表.Grid()));
  Refill();
  // Two rows are the header and one party: a single match is opened in the boxes at once, while
  // several are only listed.
  if (rt::GridRowCount(Grid()) == 2) {
    rt::GridMoveCursor(Grid(), 1, 0);
    RowToEditor();
  }
}

}  // namespace tarvin
