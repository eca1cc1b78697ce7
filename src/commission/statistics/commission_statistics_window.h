#pragma once
// 提成综合统计 under the scheme by region and goods: lists and adds up the commission stored on a
// period's documents and lines (提成额, 提成比例, 提成金额) by document, by line, by goods, by
// customer or by person. It computes no commission itself. The period must lie inside one year.
#include <string>
#include <vector>

#include "commission/statistics/commission_stats_common.h"
#include "commission/statistics/commission_stats_controls.h"
#include "core/sub_application_module.h"
#include "dialogs/print_services.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"

namespace tarvin {

class CommissionStatisticsWindow : public CommissionStatsControls {
 public:
  // Folders and the table password come from the statistics module at each run; 打印 goes
  // through its table printing.
  CommissionStatisticsWindow(const SubApplicationModule& module, dialogs::PrintServices& print)
      : module_(module), print_(print) {}
  ~CommissionStatisticsWindow();
  CommissionStatisticsWindow(const CommissionStatisticsWindow&) = delete;
  CommissionStatisticsWindow& operator=(const CommissionStatisticsWindow&) = delete;

  bool Create();
  // 统计: the checks in order, then the listing; a refused check leaves the grid as it was.
  void CommissionStatisticsRun();
  // 打印: the grid through the table printing, section 提成统计表 of tck\zovo.ini.
  void PrintCommissionStatistics();

  const std::string& PrintTitle() const { return print_title_; }
  const std::string& PeriodText() const { return period_text_; }

  rt::Form 提成综合统计;
  rt::Label 选择框4;
  rt::RadioButton 单选框1, 单选框2;

 private:
  void ChooseWay(bool summary);
  void ApplyPersonBoxRule();
  void SetCommissionGridLayout(int layout, const std::string& caption = {});
  void CommissionDetailStats();
  // 按单据统计: the period's documents of one person, or of every person under a heading each.
  void ListDocumentsByPerson();
  void CommissionTotalsStats();
  void TotalsByItem(const std::string& caption, const std::string& group_field);
  void TotalsByPerson();
  // Runs `list` over the records of one person, or of every person with a heading each.
  template <typename List>
  void ForPeople(std::string_view source, const std::vector<std::string>& fields, List list);
  void ListCommissionRecords(int listing, const ListingSource& source);
  void ListGroupTotals(bool first_cell_filled, const ListingSource& source);

  const SubApplicationModule& module_;
  dialogs::PrintServices& print_;
  std::string print_title_;
};

}  // namespace tarvin
