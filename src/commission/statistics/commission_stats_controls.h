#pragma once
// The controls the commission statistics windows share, under their names: the heading 标签4,
// the panel 对账操作框 with the period, the method box 方法框, the person (or object) box 提成人框
// and the two buttons, and the result grid 提成统计表, with the period of the last run. Each window
// derives from it and adds its own.
#include <string>
#include <string_view>

#include "commission/statistics/commission_stats_common.h"
#include "core/sub_application_module.h"
#include "dialogs/print_services.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class CommissionStatsControls {
 public:
  rt::Label 标签4;
  rt::Panel 对账操作框;
  rt::Label 选择框1, 标签1, 标签2, 选择框3, 选择框2;
  rt::DateBox 日期框1, 日期框2;
  rt::ComboBox 方法框, 提成人框;
  rt::Button 打印按钮, 统计;
  rt::GridControl 提成统计表;

 protected:
  // Where each window puts its method and person boxes with their labels on the panel.
  struct BoxPlaces {
    int method_label_left, method_left, person_label_left, person_left, top;
    std::string_view method_caption, person_caption;
  };
  // Makes the controls on `form`, those of the panel on the panel.
  void CreateControls(rt::HWND form, std::string_view heading, const BoxPlaces& places);
  // The layout rule for a client area of `width` × `height`: heading and panel across, the grid
  // down to the bottom, the buttons at the panel's right and the person box up to them.
  void LayOutControls(int width, int height);
  // One header row over three columns at 20, 15 and 15 % of the grid's width, centred.
  void SetThreeColumns(std::string_view first, std::string_view second, std::string_view third);
  void SetThreeColumnWidths();
  // The listing's columns take typing but nothing typed there is stored: each is declared so,
  // after every change of its columns.
  void MarkListingShownOnly();
  // While `off` holds the person box loses its choice and text and is disabled.
  void SetPersonBoxOff(bool off);
  // 统计's first steps: the dates checked (CheckCommissionPeriod), then the period and the start
  // year's tables taken. False, with nothing changed, when the period is refused.
  bool TakePeriod(const SubApplicationModule& module);
  // Once a run passed its checks and lists: the period taken names the listing for 打印. A run
  // refused after TakePeriod leaves the listing on screen named by its own period.
  void NameListedPeriod();
  // 打印 of the listings: the grid through the table printing, "统计时间：" and the period in the
  // left header, section 提成统计表 of tck\zovo.ini.
  void PrintGrid(const SubApplicationModule& module, dialogs::TablePrint& print, const std::string& title,
                 int orientation, rt::HWND form, int further) const;

  rt::DateTime start_, end_;
  CommissionStatsPaths paths_;
  std::string period_text_;
};

}  // namespace tarvin
