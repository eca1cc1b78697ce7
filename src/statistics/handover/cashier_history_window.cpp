/*
 * Sums archived takings or handovers per cashier for a chosen period. A query copies the matching
 * rows of both archives into two scratch extracts, merges these into one signed list and shows
 * that list's sums, one grid row per cashier. The detail window reads the same three scratch
 * tables, so a query closes it before overwriting them. The title and period of the last query are
 * kept apart from the date boxes, so that print and detail describe the rows shown even after the
 * boxes change.
 */
#include "statistics/handover/cashier_history_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "statistics/handover/handover_ledgers.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

constexpr int kHistoryColumns = 8;
constexpr const char* kHistoryTitles[kHistoryColumns] = {"收款人",   "交班人",   "应收金额", "现金余额",
                                                         "挂帐金额", "卡抵金额", "分抵金额", "赠送金额"};
// The detail window names these two extracts again by their paths in its receipts and payments
// lists, so a path changed here must change there too.
constexpr const char* kTakingsExtract = "lsk\\lsskd.edb";
constexpr const char* kPaymentsExtract = "lsk\\lsfkd.edb";
constexpr const char* kHistoryList = "lsk\\lshbk.edb";

}  // namespace

CashierHistoryWindow::CashierHistoryWindow(StatisticsModule& module) : module_(module) {}

CashierHistoryWindow::~CashierHistoryWindow() {
  // The detail window was created with this form as its owner, so it goes first.
  detail_.reset();
  历史收银.Destroy();
}

std::string CashierHistoryWindow::Area(std::string_view name) const {
  return rt::JoinPath(module_.Context().program_folder, name);
}

void CashierHistoryWindow::CreateControls() {
  const rt::HWND form = 历史收银.Handle();
  标签1.Create(form, "标签1", 0, 0, 800, 32, "  历史收款查询");
  标签1.SetFont({.name = "黑体", .size = 16});
  外形框1.Create(form, "外形框1", 0, 56, 771, 40);
  const rt::HWND row = 外形框1.Handle();
  标签2.Create(row, "标签2", 8, 9, 32, 22, "开始");
  日期框1.Create(row, "日期框1", 43, 9, 112, 22);
  标签3.Create(row, "标签3", 160, 9, 32, 22, "结束");
  日期框2.Create(row, "日期框2", 195, 9, 112, 22);
  标签4.Create(row, "标签4", 320, 9, 43, 22, "收银员");
  组合框1.Create(row, "组合框1", 371, 9, 96, 22);
  按钮2.Create(row, "按钮2", 480, 9, 72, 22, "收银");
  按钮3.Create(row, "按钮3", 552, 8, 72, 22, "交班");
  按钮1.Create(row, "按钮1", 624, 9, 72, 22, "打印");
  历史明细.Create(row, "历史明细", 695, 9, 72, 22, "明细");
  历史表.Create(form, "历史表", 8, 104, 776, 344);
}

bool CashierHistoryWindow::Create() {
  // Must be set before 历史收银.Create: the grid set-up and the name list below use the controls it
  // makes.
  历史收银.On(rt::Event::kCreated, [this] { CreateControls(); });
  历史收银.On(rt::Event::kResized, [this] { Layout(); });
  按钮2.On(rt::Event::kClick, [this] { CashierHistoryQuery(false); });
  按钮3.On(rt::Event::kClick, [this] { CashierHistoryQuery(true); });
  按钮1.On(rt::Event::kClick, [this] { CashierHistoryPrint(); });
  历史明细.On(rt::Event::kClick, [this] { CashierHistoryDetail(); });
  历史表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { CashierHistoryDetail(); });
  rt::FormOptions options;
  options.width = 1024;
  options.height = 486;
  if (!历史收银.Create("历史收银", {}, options)) return false;
  历史收银.Maximise();
  const rt::GridHandle grid = 历史表.Grid();
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, kHistoryColumns);
  for (int c = 0; c < kHistoryColumns; ++c) {
    rt::GridSetCellText(grid, 0, c, kHistoryTitles[c]);
    MarkColumnFieldless(历史表, c, kShownOnly);
  }
  CashierNameListFill();
  Layout();
  return true;
}

void CashierHistoryWindow::CashierNameListFill() {
  组合框1.Clear();
  // Item 0 stands for no cashier filter; CashierHistoryQuery relies on it being first.
  组合框1.AddItem("所有");
  // A cashier who only took money in or only paid out is in one archive alone: each can be chosen.
  std::vector<std::string> names;
  // Held in a local because View only refers to it, and the loop needs the text for both archives.
  const rt::ScopedSecret password = module_.TablePassword();
  for (std::string_view ledger : {kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    rt::TableFile archive;
    if (!archive.Open(ReconciliationLedgerPath(module_.Context().program_folder, ledger), password.View()))
      continue;
    rt::GroupSumSpec spec;
    spec.keys = {"收款人"};
    if (auto rows = archive.GroupSums(spec)) {
      for (const rt::GroupSumRow& row : *rows) {
        std::string name = row.keys[0].ToText();
        // Keeps the first appearance only, so a cashier present in both archives is listed once,
        // in the place the incoming archive gave him.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
      }
    }
  }
  for (const std::string& name : names) 组合框1.AddItem(name);
  组合框1.SetListIndex(0);
}

void CashierHistoryWindow::Layout() {
  const int w = 历史收银.ClientWidth();
  const int h = 历史收银.ClientHeight();
  标签1.Move(0, 标签1.Top(), w, 标签1.Height());
  外形框1.Move(外形框1.Left(), 标签1.Height() + 12, w, 外形框1.Height());
  const int old_top = 历史表.Top();
  const int top = 外形框1.Top() + 外形框1.Height() + 4;
  // The height is held at 0 or more, for a form too low to leave room for the grid.
  历史表.Move(8, top, w - 16, std::max(h - 12 - old_top, 0));
  const int g = 历史表.Width();
  rt::GridSetColumnWidth(历史表.Grid(), 0, g * 15 / 100);
  // Column 1 (交班人) is hidden and gets no text from a query; the others take 15 + 6 * 12 = 87
  // percent of the width.
  rt::GridSetColumnWidth(历史表.Grid(), 1, 0);
  for (int c = 2; c < kHistoryColumns; ++c) rt::GridSetColumnWidth(历史表.Grid(), c, g * 12 / 100);
}

void CashierHistoryWindow::CashierHistoryQuery(bool handed_over) {
  // The extracts an open detail lists are about to be replaced: it would list the new ones under
  // its own period's title.
  detail_.reset();
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  const std::string& folder = module_.Context().program_folder;
  const int chosen = 组合框1.ListIndex();
  // Both no choice (-1) and 所有 (0) become an empty name, which ArchivePeriodCopy takes as every
  // cashier.
  const std::string cashier = chosen <= 0 ? std::string() : 组合框1.ItemText(chosen);
  const rt::DateTime start = 日期框1.Value();
  const rt::DateTime end = 日期框2.Value();
  const std::string incoming = ReconciliationLedgerPath(folder, kIncomingArchiveLedger);
  const std::string outgoing = ReconciliationLedgerPath(folder, kOutgoingArchiveLedger);
  std::string unmade;  // the extract that was not made, named with the ledger it reads
  // The payments are copied only after the takings succeeded, so at most one extract is named as
  // not made.
  if (!ArchivePeriodCopy(incoming, Area(kTakingsExtract), password, start, end, cashier, handed_over))
    unmade = TablesUnopened({incoming}, password, Area(kTakingsExtract));
  else if (!ArchivePeriodCopy(outgoing, Area(kPaymentsExtract), password, start, end, cashier, handed_over))
    unmade = TablesUnopened({outgoing}, password, Area(kPaymentsExtract));
  const rt::GridHandle grid = 历史表.Grid();
  rt::GridSetCellText(grid, 0, 0, handed_over ? "接班人" : "收款人");
  query_title_ = handed_over ? kHandoverQueryTitle : kTakingsQueryTitle;
  query_period_ = PeriodText();
  // Emptied before any failure is reported, so the rows of an earlier query never stand under the
  // new title and period.
  rt::GridSetRowCount(grid, 1);
  // An archive that cannot be read would leave an earlier query's copy to be summed as this one.
  if (!unmade.empty()) {
    rt::StandardMessageBox(unmade, rt::kBoxCritical, {}, 历史收银.Handle());
    return;
  }
  const auto failed = [&](const std::string& reason) {
    rt::StandardMessageBox(FailureText(reason, kTakingsListFailed), rt::kBoxCritical, {}, 历史收银.Handle());
  };
  // Order matters from here: the list is built from the two fresh extracts, then opened and
  // summed.
  if (!HandoverListBuild(Area(kTakingsExtract), Area(kPaymentsExtract), Area(kHistoryList), password))
    return failed(
        TablesUnopened({Area(kTakingsExtract), Area(kPaymentsExtract)}, password, Area(kHistoryList)));
  rt::TableFile list;
  if (!list.Open(Area(kHistoryList), password)) return failed(TableUnread(Area(kHistoryList)).Reason());
  const auto takings = ArchiveTakingsSums(list, handed_over);
  list.Close();
  if (!takings) return failed(TableUnread(Area(kHistoryList)).Reason());
  for (const CashierTakings& t : *takings) {
    const int row = rt::GridAppendRow(grid);
    const double values[] = {t.应收, t.cash, t.挂账, t.卡抵, t.分抵, t.赠送};
    rt::GridSetCellText(grid, row, 0, t.name);
    // The six sums start at column 2, past the hidden column: values[0] goes to 应收金额 and values[5]
    // to 赠送金额.
    for (int c = 0; c < 6; ++c) rt::GridSetCellText(grid, row, c + 2, rt::NumberToText(values[c]));
  }
}

std::string CashierHistoryWindow::PeriodText() const {
  return 日期框1.Value().ToDateText() + "-" + 日期框2.Value().ToDateText();
}

void CashierHistoryWindow::CashierHistoryDetail() {
  const rt::GridHandle grid = 历史表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 0 holds the titles, so only rows from 1 name a cashier; an empty grid ends here as well.
  if (row < 1 || row >= rt::GridRowCount(grid)) {
    rt::StandardMessageBox("请选择姓名");
    return;
  }
  // Only a 收银 query has a detail. After a 交班 query a click or double click on a listed row does
  // nothing.
  if (query_title_ != kTakingsQueryTitle) return;
  CashierDetailRequest request{Area(kHistoryList), 2, rt::GridCellText(grid, row, 0),
                               "收款统计表（" + ShownPeriodText() + "）"};
  // An open detail is given the new cashier and refilled, so there is one detail window at a time.
  if (CashierDetailWindow* open = Detail()) {
    open->SetRequest(std::move(request));
    open->AllList();
    open->BringToFront();
    return;
  }
  detail_ = std::make_unique<CashierDetailWindow>(module_, std::move(request));
  if (detail_->Create(历史收银.Handle())) {
    detail_->Show();
  } else {
    // Dropped on failure, so detail_ does not keep a window that was never made.
    detail_.reset();
  }
}

void CashierHistoryWindow::CashierHistoryPrint() {
  module_.Print().table_print.TablePrintOpen(
      query_title_, {}, "时间：" + ShownPeriodText(), {}, {}, 2, 历史收银.Handle(), 历史表.Grid(), 1,
      rt::JoinPath(module_.Context().goods_folder, "zovo.ini"), 历史收银.Caption());
}

}  // namespace tarvin
