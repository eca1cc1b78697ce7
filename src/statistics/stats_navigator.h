#pragma once
// The panel 统计导航面板 (784 × 242) of the sales and purchase statistics, owned by the report
// window 统计 and floating at its bottom centre. It works on the report window's view state.
#include "runtime/controls/form.h"
#include "statistics/stats_state.h"

namespace tarvin {

class StatisticsModule;

class StatsNavigator {
 public:
  static constexpr int kWidth = 784;
  static constexpr int kHeight = 242;

  StatsNavigator(StatisticsModule& module, StatsViewState& state);
  ~StatsNavigator();
  StatsNavigator(const StatsNavigator&) = delete;
  StatsNavigator& operator=(const StatsNavigator&) = delete;

  // Makes the panel, owned by the report window, and shows it. False when the form cannot be made.
  bool Create(rt::HWND report_window);
  bool Loaded() const { return form.Exists(); }
  void Destroy() { form.Destroy(); }
  // Bottom centre of the report window: top = its top + its height − 242 − 16, centred across.
  void PlaceIn(const rt::Control& report_window);

  rt::Form form;

 private:
  StatisticsModule& module_;
  StatsViewState& state_;
};

}  // namespace tarvin
