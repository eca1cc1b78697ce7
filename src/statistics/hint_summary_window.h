#pragma once
// 对账提示汇总 (modal): the documents of one year's spltt.edb with the reconciliation hint each
// carried, for a period, a customer or both, and the total of their amounts. Each run reads the
// table of the start date's year (a period must lie within one year), so January's window lists
// last December. Writes only lsk\zztj.edb.
#include <string>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class StatisticsModule;

inline constexpr std::string_view kNoFilterChosen = "请选择是否指定时间或是否指定客户名称。";
// Said when the year has no document table, at opening and by a run.
inline constexpr std::string_view kNoHintData = "尚未建立数据";

class HintSummaryWindow {
 public:
  explicit HintSummaryWindow(StatisticsModule& module);
  ~HintSummaryWindow();
  HintSummaryWindow(const HintSummaryWindow&) = delete;
  HintSummaryWindow& operator=(const HintSummaryWindow&) = delete;

  // Makes the window (hidden, maximised) with both dates on the clock's day; says "尚未建立数据"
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

  // <sales documents folder>\<year letters>spltt.edb
  std::string SourceOf(int year) const;

  StatisticsModule& module_;
  std::string scratch_;  // lsk\zztj.edb
};

}  // namespace tarvin
