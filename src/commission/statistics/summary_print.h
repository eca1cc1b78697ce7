#pragma once
// The commission summary's printing: the result grid copied cell by cell into the run time's
// printable table, laid out by section [提成统计表] of tck\zovo.ini (read only; missing keys take
// their defaults), then previewed or printed. The printable table's units are tenths of a
// millimetre for margins, heights and widths and quarter points for font sizes, so the page's
// figures (行高 60, a title row of 7 × size, fonts of 4 × size) keep their proportions.
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"
#include "runtime/print/printable_table.h"

namespace tarvin {

struct SummaryPrintRequest {
  rt::GridHandle grid = 0;
  int grid_width = 0;         // the grid control's own width
  std::string settings_file;  // <commission folder>\zovo.ini
  std::string section;        // 提成统计表
  std::string print_title;    // the last run's title
  std::string period_line;    // "统计时间：" + the period text
};

// Lays the grid out in `table`: two empty rows of height 0, the title, the period, the column
// headings (with "序" first when 是否序号 is "真") and the data rows. A grid without a data row
// shows "当前没有可打印的内容。" (title "温馨提示") and builds nothing: false.
bool BuildSummaryPrintTable(const SummaryPrintRequest& request, rt::print::PrintableTable& table);

enum class SummaryPrintOutcome { kNothing, kPreviewed, kPrinted, kNeither };

// BuildSummaryPrintTable, then by 预览: "真" (the default) previews, "假" prints at once, any other
// value does neither. A print that did not happen says why and counts as nothing printed.
SummaryPrintOutcome PrintSummaryTable(const SummaryPrintRequest& request, rt::print::PrintableTable& table);

}  // namespace tarvin
