/*
 * Filters one year's documents by period, customer or both into a scratch table and shows the copy
 * in a grid with a total row. Create must succeed first: its created event builds the controls,
 * and it sets scratch_, which a run writes and FillFromScratch reads back. ReconHintSummary checks
 * the ticks and dates, empties the grid, picks the source table by the start date's year, copies
 * the matching records and hands over to FillFromScratch. Print takes the grid as the last run
 * left it, even if the filters have been changed since.
 */
#include "statistics/hint_summary_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/year_letters.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_rows.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

constexpr int kHintColumns = 5;
// Shares of the grid's width, applied by Layout. They add up to 0.99: a grid 784 wide gets 94, 70,
// 117, 47 and 446 after truncation, 774 in all, so the columns stay within the grid.
constexpr double kHintWidths[kHintColumns] = {0.12, 0.09, 0.15, 0.06, 0.57};

}  // namespace

HintSummaryWindow::HintSummaryWindow(StatisticsModule& module) : module_(module) {}

// The handlers set in Create capture this window, so the form goes before the members they use.
HintSummaryWindow::~HintSummaryWindow() { 对账提示汇总.Destroy(); }

void HintSummaryWindow::CreateControls() {
  const rt::HWND form = 对账提示汇总.Handle();
  标签4.Create(form, "标签4", 0, 0, 800, 32, "对账提示汇总", {.align = rt::TextAlign::kCentre});
  标签4.SetFont({.name = "黑体", .size = 16});
  对账操作框.Create(form, "对账操作框", 8, 36, 784, 64, true);
  const rt::HWND panel = 对账操作框.Handle();
  选择框1.Create(panel, "选择框1", 8, 6, 120, 22, "是否指定时间");
  标签1.Create(panel, "标签1", 136, 8, 72, 20, "开始时间：");
  日期框1.Create(panel, "日期框1", 208, 6, 112, 22);
  标签2.Create(panel, "标签2", 328, 8, 72, 20, "结束时间：");
  日期框2.Create(panel, "日期框2", 400, 6, 112, 22);
  选择框2.Create(panel, "选择框2", 8, 34, 120, 22, "是否指定客户");
  标签20.Create(panel, "标签20", 136, 36, 72, 20, "客户名称：");
  客户名称框.Create(panel, "客户名称框", 208, 34, 304, 22);
  统计.Create(panel, "统计", 600, 20, 80, 26, "统计");
  打印按钮.Create(panel, "打印按钮", 690, 20, 80, 26, "打印");
  对账查询表.Create(form, "对账查询表", 8, 108, 784, 360);
}

// The handlers are set before the form is made, because the created event runs CreateControls and
// the code after the form's Create already uses those controls. Returns false only when the form
// cannot be made; a missing document table or an unreadable customer table gives a message and the
// window still opens.
bool HintSummaryWindow::Create() {
  对账提示汇总.On(rt::Event::kCreated, [this] { CreateControls(); });
  对账提示汇总.On(rt::Event::kResized, [this] { Layout(); });
  选择框1.On(rt::Event::kClick, [this] { PeriodTicked(); });
  选择框2.On(rt::Event::kClick, [this] { CustomerTicked(); });
  统计.On(rt::Event::kClick, [this] { ReconHintSummary(); });
  打印按钮.On(rt::Event::kClick, [this] { Print(); });
  rt::FormOptions options;
  options.width = 800;
  options.height = 480;
  if (!对账提示汇总.Create("对账提示汇总", {}, options)) return false;
  对账提示汇总.Maximise();
  const rt::DateTime today = rt::Now().DatePart();
  日期框1.SetValue(today);
  日期框2.SetValue(today);
  const SharedContext& context = module_.Context();
  scratch_ = module_.ProgramArea("lsk") + "\\zztj.edb";
  if (!rt::FileExists(SourceOf(日期框1.Value().Year()))) rt::StandardMessageBox(kNoHintData);
  // No customer table leaves the list empty; one that cannot be read is said.
  const std::string customer_table = rt::JoinPath(context.customer_folder, "khsz.edb");
  if (rt::FileExists(customer_table)) {
    rt::TableFile customers;
    std::optional<std::vector<rt::FieldRow>> names;
    // names stays empty when the open or the read fails, so both failures end in the one message
    // below.
    if (customers.Open(customer_table, module_.TablePassword().View()))
      names = customers.ReadFields({"单位名称"});
    if (!names) {
      rt::StandardMessageBox(UnreadText(TableUnread(customer_table), "不能列出单位"), rt::kBoxCritical);
    } else {
      for (const rt::FieldRow& row : *names) 客户名称框.AddItem(row.values[0].ToText());
    }
  }
  SetUpGrid();
  // Matches the unticked boxes. A disabled date box keeps its value, and a run by customer alone
  // still takes its year from 日期框1.
  日期框1.SetEnabled(false);
  日期框2.SetEnabled(false);
  客户名称框.SetEnabled(false);
  Layout();
  return true;
}

// Row 0 is one merged cell for the caption of the run, row 1 holds the column titles. Both are
// fixed, and a run cuts the grid back to these two rows, so the titles need writing just once.
void HintSummaryWindow::SetUpGrid() {
  const rt::GridHandle grid = 对账查询表.Grid();
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetColumnCount(grid, kHintColumns);
  rt::GridSetRowCount(grid, 2);
  rt::GridSetFixedRows(grid, 2);
  rt::GridMerge(grid, 0, 0, 0, kHintColumns - 1);
  const char* titles[kHintColumns] = {"日期", "单据编号", "客户名称", "金额", "对账提示内容"};
  for (int c = 0; c < kHintColumns; ++c) {
    rt::GridSetCellText(grid, 1, c, titles[c]);
    MarkColumnFieldless(对账查询表, c, kShownOnly);
  }
  rt::GridSetFontStyle(grid, 1, 0, 1, kHintColumns - 1, rt::kGridBold);
}

void HintSummaryWindow::Layout() {
  const int w = 对账提示汇总.ClientWidth();
  const int h = 对账提示汇总.ClientHeight();
  标签4.Move(0, 标签4.Top(), w, 标签4.Height());
  对账操作框.Move(8, 对账操作框.Top(), w - 16, 对账操作框.Height());
  对账查询表.Move(8, 对账查询表.Top(), w - 16, std::max(h - 对账查询表.Top() - 8, 0));
  // Placed from right to left, one from the other, so the order matters. In a client width of 1000
  // the panel is 984 wide, 打印按钮 goes to 896, 统计 to 814, and 客户名称框 is left with 814 - 208 - 4 =
  // 602.
  打印按钮.Move(对账操作框.Width() - 打印按钮.Width() - 8, 打印按钮.Top());
  统计.Move(打印按钮.Left() - 统计.Width() - 2, 统计.Top());
  客户名称框.Move(客户名称框.Left(), 客户名称框.Top(), std::max(统计.Left() - 客户名称框.Left() - 4, 0),
                  客户名称框.Height());
  const int g = 对账查询表.Width();
  for (int c = 0; c < kHintColumns; ++c)
    rt::GridSetColumnWidth(对账查询表.Grid(), c, static_cast<int>(g * kHintWidths[c]));
}

// The tick decides, not the enabled state: ReconHintSummary reads the box's value again when it
// runs.
void HintSummaryWindow::PeriodTicked() {
  const bool on = 选择框1.Value() == 1;
  选择框1.SetCaption(on ? "指定统计时间" : "取消指定时间");
  日期框1.SetEnabled(on);
  日期框2.SetEnabled(on);
}

void HintSummaryWindow::CustomerTicked() {
  const bool on = 选择框2.Value() == 1;
  选择框2.SetCaption(on ? "指定客户名称" : "取消指定统计");
  客户名称框.SetEnabled(on);
}

void HintSummaryWindow::ReconHintSummary() {
  const bool period = 选择框1.Value() == 1;
  const bool customer = 选择框2.Value() == 1;
  if (!period && !customer) {
    rt::StandardMessageBox(kNoFilterChosen, rt::kBoxCritical);
    return;
  }
  const rt::DateTime start = 日期框1.Value().DatePart();
  const rt::DateTime end = 日期框2.Value().DatePart();
  // The summary reads one year's table: a period across a year end would be cut silently.
  if (period && start.Year() != end.Year()) {
    rt::StandardMessageBox("必须选择同一年", rt::kBoxCritical);
    return;
  }
  const std::string name = 客户名称框.Text();
  const std::string dates = start.ToDateText() + "-" + end.ToDateText();
  rt::TableFilter filter;
  std::string caption;
  if (period) {
    // A start after the end takes the end day only.
    filter.DateBetween("日期", std::min(start, end), end);
    caption = customer ? "时间：" + dates + "/客户：" + name : "统计时间：" + dates;
  } else {
    caption = "客户：" + name;
  }
  if (customer) filter.Equals("单位名", name);
  const rt::GridHandle grid = 对账查询表.Grid();
  // Drops the rows of the previous run before the source is looked at, so a run that fails leaves
  // an empty grid under the new caption and not old results.
  rt::GridSetRowCount(grid, 2);
  rt::GridSetCellText(grid, 0, 0, caption);
  // The period's year gives the table (the start's year when only a customer is chosen).
  const std::string source_path = SourceOf(start.Year());
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  rt::TableFile source;
  if (!rt::FileExists(source_path)) {
    // Nothing of another year may stay in the scratch table either.
    rt::RemoveFile(scratch_);
    rt::RemoveFile(rt::MemoCompanionPath(scratch_));
    rt::StandardMessageBox(kNoHintData);
    return;
  }
  if (!source.Open(source_path, password)) {
    // There but unreadable: said with its file, never as a year without documents.
    rt::StandardMessageBox(UnreadText(TableUnread(source_path), "统计没有完成"), rt::kBoxCritical);
    return;
  }
  // These five fields are the ones FillFromScratch reads by name; a change to one list needs the
  // same change in the other.
  if (!source.CopyTo(scratch_, filter, {"日期", "单据号", "单位名", "金额", "综合"}, password)) {
    // The year's documents read or the scratch table written, whichever failed, with why.
    rt::StandardMessageBox(FailureText(TablesUnopened({source_path}, password, scratch_), "统计没有完成"),
                           rt::kBoxCritical);
    return;
  }
  source.Close();
  FillFromScratch();
}

std::string HintSummaryWindow::SourceOf(int year) const {
  return rt::JoinPath(module_.Context().sales_folder, YearLetters(year) + "spltt.edb");
}

// Reads the scratch table into memory, then adds a row per record and a total row below the
// titles. Without records the grid keeps its two title rows and gets no total.
void HintSummaryWindow::FillFromScratch() {
  rt::TableFile table;
  if (!table.Open(scratch_, module_.TablePassword().View())) return;
  const auto rows = table.ReadFields({"日期", "单据号", "单位名", "金额", "综合"});
  table.Close();
  if (!rows || rows->empty()) return;
  const rt::GridHandle grid = 对账查询表.Grid();
  // The rows are made at once and filled a block at a time: a year's documents are a hundred
  // thousand rows.
  const int first = rt::GridRowCount(grid);
  // One row more than the records, for the total: 3 records under 2 title rows give 6 rows, the
  // records in rows 2 to 4 and the total in row 5.
  rt::GridSetRowCount(grid, first + static_cast<int>(rows->size()) + 1);
  constexpr int kHintRowsPerBlock = 1024;
  rt::GridRows block;
  double total = 0;
  int row = first;
  for (const rt::FieldRow& record : *rows) {
    block.AddRow();
    block.SetText(0, record.values[0].ToDateTime().ToDateText());
    for (int c = 1; c < 3; ++c) block.SetText(c, record.values[c].ToText());
    // The total adds up the text shown in the column, not the stored amount, so it agrees with the
    // cells above it.
    const std::string amount = CentsTextOf(record.values[3].ToText());
    block.SetText(3, amount);
    total += rt::TextToNumber(amount);
    const std::string summary = record.values[4].ToText();
    const std::vector<std::string> items = rt::Split(summary, "$");
    // The hint is the fourth piece between the $ signs: a$b$c$d$e shows d. A text with fewer than
    // five pieces is shown whole.
    block.SetText(4, items.size() >= 5 ? items[3] : summary);
    if (block.RowCount() == kHintRowsPerBlock) {
      // row is still the block's last row here, hence the + 1: the first full block ends at row
      // 1025 and goes in at 1025 - 1024 + 1 = 2.
      rt::GridSetRows(grid, row - kHintRowsPerBlock + 1, block);
      block.Clear();
    }
    ++row;
  }
  // row has already passed the last record, so there is no + 1: with 1500 records it ends at 1502,
  // 476 are left over and they start at row 1026. A multiple of 1024 leaves nothing to write.
  if (block.RowCount() > 0) rt::GridSetRows(grid, row - block.RowCount(), block);
  rt::GridSetCellText(grid, row, 0, "合计");
  rt::GridSetCellText(grid, row, 3, MoneyText(total));
}

void HintSummaryWindow::Print() {
  module_.Print().table_print.TablePrintOpen("对账提示内容汇总表", {}, {}, {}, {}, 2, 对账提示汇总.Handle(),
                                             对账查询表.Grid(), 1, {}, {});
}

}  // namespace tarvin
