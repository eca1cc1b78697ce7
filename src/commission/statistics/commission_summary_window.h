#pragma once
// 提成综合统计 under the scheme by sales total: a period's line amounts by goods, by customer or by
// person, each person's commission being the band commission of the person's sales total
// (zetc.edb, loaded once at opening). Prints through its own page layout (summary_print.h).
#include <string>

#include "commission/sales_total_bands.h"
#include "commission/statistics/commission_stats_common.h"
#include "commission/statistics/commission_stats_controls.h"
#include "commission/statistics/summary_print.h"
#include "core/sub_application_module.h"
#include "runtime/controls/form.h"
#include "runtime/print/printable_table.h"

namespace tarvin {

class CommissionSummaryWindow : public CommissionStatsControls {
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
  // 表格1 with its data source and provider: the page the summary prints on.
  rt::print::PrintableTable 表格1;

 private:
  void ListByCommissionPerson(const ListingSource& source);
  // Returns whether any group row was appended.
  bool ListByGroup(const ListingSource& source);

  const SubApplicationModule& module_;
  SalesTotalBands bands_;
  // Whether zetc.edb could be read: bands that were never read rate no total.
  ReadResult bands_read_ = ReadResult::Loaded();
  std::string print_title_;
};

}  // namespace tarvin
