/*
 * Turns a type and kind into an open window. Types 1 and 2 lead to the report window owned here
 * through window_, which needs ui_ set beforehand; types 3 and 4 choose by the stored commission
 * scheme, and other types by kind. Those last two paths run callbacks from openers_, so
 * registration must come first.
 */
#include "statistics/statistics_entry.h"

#include "core/commission_mode.h"
#include "runtime/controls/dialogs.h"
#include "statistics/report_window.h"

namespace tarvin {

StatisticsModule::StatisticsModule(const SharedContext& context) : SubApplicationModule(context) {}

// Defined here because the header only forward-declares ReportWindow, and unique_ptr needs the
// complete type to delete it.
StatisticsModule::~StatisticsModule() = default;

ReportWindow* StatisticsModule::Window() { return window_ && window_->Exists() ? window_.get() : nullptr; }

void StatisticsModule::CloseWindow() { window_.reset(); }

void StatisticsModule::RegisterWindow(StatisticsWindow window, WindowOpener opener) {
  openers_[window] = std::move(opener);
}

void StatisticsModule::OpenStatisticsModule(int type, int kind) {
  // Stored before dispatch, so an opener, handed just the module, can read it through Request().
  request_ = {type, kind};
  switch (type) {
    case 1:
    case 2:
      OpenReportWindow(type);
      return;
    case 3:
    case 4:
      OpenCommission(type);
      return;
    default:
      break;
  }
  switch (kind) {
    case 1:
      OpenWindow(StatisticsWindow::kReconciliationHints);
      break;
    case 2:
      OpenWindow(StatisticsWindow::kCashierHistory);
      break;
    case 3:
      OpenWindow(StatisticsWindow::kFundDocumentQuery);
      break;
    case 4:
      OpenWindow(StatisticsWindow::kShiftHandover);
      break;
    default:
      break;
  }
}

void StatisticsModule::OpenCommission(int type) {
  const std::string scheme = ReadCommissionMode(Context().commission_folder);
  if (type == 3 && scheme == "1") return OpenWindow(StatisticsWindow::kCommissionBySalesTotal);
  if (type == 3 && scheme == "2") return OpenWindow(StatisticsWindow::kCommissionStatistics);
  // An empty or unknown scheme passes here, while type 3 with it falls through to the message.
  if (type == 4 && scheme != "3") return OpenWindow(StatisticsWindow::kAttachmentStatistics);
  rt::StandardMessageBox(kCommissionClosedText, rt::kBoxQuestion, "提示");
}

void StatisticsModule::OpenReportWindow(int type) {
  const StatisticsMode mode = type == 1 ? StatisticsMode::kSales : StatisticsMode::kPurchase;
  if (ReportWindow* open = Window()) {
    if (open->State().mode == mode) {
      open->BringToFront();
      return;
    }
  }
  // Runs before the ui_ check, so a mode change without a UI still closes the old window.
  window_.reset();
  if (ui_ == nullptr) return;
  const SharedContext& context = Context();
  window_ = std::make_unique<ReportWindow>(
      *ui_, *this,
      MakeStatsViewState(mode,
                         mode == StatisticsMode::kSales ? context.sales_folder : context.purchase_folder));
  if (!window_->Create()) window_.reset();
}

void StatisticsModule::OpenWindow(StatisticsWindow window) {
  const auto opener = openers_.find(window);
  if (opener != openers_.end()) opener->second(*this);
}

}  // namespace tarvin
