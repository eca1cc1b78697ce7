#pragma once
// Entry of the statistics sub-application: sales and purchase statistics, commission statistics,
// reconciliation hints, cashier history, fund-document query and shift handover.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/sub_application_module.h"
#include "dialogs/print_services.h"

namespace tarvin {

namespace ui {
class UiInstance;
}
class ReportWindow;

// What the main window asks of the statistics module.
struct StatisticsRequest {
  int type = 0;
  int kind = 0;
  friend bool operator==(const StatisticsRequest&, const StatisticsRequest&) = default;
};

// The windows the entry opens through openers other libraries register: commission (types 3 and
// 4) and the queries and handover (kinds 1 to 4).
enum class StatisticsWindow {
  kCommissionBySalesTotal,  // type 3, scheme "1"
  kCommissionStatistics,    // type 3, scheme "2"
  kAttachmentStatistics,    // type 4, any scheme but "3"
  kReconciliationHints,     // kind 1
  kCashierHistory,          // kind 2
  kFundDocumentQuery,       // kind 3
  kShiftHandover,           // kind 4
};

inline constexpr std::string_view kCommissionClosedText = "提成已经关闭，如果需要，请从提成设置中打开。";

class StatisticsModule : public SubApplicationModule {
 public:
  explicit StatisticsModule(const SharedContext& context);
  ~StatisticsModule();
  StatisticsModule(const StatisticsModule&) = delete;
  StatisticsModule& operator=(const StatisticsModule&) = delete;

  // Opens a window and returns when the opener is done (modal windows when they close).
  using WindowOpener = std::function<void(StatisticsModule&)>;
  void RegisterWindow(StatisticsWindow window, WindowOpener opener);

  // The statistics instance of the UI library, on which the report window opens; without one types
  // 1 and 2 open nothing.
  void SetUi(ui::UiInstance* statistics_ui) { ui_ = statistics_ui; }

  // Type 1 the sales and 2 the purchase statistics (the report window 统计 with its navigator), 3 and 4 the
  // commission statistics by the scheme of tc.ini (ReadCommissionMode); with type 0, kind 1 the
  // reconciliation-hint summary, 2 the cashier history, 3 "资金单据查询", 4 the shift handover; any other
  // kind opens nothing. Commission switched off for the type shows kCommissionClosedText. A window nobody
  // registered opens nothing. An open report window keeps the mode it opened with: the same type brings it to
  // the front, the other type closes it and opens it anew.
  void OpenStatisticsModule(int type, int kind);

  const StatisticsRequest& Request() const { return request_; }
  // The table printing, print-settings window and wait window of statistics and commission.
  dialogs::PrintServices& Print() { return print_services_; }
  // The open report window; null when none is open.
  ReportWindow* Window();
  void CloseWindow();

 private:
  void OpenWindow(StatisticsWindow window);
  void OpenCommission(int type);
  void OpenReportWindow(int type);

  StatisticsRequest request_;
  std::map<StatisticsWindow, WindowOpener> openers_;
  dialogs::PrintServices print_services_;
  ui::UiInstance* ui_ = nullptr;
  std::unique_ptr<ReportWindow> window_;
};

}  // namespace tarvin
