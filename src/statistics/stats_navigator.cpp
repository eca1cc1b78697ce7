#include "statistics/stats_navigator.h"

#include "statistics/statistics_entry.h"

namespace tarvin {

StatsNavigator::StatsNavigator(StatisticsModule& module, StatsViewState& state)
    : module_(module), state_(state) {}

StatsNavigator::~StatsNavigator() { form.Destroy(); }

bool StatsNavigator::Create(rt::HWND report_window) {
  if (!form.Create("统计导航面板", "统计导航面板",
                   {.width = kWidth,
                    .height = kHeight,
                    .border = rt::FormBorder::kToolWindow,
                    .owner = report_window})) {
    return false;
  }
  // A double-click on the panel hides it; it stays loaded.
  form.On(rt::Event::kDoubleClick, [this] { form.Hide(); });
  form.Show();
  return true;
}

void StatsNavigator::PlaceIn(const rt::Control& report_window) {
  if (!Loaded()) return;
  form.Move(report_window.Left() + (report_window.Width() - form.Width()) / 2,
            report_window.Top() + report_window.Height() - form.Height() - 16);
}

}  // namespace tarvin
