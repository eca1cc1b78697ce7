#pragma once
// 对账提示汇总 (modal): the documents of one year's spltt.edb with the reconciliation hint each
// carried, for a period, a customer or both, and the total of their amounts. The year is the
// start date's when the window opens; a period must lie within one year. Writes only
// lsk\zztj.edb.
#include <string>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class StatisticsModule;

inline constexpr std::string_view kNoFilterChosen = "请选择是否指定时间或是否指定客户名称。";

class HintSummaryWindow {
 public:
  explicit HintSummaryWindow(StatisticsModule& module);
  ~HintSummaryWindow();
  HintSummaryWindow(const HintSummaryWindow&) = delete;
  HintSummaryWindow& operator=(const HintSummaryWindow&) = delete;

  // Makes the window (hidden, maximised) for the year of the clock's day; says "尚未建立数据"
  // when that year has no document table.
  bool Create();
  void ShowModal() { 对账提示汇总.ShowModal(); }

  void PeriodTicked();      // 选择框1
  void CustomerTicked();    // 选择框2
  void ReconHintSummary();  // 统计
  void Print();             // 打印按钮

  rt::Form 对账提示汇总;
  rt::Label 标签4;
  rt::Panel 对账操作框;
  rt::CheckBox 选择框1;
  rt::Label 标签1;
  rt::DateBox 日期框1;
  rt::Label 标签2;
  rt::DateBox 日期框2;
  rt::CheckBox 选择框2;
  rt::Label 标签20;
  rt::ComboBox 客户名称框;
  rt::Button 统计;
  rt::Button 打印按钮;
  rt::GridControl 对账查询表;

 private:
  void CreateControls();
  void SetUpGrid();
  void Layout();
  void FillFromScratch();

  StatisticsModule& module_;
  std::string source_;   // the year's spltt.edb, fixed at creation
  std::string scratch_;  // lsk\zztj.edb
};

}  // namespace tarvin
