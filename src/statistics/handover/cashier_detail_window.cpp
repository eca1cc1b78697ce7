/*
 * Shows one cashier's records in a grid by copying up to ten fields of a table, matched by
 * position, under a title row. The three menu lists differ in the table they read, in the titles
 * of columns 4 and 5 and in the caption; they all go through CashDetailFill, which filters on 收款人,
 * writes the rows and adds up the amount columns. The request is the shared state: replacing it
 * leaves the grid as it is until a list runs again. Column count, formats and titles are set once
 * in Create, and a fill relies on them.
 */
#include "statistics/handover/cashier_detail_window.h"

#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

constexpr int kDetailColumns = 10;
// Percent of the grid's width for each column. The fourth is 0, so that field is read and written
// but takes no room; the sum is 97, which keeps the columns inside the grid.
constexpr int kDetailWidthPercent[kDetailColumns] = {16, 18, 21, 0, 7, 7, 7, 7, 7, 7};

}  // namespace

CashierDetailWindow::CashierDetailWindow(StatisticsModule& module, CashierDetailRequest request)
    : module_(module), request_(std::move(request)) {}

CashierDetailWindow::~CashierDetailWindow() { 收银明细.Destroy(); }

bool CashierDetailWindow::Create(rt::HWND owner) {
  // The handlers are set before 收银明细.Create, because the controls are made in kCreated and the
  // grid set-up further down needs them to exist.
  收银明细.On(rt::Event::kCreated, [this] {
    const rt::HWND form = 收银明细.Handle();
    工具条1.Create(form, "工具条1", 0, 0, 600, 32);
    工具条1.AddButton("打印");
    工具条1.AddButton("查询", {}, rt::ToolButtonStyle::kDropDown);
    收银明细统计表.Create(form, "收银明细统计表", 8, 36, 600, 300);
  });
  收银明细.On(rt::Event::kResized, [this] { Layout(); });
  工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& e) {
    if (e.item == 0) Print();
    if (e.item == 1) 工具条1.DropDownMenu(1, 收银明细.Menu(), "查询明细");
  });
  工具条1.On(rt::Event::kDropDown, [this](rt::ControlEvent& e) {
    if (e.item == 1) 工具条1.DropDownMenu(1, 收银明细.Menu(), "查询明细");
  });
  rt::FormMenu& menu = 收银明细.Menu();
  menu.Add({}, "查询明细", "查询明细");
  menu.Add("查询明细", "查询收入单", "查询收入单");
  menu.Add("查询明细", "查询付款单", "查询付款单");
  menu.Add("查询明细", "查询所有单", "查询所有单");
  menu.SetVisible("查询明细", false);
  menu.On("查询收入单", [this] { ReceiptsList(); });
  menu.On("查询付款单", [this] { PaymentsList(); });
  menu.On("查询所有单", [this] { AllList(); });
  rt::FormOptions options;
  options.width = 800;
  options.height = 480;
  options.owner = owner;
  if (!收银明细.Create("收银明细", {}, options)) return false;
  收银明细.Maximise();

  const rt::GridHandle grid = 收银明细统计表.Grid();
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetColumnCount(grid, kDetailColumns);
  rt::GridSetRowCount(grid, 1);
  for (int c = 0; c < kDetailColumns; ++c) MarkColumnFieldless(收银明细统计表, c, kShownOnly);
  // The titles are the archive's own field names.
  rt::TableFile archive;
  const std::string archive_path =
      ReconciliationLedgerPath(module_.Context().program_folder, kIncomingArchiveLedger);
  if (archive.Open(archive_path, module_.TablePassword().View())) {
    // Field numbers start at 1 and grid columns at 0, so field 5 titles column 4.
    for (int i = 1; i <= kDetailColumns && i <= archive.FieldCount(); ++i)
      rt::GridSetCellText(grid, 0, i - 1, archive.FieldName(i));
  } else {
    rt::StandardMessageBox(UnreadText(TableUnread(archive_path), "收银明细不能列出"), rt::kBoxCritical, {},
                           收银明细.Handle());
  }
  archive.Close();
  rt::GridSetAlignment(grid, 0, 0, 0, kDetailColumns - 1, 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, kDetailColumns - 1, rt::kGridBold);
  for (int c = 4; c < kDetailColumns; ++c) {
    rt::GridSetColumnKind(grid, c, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(grid, c, 2);
  }
  Layout();
  // Comes after the archive's titles, since AllList writes its own over columns 4 and 5.
  AllList();
  return true;
}

// A client width of 816 gives a grid of 800, and column 0 then gets 800 * 16 / 100 = 128.
void CashierDetailWindow::Layout() {
  const rt::GridHandle grid = 收银明细统计表.Grid();
  const int width = 收银明细.ClientWidth() - 16;
  收银明细统计表.Move(8, 收银明细统计表.Top(), width, 收银明细.ClientHeight() - 40);
  for (int c = 0; c < kDetailColumns; ++c)
    rt::GridSetColumnWidth(grid, c, width * kDetailWidthPercent[c] / 100);
}

std::string CashierDetailWindow::LedgerOrExtract(const char* ledger, const char* extract) const {
  const std::string& folder = module_.Context().program_folder;
  // Outside mode 1 the path is an extract that the history query has to have written first; it is
  // read as it was left.
  return request_.mode == 1 ? ReconciliationLedgerPath(folder, ledger) : rt::JoinPath(folder, extract);
}

void CashierDetailWindow::SetAmountTitles(const char* due, const char* cash) {
  rt::GridSetCellText(收银明细统计表.Grid(), 0, 4, due);
  rt::GridSetCellText(收银明细统计表.Grid(), 0, 5, cash);
}

void CashierDetailWindow::ReceiptsList() {
  SetAmountTitles("应收金额", "现收金额");
  CashDetailFill(LedgerOrExtract("spdzd", "lsk\\lsskd.edb"));
  // Set after the fill, because CashDetailFill puts the request's title in the caption, also when
  // the read fails.
  收银明细.SetCaption(request_.cashier + "现金收入统计表");
}

void CashierDetailWindow::PaymentsList() {
  SetAmountTitles("应付金额", "现付金额");
  CashDetailFill(LedgerOrExtract("gjdzd", "lsk\\lsfkd.edb"));
  收银明细.SetCaption(request_.cashier + "现金付出统计表");
}

void CashierDetailWindow::AllList() {
  SetAmountTitles("应(收)付", "现(收)付");
  CashDetailFill(request_.list_table);
}

void CashierDetailWindow::CashDetailFill(const std::string& table_path) {
  const rt::GridHandle grid = 收银明细统计表.Grid();
  rt::GridSetRowCount(grid, 1);
  rt::TableFilter mine;
  mine.Equals("收款人", request_.cashier);
  rt::TableFile table;
  // Stays without a value when the table does not open or the read fails. A cashier without
  // records gives an empty vector instead, which still gets its 合计 row.
  std::optional<std::vector<rt::FieldRow>> rows;
  if (table.Open(table_path, module_.TablePassword().View())) {
    std::vector<std::string> fields;
    for (int i = 1; i <= kDetailColumns && i <= table.FieldCount(); ++i) fields.push_back(table.FieldName(i));
    rows = table.ReadFields(fields, mine);
  }
  table.Close();
  if (!rows) {
    // Takings that were not read get no 合计: a total of zeros would stand for them.
    收银明细.SetCaption(request_.cashier + request_.title);
    rt::StandardMessageBox(UnreadText(TableUnread(table_path), "收银明细不能列出"), rt::kBoxCritical, {},
                           收银明细.Handle());
    return;
  }
  const int n = static_cast<int>(rows->size());
  // The title row, n records and 合计: three records make five rows, with the total in row 4.
  rt::GridSetRowCount(grid, n + 2);
  for (int r = 0; r < n; ++r) {
    const std::vector<rt::Value>& values = (*rows)[r].values;
    // The amount columns (from 4) show, and add up, as their cents.
    for (int c = 0; c < static_cast<int>(values.size()); ++c) {
      const rt::Value& v = values[c];
      rt::GridSetCellText(grid, r + 1, c,
                          c == 0   ? v.ToDateTime().ToText()
                          : c >= 4 ? CentsTextOf(v.ToText())
                                   : v.ToText());
    }
  }
  收银明细.SetCaption(request_.cashier + request_.title);
  const int total = n + 1;
  rt::GridSetCellText(grid, total, 0, "合计");
  // The amount columns' sums are money: summed here and kept to the cent.
  for (int c = 4; c < kDetailColumns; ++c) {
    double sum = 0;
    // Adds the cell texts written above, so the total agrees with the cents shown in the column.
    for (int r = 1; r <= n; ++r) sum += rt::TextToNumber(rt::GridCellText(grid, r, c));
    rt::GridSetCellText(grid, total, c, MoneyText(sum));
  }
}

void CashierDetailWindow::Print() {
  module_.Print().table_print.TablePrintOpen(收银明细.Caption(), {}, {}, {}, {}, 2, 收银明细.Handle(),
                                             收银明细统计表.Grid(), 1, {}, {});
}

}  // namespace tarvin
