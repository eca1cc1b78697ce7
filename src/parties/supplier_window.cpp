/*
 * Shows the suppliers in a grid, filtered by a category tree or a quick search, with a floating
 * panel for editing one record. Each selection is first copied from the supplier table to a
 * scratch table, and the grid is filled from that copy. Moving the grid's cursor fills the edit
 * boxes; adding, modifying and deleting go through a shared record command object that gets the
 * boxes' texts in field order. The current category path links the trees with the records, and a
 * timer's interval serves as the busy flag during a refill.
 */
#include "parties/supplier_window.h"

#include "accounting/chart/accounting_tables.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/category_path.h"
#include "goods/category_tree.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "parties/party_tables.h"
#include "parties/supplier_category_window.h"
#include "parties/toolbar_pictures.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// The values are positions in the list given to AddPictureButtons; position 1 is the empty entry
// there, hence the gap.
enum SupplierButton {
  kSupplierNew = 0,
  kSupplierPrint = 2,
  kSupplierPrintSettings = 3,
  kSupplierQuery = 4,
  kSupplierCategories = 5
};
// A timer interval other than 0 means a refill is running; the value is set at its start and
// cleared at its end.
constexpr int kSupplierRefillBusy = 500;
constexpr int kSupplierToolbarHeight = 45;
constexpr int kTreeWidth = 180;
constexpr int kPanelWidth = 712;
constexpr int kPanelHeight = 192;
// The boxes of the record page and the grid columns they show.
constexpr int kBoxColumns[] = {0, 1, 2, 3, 4, 6, 7};
// 分类, the ninth field: hidden, but its cell holds the stored category.
constexpr int kCategoryColumn = 8;

}  // namespace

SupplierWindow::SupplierWindow(CustomerModule& module) : module_(module) {}

// Destroys the form while the members its handlers use still exist: the destroyed handler saves
// the column widths from widths_.
SupplierWindow::~SupplierWindow() { form.Destroy(); }

bool SupplierWindow::Create() {
  form.On(rt::Event::kCreated, [this] { CreateControls(); });
  form.On(rt::Event::kResized, [this] { Layout(); });
  // Closing is refused while a refill is running, since RefreshGrid is still using the form and
  // the grid.
  form.On(rt::Event::kMayClose, [this](rt::ControlEvent& event) { event.cancel = 时钟1.Interval() != 0; });
  form.On(rt::Event::kDestroyed, [this] { Closed(); });
  供应工具条.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OnToolbar(event.item); });
  供应工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { RunRecordCommand(*this, event.item); });
  超级按钮1.On(rt::Event::kClick, [this] { HidePanel(); });
  // A selection made with the keyboard does not filter, so stepping through the tree does not
  // refill the grid at every item.
  供应分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    if (event.cause != rt::kCauseKeyboard) FilterByCategory(event.item);
  });
  // This tree does not filter the list: a pick sets the category for the next add or modify, and
  // the flag tells Modify that the pick was made for the row now shown.
  显示分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    if (event.cause == rt::kCauseKeyboard) return;
    current_category_ = CategoryPathOf(显示分类框, event.item);
    category_picked_ = true;
  });
  供应高级表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { ShowRow(); });
  供应高级表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { ShowPanel(kRecordPage); });
  供应高级表.On(rt::GridEvent(rt::kGridColumnResized),
                [this](rt::ControlEvent& event) { widths_.Dragged(event.column, event.width); });
  供应查询编辑框.On(rt::Event::kChanged, [this] { QuickQuery(); });
  // Enter goes to row 1, the first result below the headings; the cursor move then opens that
  // supplier through OpenQueried.
  供应查询编辑框.On(rt::Event::kEnter, [this] {
    供应查询表.SetFocus();
    rt::GridMoveCursor(供应查询表.Grid(), 1, 0);
  });
  供应查询表.On(rt::GridEvent(rt::kGridRowChosen), [this] { OpenQueried(); });
  供应查询表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { OpenQueried(); });
  // An empty number box means no record is shown, so entering the name box starts a new one.
  名称编辑框11.On(rt::Event::kGotFocus, [this] {
    if (编号编辑框11.Text().empty()) NewEntry();
  });
  if (!form.Create(kSupplierWindowTitle, kSupplierWindowTitle, {.width = kWidth, .height = kHeight}))
    return false;
  Load();
  // Subscribed last, when the controls and the column widths that OnSupplierChanged uses are
  // ready.
  supplier_changes_ = ChangeSubscription(
      module_.PartyChanged(PartyKind::kSuppliers),
      [this](RecordChange change, std::string_view number) { OnSupplierChanged(change, number); });
  return true;
}

// Pairs each box with its grid column. Column 5 has no box, so the sixth box, 账款编辑框11, takes
// column 6 and the seventh takes column 7. BoxTexts must keep to the same positions.
std::vector<PartyBox> SupplierWindow::Boxes() {
  rt::EditBox* boxes[] = {&编号编辑框11, &名称编辑框11, &快捷编辑框11, &人编辑框11,
                          &电话编辑框11, &账款编辑框11, &地址编辑框11};
  std::vector<PartyBox> list;
  for (int i = 0; i < 7; ++i) list.push_back({boxes[i], kBoxColumns[i]});
  return list;
}

void SupplierWindow::OnSupplierChanged(RecordChange change, std::string_view number) {
  // Records() is handed the address of writing_; while that flag is set, changes reported here are
  // not followed.
  if (writing_ || !form.Exists()) return;
  FollowPartyChange(module_, PartyKind::kSuppliers, Grid(), widths_.current, Boxes(), change, number);
}

void SupplierWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  供应工具条.Create(window, "供应工具条", 0, 0, kWidth, kSupplierToolbarHeight);
  AddPictureButtons(供应工具条, {"新建", "", "打印", "打印设置", "查询", "分类"});
  供应分类框.Create(window, "供应分类框", 0, kSupplierToolbarHeight + 8, kTreeWidth, 500);
  供应高级表.Create(window, "供应高级表", kTreeWidth + 8, kSupplierToolbarHeight + 8, 600, 500);
  供应选择夹.Create(window, "供应选择夹", 44, 200, kPanelWidth, kPanelHeight);
  超级按钮1.Create(window, "超级按钮1", 0, 0, 20, 20, "×");
  时钟1.Create(window, "时钟1", 0);

  供应选择夹.AddTab("单据项目");
  供应选择夹.AddTab("基本情况");
  const rt::HWND record = 供应选择夹.PageHandle(kRecordPage);
  const char* captions[] = {"*单位编号：", "*单位名称：", "快捷方式：", "联系人：",
                            "联系电话：",  "挂账金额：",  "单位地址："};
  rt::EditBox* boxes[] = {&编号编辑框11, &名称编辑框11, &快捷编辑框11, &人编辑框11,
                          &电话编辑框11, &账款编辑框11, &地址编辑框11};
  const char* names[] = {"编号编辑框11", "名称编辑框11", "快捷编辑框11", "人编辑框11",
                         "电话编辑框11", "账款编辑框11", "地址编辑框11"};
  // Boxes stand in two columns, filled row by row: i = 3 gives x = 8 + 236 = 244 and y = 8 + 30 =
  // 38. The index also picks the number box (0) and the amount box (5), so the three arrays must
  // keep one order.
  for (int i = 0; i < 7; ++i) {
    const int x = 8 + (i % 2) * 236;
    const int y = 8 + (i / 2) * 30;
    labels_[i].Create(record, names[i], x, y + 3, 80, 18, captions[i]);
    rt::EditOptions options;
    if (i == 0) options.kind = rt::EditKind::kWholeNumber;
    if (i == 5) options.kind = rt::EditKind::kDecimal;
    boxes[i]->Create(record, names[i], x + 80, y, 148, 22, {}, options);
  }
  编号编辑框11.SetToolTip("系统自动填列，不能修改");
  // A name is also the name of the party's detail account.
  const std::vector<rt::FieldDesc>& fields = SupplierFields();
  MarkFieldless(编号编辑框11, kDigitsKey);
  LimitToFields(名称编辑框11,
                {{"gyk\\gysz", fields, "单位名称"}, {"hsk\\slkm", DetailAccountFields(), "明细科目"}});
  LimitToFields(快捷编辑框11, {{"gyk\\gysz", fields, "快捷方式"}});
  LimitToFields(人编辑框11, {{"gyk\\gysz", fields, "联系人"}});
  LimitToFields(电话编辑框11, {{"gyk\\gysz", fields, "联系电话"}});
  MarkFieldless(账款编辑框11, kFigureBox);
  LimitToFields(地址编辑框11, {{"gyk\\gysz", fields, "单位地址"}});
  // Labels 0 to 6 belong to the boxes above, so the two remaining labels take 7 and 8.
  labels_[7].Create(record, "修改分类", 480, 8, 80, 18, "修改分类");
  显示分类框.Create(record, "显示分类框", 480, 28, 200, 100);
  供应工具条1.Create(record, "供应工具条1", 8, 132, 460, 28);
  AddRecordButtons(供应工具条1);
  const rt::HWND query = 供应选择夹.PageHandle(kQueryPage);
  labels_[8].Create(query, "快捷查询", 8, 11, 70, 18, "快捷查询：");
  供应查询编辑框.Create(query, "供应查询编辑框", 80, 8, 200, 22);
  MarkFieldless(供应查询编辑框, kSearchBox);
  供应查询表.Create(query, "供应查询表", 8, 36, 680, 120);
}

// Puts the column headings in the grid but no suppliers; rows come with the first selection that
// reaches RefreshGrid. The column count is set before the stored widths are loaded and applied,
// and Layout comes last, when the window has its maximised size.
void SupplierWindow::Load() {
  form.Show();
  ToggleMaximizeInWorkArea(form.Handle());
  const std::string lsk = module_.TemporaryFolder();
  // The temporary folder must exist before CopyToScratch runs below.
  if (!rt::FileExists(lsk)) rt::CreateFolder(lsk);
  const rt::GridHandle grid = Grid();
  SetUpPartyGrid(grid);
  SetUpQueryGrid(供应查询表.Grid(), "编号", "单位名称");
  ReloadCategoryTrees();
  CopyToScratch(module_, module_.SupplierTable(), {});
  rt::TableFile suppliers;
  if (module_.OpenTable(module_.SupplierTable(), suppliers)) {
    rt::GridSetColumnCount(grid, suppliers.FieldCount());
    // Fields count from 1 and grid columns from 0: the ninth field, 分类, lands in column 8, which
    // is kCategoryColumn.
    for (int i = 1; i <= suppliers.FieldCount(); ++i)
      rt::GridSetCellText(grid, 0, i - 1, suppliers.FieldName(i));
  }
  suppliers.Close();
  ColumnWidthLists lists = ColumnWidthLoad(module_.SupplierSettingsFile(), kSupplierWindowTitle, "设置列宽",
                                           kSupplierDefaultWidths, grid);
  widths_.current = std::move(lists.stored);
  widths_.defaults = std::move(lists.defaults);
  ApplyColumnWidths(grid, widths_.current, widths_.defaults, false);
  Layout();
}

// Loads both trees from the same table, as FilterByCategory uses an item index of one tree to
// select in the other. A table that cannot be opened leaves the tree as it was, and an empty one
// clears it first.
void SupplierWindow::ReloadCategoryTrees() {
  for (rt::TreeBox* tree : {&供应分类框, &显示分类框}) {
    rt::TableFile categories;
    if (!module_.OpenTable(module_.SupplierCategoryTable(), categories)) continue;
    if (categories.RecordCount() == 0) tree->Clear();
    LoadCategoryTree(*tree, categories, rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile));
  }
}

// Without this the next add would file its supplier under a path that no longer exists in the
// tree.
void SupplierWindow::FollowCategoryMoves(const std::vector<CategoryMove>& moves) {
  current_category_ = MovedCategory(current_category_, moves);
}

void SupplierWindow::Layout() {
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  const int toolbar = 供应工具条.Height();
  const int top = toolbar + 8;
  // The tree is moved before the grid because the grid takes over its new height. With a client
  // width of 1000 and a tree 180 wide, the grid starts at 188 and is 804 wide, which leaves 8 at
  // the right edge.
  供应分类框.Move(0, top, 供应分类框.Width(), height - toolbar - 8);
  供应高级表.Move(供应分类框.Width() + 8, top, width - 16 - 供应分类框.Width(), 供应分类框.Height());
  PartyPanel{供应选择夹, 超级按钮1}.Centre(width, height);
  供应工具条.Move(0, 0, form.Width(), toolbar);
  // Every layout ends with the panel closed, so resizing the window hides a record being edited;
  // the box texts remain.
  HidePanel();
}

void SupplierWindow::Closed() { widths_.SaveIfChanged(module_.SupplierSettingsFile(), kSupplierWindowTitle); }

void SupplierWindow::ShowPanel(Page page) { PartyPanel{供应选择夹, 超级按钮1}.Show(page); }

void SupplierWindow::HidePanel() { PartyPanel{供应选择夹, 超级按钮1}.Hide(); }

// Fills the grid from the scratch table, not from the supplier table, so the copy must be made
// first. A call during a running refill returns at once. The interval has to return to 0 at the
// end, or the window could neither refill again nor close.
void SupplierWindow::RefreshGrid() {
  if (时钟1.Interval() != 0) return;
  时钟1.SetInterval(kSupplierRefillBusy);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  // A copy that failed was said and removed: nothing is listed then.
  if (const ReadResult read = TableToGrid(module_, ScratchTableOf(module_), Grid(), widths_.current);
      !read && rt::FileExists(ScratchTableOf(module_)))
    rt::StandardMessageBox(UnreadText(read, "供应商不能列出"), rt::kBoxCritical, {}, form.Handle());
  ApplyPrintFields(Grid(), module_.SupplierSettingsFile(), kSupplierWindowTitle, kSupplierPrintFields);
  时钟1.SetInterval(0);
}

// Both steps belong together: the copy picks the suppliers, and the refill shows them.
void SupplierWindow::ShowSelection(const rt::Selection& selection) {
  CopyToScratch(module_, module_.SupplierTable(), selection);
  RefreshGrid();
}

void SupplierWindow::ShowRow() {
  const rt::GridHandle grid = Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 0 holds the headings, and a lower value means no row.
  if (row < 1) return;
  for (const PartyBox& b : Boxes()) b.box->SetText(rt::GridCellText(grid, row, b.column));
  // A category picked for the row shown before must not be applied to this one.
  category_picked_ = false;
}

// current_category_ is left alone, so a new supplier is filed under the category last chosen.
void SupplierWindow::ClearBoxes() {
  for (rt::EditBox* box : {&编号编辑框11, &名称编辑框11, &快捷编辑框11, &人编辑框11, &电话编辑框11,
                           &账款编辑框11, &地址编辑框11})
    box->SetText("");
}

void SupplierWindow::NewEntry() {
  ClearBoxes();
  std::string unread;
  // The number goes in before the name box gets the focus, as that box's focus handler starts a
  // new entry when the number is empty. Without automatic numbering no number is asked for and
  // `unread` stays empty.
  if (AutomaticNumbering(module_))
    编号编辑框11.SetText(PartyNextNumber(module_, module_.SupplierTable(),
                                         RulesOf(PartyKind::kSuppliers).start_number, &unread));
  ShowPanel(kRecordPage);
  // An unreadable table is said once; the focus stays, as the name box would ask again.
  if (unread.empty()) {
    名称编辑框11.SetFocus();
    return;
  }
  rt::StandardMessageBox(NoNumberText(unread), rt::kBoxCritical, {}, form.Handle());
}

void SupplierWindow::FilterByCategory(int item) {
  const rt::BusyCursor busy;
  HidePanel();
  // Set before the selection runs, because the check passed to it reads this member for each
  // record. The filter term narrows the records and IsInCategory decides.
  current_category_ = CategoryPathOf(供应分类框, item);
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", current_category_);
  ShowSelection(rt::Selection(filter, [this](const rt::TableFile& t) {
    return IsInCategory(t.ReadText("分类"), current_category_);
  }));
  显示分类框.SetSelection(item);
}

void SupplierWindow::QuickQuery() {
  FillQuickSearch(module_, module_.SupplierTable(), 供应查询编辑框.Text(), 供应查询表.Grid(),
                  供应查询表.Width());
}

void SupplierWindow::OpenQueried() {
  ShowSelection(QueriedParty(供应查询表.Grid()));
  // Two rows are the headings and a single supplier; that one is put straight into the boxes. Any
  // other count leaves them alone.
  if (rt::GridRowCount(Grid()) == 2) {
    rt::GridMoveCursor(Grid(), 1, 0);
    ShowRow();
  }
}

// The nine texts follow the table's field order. Position 5 is empty because no box shows that
// field, and the category must stay last, as Modify replaces it through back().
PartyTexts SupplierWindow::BoxTexts() const {
  return {编号编辑框11.Text(), 名称编辑框11.Text(), 快捷编辑框11.Text(),
          人编辑框11.Text(),   电话编辑框11.Text(), "",
          账款编辑框11.Text(), 地址编辑框11.Text(), current_category_};
}

// Built afresh for each command, so it carries the present grid handle and the current widths.
PartyRecordCommands SupplierWindow::Records() {
  return {module_,   PartyKind::kSuppliers, Grid(), widths_.current, form.Handle(), false, false,
          &writing_, &账款编辑框11};
}

void SupplierWindow::Add() {
  // After a successful add the boxes are made ready for the next supplier; after a refused one the
  // typed texts stay.
  if (Records().Add(BoxTexts())) NewEntry();
}

void SupplierWindow::Modify() {
  PartyTexts boxes = BoxTexts();
  // Without a pick for this supplier the modify keeps its category: the current one may be empty
  // (a quick query) or its parent (the list of a category shows its sub-categories' suppliers).
  const int row = rt::GridCursorRow(Grid());
  // If the list shows category A and the row's supplier is filed under a sub-category of A, the
  // cell's path replaces A. With no row under the cursor the current category is used.
  if (!category_picked_ && row >= 1) boxes.back() = rt::GridCellText(Grid(), row, kCategoryColumn);
  Records().Modify(boxes);
}

void SupplierWindow::Delete() {
  // The boxes are cleared only when the record is gone, so a refused delete leaves it on view.
  if (Records().Delete()) ClearBoxes();
}

// Both steps keep the cursor's column.
void SupplierWindow::Previous() {
  if (StepPartyRow(Grid(), -1, -1)) ShowRow();
}

void SupplierWindow::Next() {
  if (StepPartyRow(Grid(), 1, -1)) ShowRow();
}

void SupplierWindow::OnToolbar(int button) {
  switch (button) {
    case kSupplierNew:
      return NewEntry();
    case kSupplierQuery:
      return ShowPanel(kQueryPage);
    case kSupplierPrint:
      HidePanel();
      return module_.Print().table_print.TablePrintOpen("供应商信息表", "", "", "", "", 2, form.Handle(),
                                                        Grid(), 1, module_.SupplierSettingsFile(),
                                                        kSupplierWindowTitle);
    case kSupplierPrintSettings:
      HidePanel();
      return module_.Print().print_settings.PrintSettingsOpen(
          module_.SupplierSettingsFile(), kSupplierWindowTitle, "供应商信息表", widths_.defaults,
          widths_.current, {form.Handle(), Grid()}, 0);
    case kSupplierCategories: {
      HidePanel();
      // The window object lives on the stack until ShowModal returns. A save inside it calls
      // FollowCategoryMoves and ReloadCategoryTrees on this window, so both must work while the
      // dialog is open.
      SupplierCategoryWindow categories(*this);
      if (categories.Create()) categories.form.ShowModal();
      return;
    }
    default:
      return;
  }
}

}  // namespace tarvin
