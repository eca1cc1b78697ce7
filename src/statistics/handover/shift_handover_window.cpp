/*
 * Shows the open takings per cashier in 收银表 and, in a panel over it, the one-row sheet 交班表 from
 * which a handover or an opening amount is booked. RefillTakings rebuilds a list file from the two
 * live ledgers and sums it into the grid; the sheet's amounts come from that grid, or from the
 * list for a cashier without a row. ShiftHandover takes the sheet through the refusals, the
 * passwords and the booking, then refills the grid. Row numbers hold only until the next refill.
 */
#include "statistics/handover/shift_handover_window.h"

#include <algorithm>
#include <cmath>

#include "core/entry_fields.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "core/typed_figure.h"
#include "dialogs/grid_print_setup.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "statistics/handover/handover_operators.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

constexpr int kTakingsColumns = 8;
constexpr int kSheetColumns = 9;
constexpr const char* kSheetTitles[kSheetColumns] = {
    "日期", "交班人", "应收金额", "现收金额", "挂账金额", "卡抵金额", "分抵金额", "赠送金额", "接班人"};

// The same tolerance as the sums in CashierTakingsSums, so a rounding rest such as 1e-9 counts as
// zero in the sheet just as it gets no row in the takings.
bool IsZero(const std::string& text) { return std::abs(rt::TextToNumber(text)) <= 1e-7; }

}  // namespace

ShiftHandoverWindow::ShiftHandoverWindow(StatisticsModule& module) : module_(module) {}

// The event handlers capture this, so the form is destroyed here, while the members they use still
// exist; members go only after this body has run.
ShiftHandoverWindow::~ShiftHandoverWindow() { 收银交班.Destroy(); }

std::string ShiftHandoverWindow::LedgerPath(std::string_view ledger) const {
  return ReconciliationLedgerPath(module_.Context().program_folder, ledger);
}

// The scratch list RefillTakings rebuilds. HandoverCashierPicked reads it and the detail window is
// given its path, so what they see is as fresh as the last refill.
std::string ShiftHandoverWindow::ListPath() const {
  return rt::JoinPath(module_.Context().program_folder, "lsk\\lsjbb.edb");
}

// A container is created before the controls inside it, because they take its handle as their
// parent. The handover panel 图片框1 starts hidden and is shown by HandoverPanelOpen.
void ShiftHandoverWindow::CreateControls() {
  const rt::HWND form = 收银交班.Handle();
  标签1.Create(form, "标签1", 0, 0, 800, 32, "收银查询表", {.align = rt::TextAlign::kCentre});
  标签1.SetFont({.name = "黑体", .size = 16});
  收银表.Create(form, "收银表", 8, 40, 776, 368);
  外形框1.Create(form, "外形框1", 128, 408, 232, 40);
  按钮2.Create(外形框1.Handle(), "按钮2", 8, 8, 72, 24, "交班");
  按钮1.Create(外形框1.Handle(), "按钮1", 80, 8, 72, 24, "打印");
  按钮3.Create(外形框1.Handle(), "按钮3", 151, 8, 72, 24, "明细");
  图片框1.Create(form, "图片框1", 8, 216, 768, 184, true);
  交班标题.Create(图片框1.Handle(), "交班标题", 13, 8, 744, 32, "收银交班表",
                  {.align = rt::TextAlign::kCentre});
  交班标题.SetFont({.name = "黑体", .size = 14});
  交班表.Create(图片框1.Handle(), "交班表", 13, 48, 744, 96);
  图片框2.Create(图片框1.Handle(), "图片框2", 518, 6, 240, 40);
  标签2.Create(图片框2.Handle(), "标签2", 8, 8, 64, 24, "初始金额：");
  编辑框1.Create(图片框2.Handle(), "编辑框1", 72, 8, 112, 24);
  MarkFieldless(编辑框1, kFigureBox);  // the opening amount
  标签3.Create(图片框2.Handle(), "标签3", 200, 8, 24, 24, "元");
  交班框.Create(图片框1.Handle(), "交班框", 552, 144, 208, 40);
  按钮5.Create(交班框.Handle(), "按钮5", 16, 8, 64, 24, "交班");
  按钮4.Create(交班框.Handle(), "按钮4", 84, 8, 56, 24, "打印");
  按钮6.Create(交班框.Handle(), "按钮6", 144, 8, 48, 24, "退出");
  图片框1.SetVisible(false);
}

// CreateControls runs on the form's created event, so that handler must be attached before
// 收银交班.Create is called. The grids are set up and filled only afterwards, when their controls
// exist.
bool ShiftHandoverWindow::Create() {
  收银交班.On(rt::Event::kCreated, [this] { CreateControls(); });
  收银交班.On(rt::Event::kResized, [this] { Layout(); });
  按钮2.On(rt::Event::kClick, [this] { HandoverPanelOpen(); });
  按钮6.On(rt::Event::kClick, [this] { HandoverPanelClose(); });
  按钮5.On(rt::Event::kClick, [this] { ShiftHandover(); });
  按钮4.On(rt::Event::kClick, [this] { HandoverSheetPrint(); });
  按钮1.On(rt::Event::kClick, [this] { CashierTakingsPrint(); });
  按钮3.On(rt::Event::kClick, [this] { CashierDetailOpen(); });
  收银表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { CashierDetailOpen(); });
  交班表.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& e) {
    // Only the day and the two cashiers are typed or picked; the amounts come from 收银表.
    if (e.column >= 2 && e.column <= 7) {
      e.cancel = true;
      return;
    }
    HandoverEditorPrepare(e.column);
  });
  交班表.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& e) {
    // A new giver changes the amounts in columns 2 to 7; the day and the receiver have no bearing
    // on them.
    if (!e.cancel && e.column == 1) HandoverCashierPicked();
  });
  rt::FormOptions options;
  options.width = 1024;
  options.height = 486;
  if (!收银交班.Create("收银交班", {}, options)) return false;
  收银交班.Maximise();
  SetUpGrids();
  HandoverNameListsFill();
  RefillTakings();
  Layout();
  return true;
}

void ShiftHandoverWindow::SetUpGrids() {
  const rt::GridHandle takings = 收银表.Grid();
  rt::GridSetFixedColumns(takings, 0);
  rt::GridSetRowCount(takings, 1);
  rt::GridSetColumnCount(takings, kTakingsColumns);
  rt::TableFile incoming;
  if (incoming.Open(LedgerPath(kIncomingLedger), module_.TablePassword().View())) {
    // Ledger fields from the fourth on become the headings: field 4 goes to column 0 and field 11
    // to column 7. A ledger with fewer fields leaves the remaining headings as they are.
    for (int i = 4; i <= incoming.FieldCount() && i - 4 < kTakingsColumns; ++i)
      rt::GridSetCellText(takings, 0, i - 4, incoming.FieldName(i));
  }
  incoming.Close();
  // These overwrite the field names of columns 1, 2 and 7, so they must follow the loop. They are
  // set even when the ledger did not open.
  rt::GridSetCellText(takings, 0, 1, "应收金额");
  rt::GridSetCellText(takings, 0, 2, "现金余额");
  rt::GridSetCellText(takings, 0, 7, "接班移交");
  rt::GridSetAlignment(takings, 0, 0, 0, kTakingsColumns - 1, 2);
  for (int c = 0; c < kTakingsColumns; ++c) MarkColumnFieldless(收银表, c, kShownOnly);
  // The takings are read from the ledgers and shown: a figure typed here would be kept nowhere.
  rt::GridSetEditable(takings, false);

  const rt::GridHandle sheet = 交班表.Grid();
  rt::GridSetFixedColumns(sheet, 0);
  rt::GridSetColumnCount(sheet, kSheetColumns);
  // Row 0 holds the titles and row 1 the single handover being filled in; SheetText reads row 1,
  // so the sheet must keep both rows.
  rt::GridSetRowCount(sheet, 2);
  for (int c = 0; c < kSheetColumns; ++c) rt::GridSetCellText(sheet, 0, c, kSheetTitles[c]);
  rt::GridSetEditable(sheet, true);
  rt::GridSetColumnKind(sheet, 0, rt::kGridColumnDate);
  rt::GridSetColumnDateFormat(sheet, 0, 1);
  rt::GridSetColumnKind(sheet, 1, rt::kGridColumnDropDown);
  rt::GridSetColumnKind(sheet, 8, rt::kGridColumnDropDown);
  // The amounts are the picked cashier's takings; the handover books the ledgers' own.
  for (int c = 2; c < 8; ++c) MarkColumnFieldless(交班表, c, kShownOnly);
}

void ShiftHandoverWindow::HandoverNameListsFill() {
  CashierListFill();
  operators_ =
      tarvin::OperatorNameList(module_.Context().operator_table_path, module_.TablePassword().View());
}

void ShiftHandoverWindow::CashierListFill() {
  cashiers_.clear();
  // A cashier who only paid out (returns) has takings to hand over too: the incoming ledger's
  // cashiers first, then those met only in the outgoing one.
  for (std::string_view ledger : {kIncomingLedger, kOutgoingLedger}) {
    rt::TableFile table;
    // A ledger that does not open adds no names here; RefillTakings is the one that shows a box
    // for it.
    if (!table.Open(LedgerPath(ledger), module_.TablePassword().View())) continue;
    rt::GroupSumSpec spec;
    // Grouping by 收款人 without any sums serves as a distinct list: one row per cashier of this
    // ledger. The search below then drops a name already met in the other ledger and keeps the
    // order of first appearance.
    spec.keys = {"收款人"};
    if (auto rows = table.GroupSums(spec)) {
      for (const rt::GroupSumRow& row : *rows) {
        std::string name = row.keys[0].ToText();
        if (std::find(cashiers_.begin(), cashiers_.end(), name) == cashiers_.end())
          cashiers_.push_back(std::move(name));
      }
    }
  }
}

// The grid is cut down to its heading first, so after a failure it stands empty instead of showing
// old takings. The rows are then appended anew, and a caller that remembers a row must look it up
// again.
void ShiftHandoverWindow::RefillTakings() {
  const rt::GridHandle grid = 收银表.Grid();
  rt::GridSetRowCount(grid, 1);
  // password is only a view into secret, so the secret needs a name and must live to the end of
  // the method.
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  // Returns nothing, so "return failed(path)" shows the box and leaves the method in one
  // statement.
  const auto failed = [&](std::string_view path) {
    rt::StandardMessageBox(UnreadText(TableUnread(path), kTakingsListFailed), rt::kBoxCritical, {},
                           收银交班.Handle());
  };
  // Each ledger is opened first, so a box names the one that cannot be read.
  for (const std::string_view ledger : {kIncomingLedger, kOutgoingLedger}) {
    rt::TableFile table;
    if (!table.Open(LedgerPath(ledger), password)) return failed(LedgerPath(ledger));
  }
  if (!HandoverListBuild(LedgerPath(kIncomingLedger), LedgerPath(kOutgoingLedger), ListPath(), password))
    return failed(ListPath());
  rt::TableFile list;
  if (!list.Open(ListPath(), password)) return failed(ListPath());
  const auto takings = CashierTakingsSums(list);
  list.Close();
  if (!takings) return failed(ListPath());
  for (const CashierTakings& t : *takings) {
    const int row = rt::GridAppendRow(grid);
    // The order is that of grid columns 1 to 7: cash lands under 现金余额 in column 2 and received
    // under 接班移交 in column 7.
    const double values[] = {t.应收, t.cash, t.挂账, t.卡抵, t.分抵, t.赠送, t.received};
    rt::GridSetCellText(grid, row, 0, t.name);
    for (int c = 0; c < 7; ++c) rt::GridSetCellText(grid, row, c + 1, rt::NumberToText(values[c]));
  }
}

// The moves form a chain, so their order matters: the title's width sets the takings grid, the
// grid sets the panel, the panel sets the sheet, and the sheet sets its title and 交班框.
void ShiftHandoverWindow::Layout() {
  const int w = 收银交班.ClientWidth();
  const int h = 收银交班.ClientHeight();
  标签1.Move(8, 标签1.Top(), w - 16, 标签1.Height());
  // The takings grid gets what the title above and the button frame below leave. With a client
  // height of 486, a top of 40 and a frame height of 40 that is 486 - 40 - 40 - 12 = 394; a very
  // low window would go negative, hence the max.
  const int takings_height = h - 收银表.Top() - 外形框1.Height() - 12;
  收银表.Move(8, 收银表.Top(), 标签1.Width(), std::max(takings_height, 0));
  外形框1.Move((w - 外形框1.Width()) / 2, h - 外形框1.Height() - 8);
  图片框1.Move(收银表.Left(), h - 图片框1.Height() - 8, 收银表.Width(), 图片框1.Height());
  交班表.Move(交班表.Left(), 交班表.Top(), 图片框1.Width() - 2 * 交班表.Left(), 交班表.Height());
  交班标题.Move(交班标题.Left(), 交班标题.Top(), 交班表.Width(), 交班标题.Height());
  交班框.Move(交班表.Left() + 交班表.Width() - 交班框.Width(), 交班框.Top());
  图片框2.Move(图片框1.Width() - 图片框2.Width(), 8);
  const int g = 收银表.Width();
  // The name takes 15 percent and the seven amounts 12 percent each, 99 in all: a width of 1000
  // gives 150 + 7 * 120 = 990.
  rt::GridSetColumnWidth(收银表.Grid(), 0, g * 15 / 100);
  for (int c = 1; c < kTakingsColumns; ++c) rt::GridSetColumnWidth(收银表.Grid(), c, g * 12 / 100);
  // Dividing by slightly more than the nine columns leaves a small margin: a width of 910 gives
  // 100 each, 900 together.
  const int t = static_cast<int>(交班表.Width() / 9.1);
  for (int c = 0; c < kSheetColumns; ++c) rt::GridSetColumnWidth(交班表.Grid(), c, t);
}

void ShiftHandoverWindow::HandoverEditorPrepare(int column) {
  if (column != 1 && column != 8) return;
  // The window may stand open all shift: a cashier who took his first money since is offered too.
  if (column == 1) CashierListFill();
  const rt::GridHandle sheet = 交班表.Grid();
  // The grid's list is emptied and filled for the column about to be edited, so the cashiers
  // offered as givers do not mix with the operators offered as receivers.
  rt::GridClearList(sheet);
  for (const std::string& name : column == 1 ? cashiers_ : operators_) rt::GridAddListItem(sheet, name);
}

std::string ShiftHandoverWindow::SheetText(int column) const {
  return rt::GridCellText(交班表.Grid(), 1, column);
}

void ShiftHandoverWindow::HandoverCashierPicked() {
  // The window may have stood open since the shift began: the sheet that is printed and signed
  // shows the takings as they are now.
  RefillTakings();
  const rt::GridHandle takings = 收银表.Grid();
  const rt::GridHandle sheet = 交班表.Grid();
  const std::string giver = SheetText(1);
  // Row 0 is the heading, so 0 stands for no row found. The search runs after the refill because
  // that may have moved the giver to another row.
  picked_row_ = 0;
  for (int row = 1; row < rt::GridRowCount(takings); ++row) {
    if (rt::GridCellText(takings, row, 0) == giver) {
      picked_row_ = row;
      break;
    }
  }
  if (picked_row_) {
    // The sheet has the day in front, so its columns lie one to the right: sheet column 2 takes 应收
    // from takings column 1, and column 7 takes 赠送 from column 6. 接班移交 is not carried over.
    for (int c = 2; c <= 7; ++c)
      rt::GridSetCellText(sheet, 1, c, rt::GridCellText(takings, picked_row_, c - 1));
    return;
  }
  // No cash, so no 收银表 row: what he took on credit, by card or points is his to hand over all
  // the same, or his records would stay in the ledger for good.
  std::optional<CashierTakings> open;
  rt::TableFile list;
  if (!giver.empty() && list.Open(ListPath(), module_.TablePassword().View()))
    open = CashierTakingsOf(list, giver);
  const double values[] = {open ? open->应收 : 0, open ? open->cash : 0, open ? open->挂账 : 0,
                           open ? open->卡抵 : 0, open ? open->分抵 : 0, open ? open->赠送 : 0};
  // Without any records of the giver the six cells are blanked, so the amounts of a giver picked
  // earlier do not stay beside the new name.
  for (int c = 2; c <= 7; ++c) rt::GridSetCellText(sheet, 1, c, open ? rt::NumberToText(values[c - 2]) : "");
}

void ShiftHandoverWindow::HandoverPanelClear() {
  for (int c = 0; c < kSheetColumns; ++c) rt::GridSetCellText(交班表.Grid(), 1, c, "");
  编辑框1.SetText("");
}

void ShiftHandoverWindow::HandoverPanelOpen() {
  HandoverPanelClear();
  图片框1.SetVisible(true);
  图片框1.BringToFront();
}

void ShiftHandoverWindow::HandoverPanelClose() {
  图片框1.SetVisible(false);
  HandoverPanelClear();
}

// The first check that fails decides the text; an empty text means the sheet may go on. Two blank
// cashiers are already refused as the same person. Takings of 应收 500 and 现收 0 pass, since only
// both at zero with no opening amount count as nothing to hand over.
std::string ShiftHandoverWindow::SheetRefusal() const {
  const std::string giver = SheetText(1);
  const std::string amount = 编辑框1.Text();
  if (giver == SheetText(8)) return "交接班人相同，不能交接";
  if (giver.empty() && amount.empty()) return "没有初始数据，不能交接";
  if (IsZero(SheetText(3)) && IsZero(SheetText(2)) && amount.empty()) return "交接数据为0，不能交接";
  if (SheetText(8).empty()) return "没有接班人，不能交接";
  // A day of a year without tables would book the handover where no ledger lists it.
  if (!rt::IsBlank(SheetText(0)) && !ReadTypedDate(SheetText(0)))
    return std::string(kSheetTitles[0]) + "：" + std::string(kTypedDateReason);
  return {};
}

std::string NoOperatorRecordText(std::string_view role, std::string_view name) {
  return std::string(role) + "“" + std::string(name) +
         "”没有操作员记录，无法验证密码，不能交接；请先在操作员权限设置中添加该操作员";
}

// The operator at the till is not asked again. Anybody else needs a record in the operator table
// and must have his password typed; a wrong password or a lacking record shows a box, while a
// cancelled input ends the handover silently.
bool ShiftHandoverWindow::Confirmed(const std::string& name, std::string_view prompt) const {
  if (name == module_.Context().operator_name) return true;
  const std::string& operators = module_.Context().operator_table_path;
  const auto record = OperatorRecordOf(operators, module_.TablePassword().View(), name);
  if (!record) {
    // A lacking record has two causes, and the box should name the right one: a list with names
    // proves the table could be read, so the name itself is absent; an empty list is reported as a
    // table that cannot be read.
    const bool readable = !tarvin::OperatorNameList(operators, module_.TablePassword().View()).empty();
    // The role in the message is told from the prompt, so a call for the giver must pass
    // kGiverPasswordPrompt; any other text is taken to be the receiver's.
    const std::string_view role = prompt == kGiverPasswordPrompt ? "交班人" : "接班人";
    rt::StandardMessageBox(
        readable ? NoOperatorRecordText(role, name) : UnreadText(TableUnread(operators), "不能交接"),
        rt::kBoxCritical);
    return false;
  }
  rt::InputBoxResult typed =
      rt::InputBox(prompt, kHandoverPasswordTitle, {}, rt::InputKind::kMasked, 收银交班.Handle());
  if (!typed.confirmed) return false;
  const bool matches = VerifyOperatorPassword(*record, name, typed.text);
  // The typed password is overwritten before the string is released, and only after the
  // comparison, which still needs it.
  std::fill(typed.text.begin(), typed.text.end(), '\0');
  if (!matches) rt::StandardMessageBox("密码错误，不能交接", rt::kBoxCritical);
  return matches;
}

// An empty giver makes this the booking of an opening amount, a named one a handover of his
// records. The ways out before the booking and the failed booking itself leave the sheet as typed,
// so the user can correct it and press again.
void ShiftHandoverWindow::ShiftHandover(const HandoverProbe& probe) {
  const std::string refusal = SheetRefusal();
  if (!refusal.empty()) {
    rt::StandardMessageBox(refusal, rt::kBoxCritical);
    return;
  }
  HandoverRequest request;
  request.program_folder = module_.Context().program_folder;
  request.giver = SheetText(1);
  request.receiver = SheetText(8);
  // An opening amount is read as typed before anybody is asked for a password.
  if (request.giver.empty()) {
    // The figure is parsed here only to refuse it early and put the focus back on the box;
    // BookOpeningAmount gets the text and reads it again.
    const TypedFigure amount = ReadTypedFigure(编辑框1.Text(), FigureKind::kAmount);
    if (!amount) {
      rt::StandardMessageBox(TypedFigureRefusal("初始金额", amount), rt::kBoxCritical);
      编辑框1.SetFocus();
      return;
    }
  }
  // The giver confirms too: nobody hands over another cashier's takings unasked.
  if (!request.giver.empty() && !Confirmed(request.giver, kGiverPasswordPrompt)) return;
  if (!Confirmed(request.receiver, kReceiverPasswordPrompt)) return;
  const std::optional<rt::DateTime> day = ReadTypedDate(SheetText(0));
  // Only the date is kept, without the time. SheetRefusal has turned away a day that is filled in
  // but unreadable, so the fallback to today serves the blank cell.
  request.date = day ? day->DatePart() : rt::Now().DatePart();
  request.password = std::string(module_.TablePassword().View());
  std::string error;
  const bool booked = request.giver.empty() ? BookOpeningAmount(request, 编辑框1.Text(), error, probe)
                                            : RunHandover(request, error, probe);
  // Wiped on success and failure alike, once the booking that reads it is done.
  std::fill(request.password.begin(), request.password.end(), '\0');
  if (!booked) {
    rt::StandardMessageBox(error, rt::kBoxCritical);
    return;
  }
  RefillTakings();
  picked_row_ = 0;
  // Going down to the heading and back to two rows puts a new row in place of the one just booked.
  rt::GridSetRowCount(交班表.Grid(), 1);
  rt::GridSetRowCount(交班表.Grid(), 2);
  图片框1.SetVisible(false);
}

void ShiftHandoverWindow::CashierTakingsPrint() {
  // The window may have stood open since the shift began: the list prints the takings as they are now.
  RefillTakings();
  module_.Print().table_print.TablePrintOpen("收银未交款汇总表", {}, {}, {}, {}, 1, 收银交班.Handle(),
                                             收银表.Grid(), 1, {}, {});
}

void ShiftHandoverWindow::HandoverSheetPrint() {
  // The signed sheet shows the giver's takings as they are now, not as they were when he was picked.
  if (!SheetText(1).empty()) HandoverCashierPicked();
  const rt::GridHandle sheet = 交班表.Grid();
  // Two rows are added for the printout alone and become rows 2 and 3, below the handover row.
  rt::GridAppendRow(sheet);
  rt::GridAppendRow(sheet);
  // Each signature field spans both added rows and three columns: 0 to 2, 3 to 5 and 6 to 8, which
  // together cover the nine.
  for (int left : {0, 3, 6}) rt::GridMerge(sheet, 2, left, 3, left + 2);
  rt::GridSetCellText(sheet, 2, 0, "交班人签名：");
  rt::GridSetCellText(sheet, 2, 3, "接班人签名：");
  rt::GridSetCellText(sheet, 2, 6, "监交人签名：");
  const dialogs::GridRef grid{收银交班.Handle(), sheet};
  const std::string settings = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
  dialogs::ApplyGridPrintSetup(grid, "收银交接班表", settings, "交班");
  // Row 2 is deleted twice because the second added row moves up into its place. That returns the
  // sheet to its heading and one handover row.
  rt::GridDeleteRow(sheet, 2);
  rt::GridDeleteRow(sheet, 2);
  dialogs::ApplyGridPrintSetup(grid, "收银交接班表", settings, "交班");
}

void ShiftHandoverWindow::CashierDetailOpen() {
  const rt::GridHandle grid = 收银表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 0 is the heading, so a cursor there, or one past the last row, selects no cashier.
  if (row < 1 || row >= rt::GridRowCount(grid)) {
    rt::StandardMessageBox("请选择姓名");
    return;
  }
  // The name is copied out before the refill below, which clears the rows and may put the cashier
  // elsewhere.
  const std::string cashier = rt::GridCellText(grid, row, 0);
  // A cashier sees only his own detail.
  if (cashier != module_.Context().operator_name) {
    rt::StandardMessageBox(WithWayForward("你没有操作权限", "请以“" + cashier + "”登录后查看其明细"),
                           rt::kBoxCritical);
    return;
  }
  // The handover list the detail lists is made again, beside the live ledgers its other lists read.
  RefillTakings();
  CashierDetailWindow detail(module_, {ListPath(), 1, cashier, "交班应交款明细表"});
  if (detail.Create()) detail.ShowModal();
}

}  // namespace tarvin
