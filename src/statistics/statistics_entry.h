#pragma once
// Entry of the statistics sub-application: sales and purchase statistics, commission statistics,
// reconciliation hints, cashier history, fund-document query and shift handover.
#include "core/sub_application_module.h"
#include "dialogs/print_services.h"

namespace tarvin {

// What the main window asks of the statistics module.
struct StatisticsRequest {
  int type = 0;
  int kind = 0;
  friend bool operator==(const StatisticsRequest&, const StatisticsRequest&) = default;
};

class StatisticsModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Type 1 the sales and 2 the purchase statistics, 3 and 4 the commission statistics; with type 0,
  // kind 1 the reconciliation-hint summary (modal), 2 the cashier history, 3 "资金单据查询", 4 the
  // shift handover. Keeps the request; the windows open once they exist and read the folders,
  // rights and captions from the context.
  void OpenStatisticsModule(int type, int kind);

  const StatisticsRequest& Request() const { return request_; }
  // The table printing, print-settings window and wait window of statistics and commission.
  dialogs::PrintServices& Print() { return print_services_; }

 private:
  StatisticsRequest request_;
  dialogs::PrintServices print_services_;
};

}  // namespace tarvin
