#pragma once
// The report window 统计 of the sales and purchase statistics (designed 1024 × 497, maximised in
// the work area): the goods grid 销售统计表 and the detail grid 明细统计表 at the same place, the
// banner with the title and the category title, the buttons 打印, 打印设置, 打开面板 and 返回, and
// the hidden detail report bound to the detail grid. It owns the view state and its navigator,
// which it lends that state. The only window of the statistics instance of the UI library;
// messages go through the run time's standard box.
#include <memory>

#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "runtime/report/report.h"
#include "statistics/stats_navigator.h"
#include "statistics/stats_state.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class StatisticsModule;

inline constexpr std::string_view kReportWindowTitle = "统计";

class SettingsOptionRegistry;
// What 打印设置 saves for 统计: the page setup its print applies.
void RegisterStatisticsPrintOptions(SettingsOptionRegistry& registry);

class ReportWindow {
 public:
  ReportWindow(ui::UiInstance& statistics_ui, StatisticsModule& module, StatsViewState state);
  // Destroys the window (and with it the navigator) when it is still open.
  ~ReportWindow();
  ReportWindow(const ReportWindow&) = delete;
  ReportWindow& operator=(const ReportWindow&) = delete;

  // Creates the window with its skin (zovo.ini [皮肤] 统计, default skin\bk\3.jpg), maximises it,
  // sets up both grids, loads the detail report's template and opens the navigator. False, the
  // window destroyed, when the form cannot be made or the template does not load.
  bool Create();
  bool Exists() const { return form.Exists(); }
  void BringToFront() { form.BringToFront(); }
  rt::HWND Handle() const { return form.Handle(); }
  StatsViewState& State() { return state_; }
  StatsNavigator& Navigator() { return navigator_; }

  // The commands of the buttons and of the skin caption button.
  void Print();
  void PrintSettings();
  void TogglePanel();
  void Return();
  void PickSkin();
  // The double-click on the goods grid: the chosen goods row's detail by its cells. Nothing on the
  // total row, without a current row or before the grid is set up.
  void DrillDown();
  // Brings the goods grid (level 1) or the detail grid (level 2) to the front.
  void ShowLevel(int level);
  // The detail report as the report component builds it from the detail grid.
  rt::report::Report& DetailReport() { return report_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel title_label;
  ui::UiLabel category_title;
  ui::UiButton 打印;
  ui::UiButton 打印设置;
  ui::UiButton 打开面板;
  ui::UiButton 返回;
  rt::GridControl 销售统计表;
  rt::GridControl 明细统计表;

 private:
  void CreateElements();
  void Layout();
  void SetUpGoodsGrid();
  void SetUpDetailGrid();
  void SetColumnWidths();
  void OnClick(std::int32_t key, std::int32_t kind);
  void OnDestroyed();
  // <sales documents folder>\zovo.ini, where the goods grid's printing keeps its settings.
  std::string PrintSettingsFile() const;

  StatisticsModule& module_;
  StatsViewState state_;
  StatsNavigator navigator_;
  rt::report::Report report_;
};

}  // namespace tarvin
