/*
 * Registers an opener with the statistics module for each of four kinds of window. Three keep
 * their window in a shared OpenWindows and go through OpenOrRaise; the hint summary is made afresh
 * at each call and is gone when the modal run returns.
 */
#include "statistics/query_windows.h"

#include <memory>

#include "statistics/fund_doc_query_window.h"
#include "statistics/handover/cashier_history_window.h"
#include "statistics/handover/shift_handover_window.h"
#include "statistics/hint_summary_window.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

// Brings an open window to the front, or makes and shows a new one.
template <typename Window>
void OpenOrRaise(std::unique_ptr<Window>& window, StatisticsModule& module) {
  // A closed window can still have its object, so Exists decides; the assignment below then
  // replaces that object.
  if (window && window->Exists()) {
    window->BringToFront();
    return;
  }
  window = std::make_unique<Window>(module);
  if (window->Create()) {
    window->Show();
  } else {
    window.reset();
  }
}

struct OpenWindows {
  std::unique_ptr<ShiftHandoverWindow> shift_handover;
  std::unique_ptr<CashierHistoryWindow> cashier_history;
  std::unique_ptr<FundDocQueryWindow> fund_documents;
};

}  // namespace

void RegisterStatisticsQueryWindows(StatisticsModule& module) {
  // The three openers hold copies of this pointer, and the windows go when the last copy does.
  auto open = std::make_shared<OpenWindows>();
  module.RegisterWindow(StatisticsWindow::kShiftHandover,
                        [open](StatisticsModule& m) { OpenOrRaise(open->shift_handover, m); });
  module.RegisterWindow(StatisticsWindow::kReconciliationHints, [](StatisticsModule& m) {
    HintSummaryWindow window(m);
    if (window.Create()) window.ShowModal();
  });
  module.RegisterWindow(StatisticsWindow::kCashierHistory,
                        [open](StatisticsModule& m) { OpenOrRaise(open->cashier_history, m); });
  module.RegisterWindow(StatisticsWindow::kFundDocumentQuery,
                        [open](StatisticsModule& m) { OpenOrRaise(open->fund_documents, m); });
}

}  // namespace tarvin
