#pragma once
// 提成综合统计 under the scheme by sales total: a period's line amounts by goods, by customer or by
// person, each person's commission being the band commission of the person's sales total
// (zetc.edb, loaded once at opening). Prints through its own page layout (summary_print.h).
#include <string>

#include "commission/sales_total_bands.h"
#include "commission/statistics/commission_stats_common.h"
#include "commission/statistics/summary_print.h"
#include "core/sub_application_module.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "runtime/print/printable_table.h"

namespace tarvin {

class CommissionSummaryWindow {
 public:
  explicit CommissionSummaryWindow(const SubApplicationModule& module) : module_(module) {}
  ~CommissionSummaryWindow();
  CommissionSummaryWindow(const CommissionSummaryWindow&) = delete;
  CommissionSummaryWindow& operator=(const CommissionSummaryWindow&) = delete;

  bool Create();
  // 统计: the checks in order, then path A (by person), B (one person) or C (every person).
  void CommissionSummaryRun();
  // 打印按钮.
  SummaryPrintOutcome PrintSummaryTable();

  const std::string& PrintTitle() const { return print_title_; }
  const std::string& PeriodText() const { return period_text_; }

  rt::Form 提成综合统计;
  rt::Label 标签4;
  rt::Panel 对账操作框;
  rt::Label 选择框1, 标签1, 标签2, 选择框3, 选择框2;
  rt::DateBox 日期框1, 日期框2;
  rt::ComboBox 方法框, 提成人框;
  rt::Button 打印按钮, 统计;
  rt::GridControl 提成统计表;
  // 表格1 with its data source and provider: the page the summary prints on.
  rt::print::PrintableTable 表格1;

 private:
  void LayOut();
  void ApplyPersonBoxRule();
  void ResetGrid(const std::string& caption);
  void ListByCommissionPerson(const ListingSource& source);
  // Returns whether any group row was appended.
  bool ListByGroup(const ListingSource& source);

  const SubApplicationModule& module_;
  CommissionStatsPaths paths_;
  SalesTotalBands bands_;
  rt::DateTime start_, end_;
  std::string period_text_;
  std::string print_title_;
};

}  // namespace tarvin
