/*
 * Prints the document window's grids and builds the history summary window. Open makes the form,
 * whose creation handler makes the controls and calls LoadHistorySummary; that reads the ticked
 * documents, passes them to FillHistorySummary and lays the window out. loaded_ carries the
 * outcome from the handler back to Open, which then shows the form or destroys it. Both print
 * paths end in PreviewWithTitle.
 */
#include "documents/window/doc_summary.h"

#include <array>
#include <cstdint>

#include "core/entry_fields.h"
#include "documents/documents_entry.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/grid/grid_print.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
// The row number, four describing columns and six amounts: 1 + 4 + 6 = 11, so the amounts take
// columns 5 to 10.
constexpr int kSummaryColumns = 11;
constexpr int kFirstAmountColumn = 5;
// Column c's share of the report's width; column 10 keeps the grid's default width.
constexpr std::array<double, 10> kColumnShares = {0.04, 0.11, 0.10, 0.14, 0.10, 0.10, 0.08, 0.08, 0.08, 0.08};

// The title of both summaries; a wide table is shrunk to the page's width rather than split into
// pages across.
bool PreviewWithTitle(rt::GridHandle grid, std::string_view title) {
  // A title the grid refuses ends the print here, before the fit option is set or a preview opens.
  if (!rt::GridSetPrintTitle(grid, title, "黑体", 18, true, 2)) return false;
  rt::GridSetPrintOption(grid, rt::kGridPrintFit, 2);
  return rt::GridPrintPreview(grid);
}

// The last column comes from the grid's present count, so the columns must be set before this
// runs.
void FormatHeadingRow(rt::GridHandle grid) {
  const int last = rt::GridColumnCount(grid) - 1;
  rt::GridSetBackColour(grid, 0, 0, 0, last, rt::GridColourOf(grid, rt::GridColour::kHeader));
  rt::GridSetAlignment(grid, 0, 0, 0, last, 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, last, rt::kGridBold);
}

}  // namespace

bool PrintPendingList(rt::GridHandle grid, std::string_view title) {
  if (!rt::GridExists(grid)) return false;
  rt::GridSetPrintOption(grid, rt::kGridPrintBackColour, kWhite);
  for (int column : {1, 3}) rt::GridSetColumnPrintOption(grid, column, rt::kGridColumnPrintFitsText, 1);
  // The result is held, not returned at once, so that the paper colour goes back to its default
  // after a failed preview too.
  const bool shown = PreviewWithTitle(grid, title);
  rt::GridSetPrintOption(grid, rt::kGridPrintBackColour, rt::kGridDefaultColour);
  return shown;
}

// Row r reads both vectors at r - 1, so records must hold at least as many entries as numbers.
void FillHistorySummary(rt::GridHandle grid, const std::vector<std::string>& numbers,
                        const std::vector<std::optional<DocSummaryRecord>>& records) {
  const int n = static_cast<int>(numbers.size());
  rt::GridClear(grid);
  // The two extra rows are the heading and the total: 3 documents make 5 rows, documents in 1 to 3
  // and the total in 4.
  rt::GridSetRowCount(grid, n + 2);
  rt::GridSetColumnCount(grid, kSummaryColumns);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetCellText(grid, 0, 0, "序");
  const std::vector<std::string> titles = rt::Split(
      "日期/单据编号/单位名称（仓库）/对应仓库/应收金额/现收金额/挂账金额/储值抵扣/积分抵扣/赠送抹尾", "/");
  for (std::size_t i = 0; i < titles.size(); ++i)
    rt::GridSetCellText(grid, 0, static_cast<int>(i) + 1, titles[i]);
  FormatHeadingRow(grid);
  for (int row = 1; row <= n; ++row) {
    rt::GridSetCellText(grid, row, 0, std::to_string(row));
    const std::optional<DocSummaryRecord>& record = records[static_cast<std::size_t>(row - 1)];
    if (!record) continue;
    rt::GridSetCellText(grid, row, 1, record->date.ToDateText());
    rt::GridSetCellText(grid, row, 2, numbers[static_cast<std::size_t>(row - 1)]);
    rt::GridSetCellText(grid, row, 3, record->party);
    rt::GridSetCellText(grid, row, 4, record->warehouse);
    // A shorter list leaves its last cells blank; a seventh amount would fall outside the 11
    // columns.
    for (std::size_t l = 0; l < record->amounts.size() && l < 6; ++l)
      rt::GridSetCellText(grid, row, kFirstAmountColumn + static_cast<int>(l), record->amounts[l]);
  }
  for (int column = kFirstAmountColumn; column < kSummaryColumns; ++column) {
    rt::GridSetColumnKind(grid, column, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(grid, column, 2);
    // Without documents the range 1 to n would run backwards, so no sum is set.
    if (n > 0) rt::GridSetColumnSum(grid, column, 1, n, n + 1);
  }
  rt::GridSetCellText(grid, n + 1, 1, "合计");
}

// The shares add up to 0.91. At a width of 786, column 0 takes trunc(31.44) = 31 and column 1
// trunc(86.46) = 86.
void SizeHistorySummaryColumns(rt::GridHandle grid, int width) {
  for (std::size_t c = 0; c < kColumnShares.size(); ++c)
    rt::GridSetColumnWidth(grid, static_cast<int>(c), static_cast<int>(width * kColumnShares[c]));
}

bool HistorySummaryWindow::Open(DocumentWindow& owner) {
  汇总窗体.On(rt::Event::kCreated, [this, &owner] {
    const rt::HWND f = 汇总窗体.Handle();
    外形框4.Create(f, "外形框4", 4, 0, 792, 48, true);
    标签4.Create(外形框4.Handle(), "标签4", 3, 8, 786, 32, "单据汇总");
    标签4.SetFont({.name = "宋体", .size = 14});
    标签4.SetAlign(rt::TextAlign::kCentre);
    按钮1.Create(外形框4.Handle(), "按钮1", 616, 8, 80, 24, "打印");
    位图按钮1.Create(外形框4.Handle(), "位图按钮1", 696, 8, 80, 24, "关闭");
    历史单据汇总表.Create(f, "历史单据汇总表", 4, 48, 786, 544);
    // The label spans x 3 to 789 and the buttons start at 616 in the same panel, so they are
    // raised above it.
    按钮1.BringToFront();
    位图按钮1.BringToFront();
    按钮1.On(rt::Event::kClick, [this] { PrintHistorySummary(); });
    位图按钮1.On(rt::Event::kClick, [this] { 汇总窗体.Close(); });
    汇总窗体.On(rt::Event::kResized, [this] { LayoutHistorySummary(); });
    loaded_ = LoadHistorySummary(owner);
  });
  rt::FormOptions options;
  options.width = 800;
  options.height = 600;
  options.owner = owner.Handle();
  // Cleared before Create, whose creation handler sets it, so an earlier result cannot pass for
  // this one.
  loaded_ = false;
  if (!汇总窗体.Create("汇总窗体", "历史单据汇总表", options)) return false;
  // A summary whose documents could not be read is not shown: its rows would hold numbers only.
  if (!loaded_) {
    汇总窗体.Destroy();
    return false;
  }
  汇总窗体.Show();
  return true;
}

bool HistorySummaryWindow::LoadHistorySummary(DocumentWindow& owner) {
  // Over the document window's line area, as wide as the line grid.
  汇总窗体.Move(owner.Left() + 8, owner.Top() + owner.LineAreaTop() + 16, owner.LineGridWidth() + 8,
                汇总窗体.Height());
  // This caption is also the print title: PrintHistorySummary reads it back from the label.
  标签4.SetCaption(owner.QueryPeriodText() + "单据汇总表");
  const std::vector<std::string> numbers = owner.TickedQueryResults();
  // False when another long step is already running; that step is not this method's to end, so
  // each EndLongStep below depends on busy.
  const bool busy = owner.BeginLongStep();
  std::vector<std::optional<DocSummaryRecord>> records;
  ReadResult read = ReadResult::Loaded();
  {
    // The inner block limits the password's life to the read; it is gone before any message or
    // grid work.
    const rt::ScopedSecret password = module_.TablePassword();
    read = ReadDocSummaryRecords(owner.QueryResultsTable(), password.View(), numbers, records);
  }
  if (!read) {
    // The busy state ends before the message box, which waits for the user.
    if (busy) owner.EndLongStep();
    rt::StandardMessageBox(UnreadText(read, "历史单据不能汇总"), rt::kBoxCritical, {}, owner.Handle());
    return false;
  }
  FillHistorySummary(历史单据汇总表.Grid(), numbers, records);
  // The summary is printed, never stored: a cell typed over changes only the page.
  for (int column = 0; column < kFirstAmountColumn; ++column)
    MarkColumnFieldless(历史单据汇总表, column, kShownOnly);
  if (busy) owner.EndLongStep();
  // The layout follows the fill because the column widths need the columns the fill makes.
  LayoutHistorySummary();
  return true;
}

void HistorySummaryWindow::PrintHistorySummary() {
  const rt::GridHandle grid = 历史单据汇总表.Grid();
  // The report's two print values: the left and the top margin.
  rt::GridSetPrintMargin(grid, 1, 100);
  rt::GridSetPrintMargin(grid, 3, 100);
  PreviewWithTitle(grid, 标签4.Caption());
}

void HistorySummaryWindow::LayoutHistorySummary() {
  // Without the grid there is nothing to size.
  if (!历史单据汇总表.Exists()) return;
  const int w = 汇总窗体.ClientWidth();
  const int h = 汇总窗体.ClientHeight();
  历史单据汇总表.Move(历史单据汇总表.Left(), 历史单据汇总表.Top(), w - 4, h - 外形框4.Height());
  外形框4.Move(外形框4.Left(), 外形框4.Top(), w, 外形框4.Height());
  标签4.Move(标签4.Left(), 标签4.Top(), w - 12, 标签4.Height());
  // The buttons keep to the right edge: with a client width of 800 and both 80 wide, they stand at
  // 712 and 632.
  位图按钮1.Move(w - 位图按钮1.Width() - 8, 位图按钮1.Top());
  按钮1.Move(w - 位图按钮1.Width() - 8 - 按钮1.Width(), 按钮1.Top());
  SizeHistorySummaryColumns(历史单据汇总表.Grid(), 历史单据汇总表.Width());
}

}  // namespace tarvin
