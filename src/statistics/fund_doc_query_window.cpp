/*
 * Builds the window that lists fund documents, connects its controls to the queries and keeps its
 * layout. Create registers the handlers, makes the form, whose created event builds the controls,
 * and then prepares the grid and reads the customer and supplier names. The year box's handler
 * keeps year_table_, which the queries read, while choosing a month, day or type starts the
 * matching query. Selecting a row in the grid calls RowDetail, which shows the text of the two
 * zero-width columns in the boxes below.
 */
#include "statistics/fund_doc_query_window.h"

#include <algorithm>
#include <unordered_set>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

// TypeFilter uses the chosen index to look up kFundTypeCodes, so both lists must keep the same
// order: 付货款 at index 2 gives FH.
constexpr const char* kFundTypeItems[] = {"全部单据", "收货款",   "付货款", "职工借款",
                                          "日常报销", "借款报销", "银行单"};

// Each 单位名称 once, in record order; empty when the table does not open.
// Each 单位名称 once, in record order; none without a table. One that is there but cannot be read
// is said, never offered as a shop without parties.
ReadResult PartyNames(const std::string& path, std::string_view password, std::vector<std::string>& names) {
  names.clear();
  if (!rt::FileExists(path)) return ReadResult::Loaded();
  rt::TableFile table;
  std::optional<std::vector<rt::FieldRow>> rows;
  if (table.Open(path, password)) rows = table.ReadFields({"单位名称"});
  // `rows` is empty both when the table does not open and when the reading fails, so one check
  // covers the two.
  if (!rows) return TableUnread(path);
  std::unordered_set<std::string> met;
  for (const rt::FieldRow& row : *rows) {
    std::string name = row.values[0].ToText();
    // The set takes a copy of the name, which leaves the string itself free to be moved into the
    // list.
    if (met.insert(name).second) names.push_back(std::move(name));
  }
  return ReadResult::Loaded();
}

}  // namespace

FundDocQueryWindow::FundDocQueryWindow(StatisticsModule& module) : module_(module) {}

// The handlers capture `this`, so the form goes first, while the members they use still exist.
FundDocQueryWindow::~FundDocQueryWindow() { 资金单据查询.Destroy(); }

std::string FundDocQueryWindow::Scratch(std::string_view name) const {
  // The queries pass fixed names, anyt.edb for a month and anrt.edb for a day, so a new query
  // replaces the copy of the last one.
  return module_.ProgramArea("lsk") + "\\" + std::string(name);
}

void FundDocQueryWindow::CreateControls() {
  const rt::HWND form = 资金单据查询.Handle();
  工具条1.Create(form, "工具条1", 0, 0, 200, 28);
  工具条1.AddButton("查询");
  工具条1.AddButton("打印");
  商品头表.Create(form, "商品头表", 8, 32, 560, 300);
  提示信息框.Create(form, "提示信息框", 8, 340, 560, 48, {},
                    {.kind = rt::EditKind::kMultiLine, .read_only = true});
  外形框3.Create(form, "外形框3", 8, 396, 560, 32, true);
  // The people and note boxes are children of this frame, with positions counted from its corner,
  // so Layout moves them by moving the frame.
  const rt::HWND detail = 外形框3.Handle();
  经手标签.Create(detail, "经手标签", 4, 6, 56, 20, "经手员工");
  经手框.Create(detail, "经手框", 60, 4, 90, 22);
  制单人标签.Create(detail, "制单人标签", 156, 6, 44, 20, "制单人");
  制单人框.Create(detail, "制单人框", 200, 4, 90, 22);
  备注标签.Create(detail, "备注标签", 296, 6, 32, 20, "备注");
  备注框.Create(detail, "备注框", 330, 4, 220, 22);
  // The chosen document's people and note, as its summary holds them.
  for (rt::EditBox* box : {&经手框, &制单人框, &备注框}) MarkFieldless(*box, kShownOnly);
  外形框1.Create(form, "外形框1", 576, 32, 216, 400, true);
  const rt::HWND panel = 外形框1.Handle();
  类型标签.Create(panel, "类型标签", 8, 8, 90, 20, "选择单据类型");
  组合框2.Create(panel, "组合框2", 100, 6, 108, 22);
  年标签.Create(panel, "年标签", 8, 36, 20, 20, "年");
  年编辑框.Create(panel, "年编辑框", 30, 34, 60, 22);
  MarkFieldless(年编辑框, kFigureBox);
  月标签.Create(panel, "月标签", 8, 64, 40, 20, "月");
  月列表框.Create(panel, "月列表框", 8, 84, 40, 300);
  日标签.Create(panel, "日标签", 56, 64, 40, 20, "日");
  日列表框.Create(panel, "日列表框", 56, 84, 40, 300);
  单据标签.Create(panel, "单据标签", 104, 64, 100, 20, "单据编号");
  单据列表框.Create(panel, "单据列表框", 104, 84, 104, 300);
  for (const char* item : kFundTypeItems) 组合框2.AddItem(item);
  // Both lists start at 1 without gaps, so the queries can work from the index: day 15 is index
  // 14, and TypeFilter picks the current month with Month() - 1.
  for (int m = 1; m <= 12; ++m) 月列表框.AddItem(std::to_string(m));
  for (int d = 1; d <= 31; ++d) 日列表框.AddItem(std::to_string(d));
  CreateQueryPanel();
  时钟1.Create(form, "时钟1");
}

void FundDocQueryWindow::CreateQueryPanel() {
  查询选择夹.Create(资金单据查询.Handle(), "查询选择夹", 150, 120, 320, 130);
  // The order of the tabs fixes the page numbers that ShowQueryPanel gets: 0 for the number, 1 for
  // the party.
  查询选择夹.AddTab("单据项目");
  查询选择夹.AddTab("基本情况");
  const rt::HWND number_page = 查询选择夹.PageHandle(0);
  编号标签.Create(number_page, "编号标签", 8, 12, 70, 20, "编号查询：");
  指定编号框.Create(number_page, "指定编号框", 80, 10, 140, 22);
  MarkFieldless(指定编号框, kSearchBox);
  按钮1.Create(number_page, "按钮1", 226, 9, 60, 24, "查询");
  const rt::HWND party_page = 查询选择夹.PageHandle(1);
  单位标签.Create(party_page, "单位标签", 8, 12, 70, 20, "单位查询：");
  单选框8.Create(party_page, "单选框8", 80, 10, 60, 22, "客户");
  单选框9.Create(party_page, "单选框9", 146, 10, 70, 22, "供应商");
  组合框1.Create(party_page, "组合框1", 80, 40, 140, 22, rt::ComboStyle::kEditable);
  MarkFieldless(组合框1, kSearchBox);
  按钮3.Create(party_page, "按钮3", 226, 39, 60, 24, "查询");
  // The close button belongs to the form and not to the tab control, so it has to be shown,
  // hidden, moved and raised together with it.
  超级按钮1.Create(资金单据查询.Handle(), "超级按钮1", 0, 0, 48, 22, "关闭");
  查询选择夹.SetVisible(false);
  超级按钮1.SetVisible(false);
}

void FundDocQueryWindow::SetUpMenus() {
  rt::FormMenu& menu = 资金单据查询.Menu();
  menu.Add({}, "查询", "查询");
  menu.Add("查询", "按单据编号", "按单据编号");
  menu.Add("查询", "按单位名称", "按单位名称");
  menu.Add({}, "打印", "打印");
  menu.Add("打印", "打印列表", "打印列表");
  menu.Add("打印", "打印内容", "打印内容");
  // The two headings are hidden in the menu itself; the toolbar buttons open them as drop-down
  // menus.
  menu.SetVisible("查询", false);
  menu.SetVisible("打印", false);
  menu.On("按单据编号", [this] { ShowQueryPanel(0); });
  menu.On("按单位名称", [this] { ShowQueryPanel(1); });
  menu.On("打印列表", [this] { PrintList(); });
}

bool FundDocQueryWindow::Create() {
  // This must be registered before the form is created below, because the code after that call
  // already uses the controls made here.
  资金单据查询.On(rt::Event::kCreated, [this] { CreateControls(); });
  资金单据查询.On(rt::Event::kResized, [this] { Layout(); });
  工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& e) {
    if (e.item == 0 || e.item == 1)
      工具条1.DropDownMenu(e.item, 资金单据查询.Menu(), e.item == 0 ? "查询" : "打印");
  });
  // Text that is not a valid year gives an empty path, which OpenYearTable treats as a year
  // without a table.
  年编辑框.On(rt::Event::kChanged,
              [this] { year_table_ = FundDocYearTable(module_.ProgramArea("cwk"), 年编辑框.Text()); });
  月列表框.On(rt::Event::kChosen, [this] { FundDocQuery(); });
  日列表框.On(rt::Event::kChosen, [this] { DayQuery(); });
  组合框2.On(rt::Event::kChosen, [this] { TypeFilter(); });
  按钮1.On(rt::Event::kClick, [this] { NumberQuery(); });
  按钮3.On(rt::Event::kClick, [this] { PartyQuery(); });
  组合框1.On(rt::Event::kDropDown, [this] { FillPartyNames(); });
  商品头表.On(rt::GridEvent(rt::kGridSelectionChanged), [this] { RowDetail(); });
  商品头表.On(rt::GridEvent(rt::kGridCharacter), [this](rt::ControlEvent& e) {
    if (e.key == 13) RowDetail();
  });
  超级按钮1.On(rt::Event::kClick, [this] {
    查询选择夹.SetVisible(false);
    超级按钮1.SetVisible(false);
  });
  SetUpMenus();
  rt::FormOptions options;
  options.width = 800;
  options.height = 440;
  if (!资金单据查询.Create("资金单据查询", "资金单据查询", options)) return false;
  资金单据查询.Maximise();
  type_filter_.clear();
  年编辑框.SetText(std::to_string(rt::Now().Year()));
  const rt::GridHandle grid = 商品头表.Grid();
  rt::GridSetFixedColumns(grid, 0);
  // Row 0 holds the titles, so one row means an empty list; the queries append from row 1.
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 6);
  // The titles stand in the order of FundDocFields, because AppendRow puts the values into the
  // columns by position.
  const std::vector<std::string> titles = rt::Split("日期/单据编号/收付款单位/金额/内容/综合", "/");
  for (int c = 0; c < 6; ++c) {
    rt::GridSetCellText(grid, 0, c, titles[c]);
    MarkColumnFieldless(商品头表, c, kShownOnly);
  }
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  for (const auto& [path, names] : {std::pair{module_.ProgramArea("khk") + "\\khsz.edb", &customers_},
                                    std::pair{module_.ProgramArea("gyk") + "\\gysz.edb", &suppliers_}}) {
    const ReadResult read = PartyNames(path, password, *names);
    // An unreadable name table is reported, but the window still opens; PartyNames has emptied
    // that list beforehand.
    if (!read)
      rt::StandardMessageBox(UnreadText(read, "不能列出单位"), rt::kBoxCritical, {}, 资金单据查询.Handle());
  }
  // Item 0 has the empty type code, and TypeFilter returns for it before any query, so opening the
  // window reads no documents.
  组合框2.SetListIndex(0);
  Layout();
  return true;
}

void FundDocQueryWindow::Layout() {
  const int w = 资金单据查询.ClientWidth();
  const int h = 资金单据查询.ClientHeight();
  const int grid_top = 商品头表.Top();
  // The 24 is three gaps of 8: left of the grid, between grid and panel, and right of the panel. A
  // client width of 800 with a panel of 216 leaves 560.
  const int grid_width = std::max(w - 外形框1.Width() - 24, 0);
  // The rest goes to the grid, so that the message box ends where the bottom frame starts. With a
  // height of 440, boxes of 48 and 32 and the grid at 32, the grid gets 312 and both meet at 400.
  // The lower limit of 0 keeps a small window from giving a negative size.
  const int grid_height = std::max(h - 提示信息框.Height() - grid_top - 16 - 外形框3.Height(), 0);
  商品头表.Move(8, grid_top, grid_width, grid_height);
  外形框1.Move(w - 外形框1.Width() - 8, grid_top, 外形框1.Width(), std::max(h - grid_top - 8, 0));
  提示信息框.Move(8, grid_top + grid_height + 8, grid_width, 提示信息框.Height());
  // This reads the panel's new height, so the panel has to be moved first; the same holds for the
  // bottom frame and the note box below.
  const int list_height = std::max(外形框1.Height() - 月列表框.Top() - 8, 0);
  for (rt::ListBox* list : {&月列表框, &日列表框, &单据列表框})
    list->Move(list->Left(), list->Top(), list->Width(), list_height);
  外形框3.Move(提示信息框.Left(), h - 外形框3.Height() - 8, grid_width, 外形框3.Height());
  备注框.Move(备注框.Left(), 备注框.Top(), std::max(外形框3.Width() - 备注框.Left() - 8, 0), 备注框.Height());
  const rt::GridHandle grid = 商品头表.Grid();
  // The last two columns, 内容 and 综合, get no width but keep their text, which RowDetail reads.
  const int percents[] = {28, 28, 25, 15, 0, 0};
  for (int c = 0; c < 6; ++c) rt::GridSetColumnWidth(grid, c, grid_width * percents[c] / 100);
  查询选择夹.Move((w - 查询选择夹.Width()) / 2, (h - 查询选择夹.Height()) / 2);
  超级按钮1.Move(查询选择夹.Left() + 查询选择夹.Width() - 超级按钮1.Width(), 查询选择夹.Top());
}

void FundDocQueryWindow::ShowQueryPanel(int page) {
  查询选择夹.SetCurrentTab(page);
  查询选择夹.SetVisible(true);
  超级按钮1.SetVisible(true);
  查询选择夹.BringToFront();
  // The button is raised after the panel, which would otherwise cover it.
  超级按钮1.BringToFront();
}

// Runs each time the list drops down, so a change between customer and supplier takes effect then.
// The names are those read in Create.
void FundDocQueryWindow::FillPartyNames() {
  if (!单选框8.Value() && !单选框9.Value()) {
    rt::StandardMessageBox("请选择是供应商还是客户");
    return;
  }
  组合框1.SetItems(单选框8.Value() ? customers_ : suppliers_);
}

void FundDocQueryWindow::RowDetail() {
  // Cleared before the row is checked, so no detail of an earlier row stays when the cursor is on
  // the titles or outside the rows.
  for (rt::EditBox* box : {&提示信息框, &经手框, &制单人框, &备注框}) box->SetText("");
  const rt::GridHandle grid = 商品头表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1 || row >= rt::GridRowCount(grid)) return;
  const int columns = rt::GridColumnCount(grid);
  // Counted from the right: of six columns, columns - 2 is 内容 and columns - 1 is 综合.
  提示信息框.SetText(rt::GridCellText(grid, row, columns - 2));
  const std::string summary = rt::GridCellText(grid, row, columns - 1);
  if (summary.empty()) return;
  const std::vector<std::string> items = rt::Split(summary, "$");
  // Parts are counted from 1, and one that is not there reads as empty: a$b$c$d$e gives d for item
  // 4, e for item 5 and an empty note for item 7.
  const auto item = [&](std::size_t n) { return n <= items.size() ? items[n - 1] : std::string(); };
  经手框.SetText(item(4));
  制单人框.SetText(item(5));
  备注框.SetText(item(7));
}

// The grid itself is handed over, so the list to print is what the last query or type filter left
// on screen.
void FundDocQueryWindow::PrintList() {
  module_.Print().table_print.TablePrintOpen(
      "商品单据查询明细表", {}, {}, {}, {}, 2, 资金单据查询.Handle(), 商品头表.Grid(), 1,
      rt::JoinPath(module_.Context().goods_folder, "zovo.ini"), 资金单据查询.Caption());
}

}  // namespace tarvin
