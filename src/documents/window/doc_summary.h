#pragma once
// The document window's printed summaries, through the grid's direct print (its preview, whose
// print button prints): a pending list with the rows it shows, and the history summary
// "历史单据汇总表" (form 5) of the ticked query results, one row per document with its six checkout
// amounts and a total row. Titles print in 黑体 18 bold, centred; what the screen shows is left as
// it was.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/doc_queries.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class DocumentWindow;
class DocumentsModule;

// A pending list printed as it shows: every cell on white paper (the screen keeps its colours),
// the number (column 1) and date (column 3) columns at least as wide as their texts. Opens the
// print preview; false when the grid is gone.
bool PrintPendingList(rt::GridHandle grid, std::string_view title);

// The history summary's grid: 11 columns, the header row, a row per number in order (a number
// without a record holds only its row number) and the total row, "合计" with the sums of the six
// amount columns, shown with 2 decimal places.
void FillHistorySummary(rt::GridHandle grid, const std::vector<std::string>& numbers,
                        const std::vector<std::optional<DocSummaryRecord>>& records);
// Column c of the report takes trunc(grid width × its share); the last column keeps its width.
void SizeHistorySummaryColumns(rt::GridHandle grid, int width);

// Form 5: made over the document window's line area, not modal, owned by the document window, and
// built once from the ticks of 查询结果框 at that moment.
class HistorySummaryWindow {
 public:
  explicit HistorySummaryWindow(DocumentsModule& module) : module_(module) {}
  ~HistorySummaryWindow() { 汇总窗体.Destroy(); }
  HistorySummaryWindow(const HistorySummaryWindow&) = delete;
  HistorySummaryWindow& operator=(const HistorySummaryWindow&) = delete;

  // Makes, fills and shows the window; false when it could not be made or filled.
  bool Open(DocumentWindow& owner);
  bool IsOpen() const { return 汇总窗体.Exists(); }

  // False, after saying which table it could not read, when the ticked documents could not be read.
  bool LoadHistorySummary(DocumentWindow& owner);
  void PrintHistorySummary();
  void LayoutHistorySummary();

  rt::Form 汇总窗体;
  rt::Panel 外形框4;
  rt::Label 标签4;
  rt::Button 按钮1;
  rt::Button 位图按钮1;
  rt::GridControl 历史单据汇总表;

 private:
  DocumentsModule& module_;
  bool loaded_ = false;
};

}  // namespace tarvin
