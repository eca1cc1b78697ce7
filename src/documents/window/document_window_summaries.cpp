// The summaries of the document window: the pending lists' print buttons, 选择框1 ticking every
// query result, and 批量按钮 opening the history summary of the ticked results.
#include "documents/window/doc_summary.h"
#include "documents/window/document_window.h"

namespace tarvin {

void DocumentWindow::PrintPendingLists(int list) {
  const std::pair<rt::GridControl*, const char*> lists[] = {{&期内表格, "期内订货单据汇总表"},
                                                            {&过期表格, "过期订货单据汇总表"},
                                                            {&待验表格, "仓库待验单据汇总表"},
                                                            {&退回表格, "仓库退回单据汇总表"}};
  if (list < 0 || list >= 4) return;
  PrintPendingList(lists[list].first->Grid(), lists[list].second);
}

void DocumentWindow::ToggleAllQueryResults() {
  const bool ticked = 选择框1.Value() == 1;
  选择框1.SetCaption(ticked ? "全取消" : "全选");
  // Ticking by program opens no document.
  choosing_by_program_ = true;
  for (int i = 0; i < 查询结果框.Count(); ++i) 查询结果框.SetTicked(i, ticked);
  choosing_by_program_ = false;
}

void DocumentWindow::OpenBatchSummary() {
  // Built from the ticks of this moment: a second click builds it again.
  summary_ = std::make_unique<HistorySummaryWindow>(module_);
  if (!summary_->Open(*this)) summary_.reset();
}

}  // namespace tarvin
