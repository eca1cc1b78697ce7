/*
 * Registers three openers with the statistics module, keyed by window type. Registering opens
 * nothing: when the module calls an opener, it builds its window on the stack, shows it modally if
 * Create succeeds and otherwise returns silently, and the window is destroyed as the opener ends.
 */
#include "shell/commission_statistics_openers.h"

#include "commission/statistics/attachment_statistics_window.h"
#include "commission/statistics/commission_statistics_window.h"
#include "commission/statistics/commission_summary_window.h"

namespace tarvin {

void RegisterCommissionStatisticsWindows(StatisticsModule& statistics) {
  statistics.RegisterWindow(StatisticsWindow::kCommissionBySalesTotal, [](StatisticsModule& module) {
    CommissionSummaryWindow window(module);
    if (window.Create()) window.提成综合统计.ShowModal();
  });
  statistics.RegisterWindow(StatisticsWindow::kCommissionStatistics, [](StatisticsModule& module) {
    CommissionStatisticsWindow window(module, module.Print());
    if (window.Create()) window.提成综合统计.ShowModal();
  });
  statistics.RegisterWindow(StatisticsWindow::kAttachmentStatistics, [](StatisticsModule& module) {
    AttachmentStatisticsWindow window(module, module.Print());
    if (window.Create()) window.业务附加统计.ShowModal();
  });
}

}  // namespace tarvin
