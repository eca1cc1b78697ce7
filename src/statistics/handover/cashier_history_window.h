#pragma once
// 历史收款查询: what each cashier took in (收银) or received at handovers (交班) over a day or a
// period, read from the archives the handovers filled, and the detail of a listed cashier.
// Only the lsk extracts are written.
#include <memory>
#include <string>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "statistics/handover/cashier_detail_window.h"

namespace tarvin {

class StatisticsModule;

inline constexpr std::string_view kTakingsQueryTitle = "收银查询统计表";
inline constexpr std::string_view kHandoverQueryTitle = "交班查询统计表";

class CashierHistoryWindow {
 public:
  explicit CashierHistoryWindow(StatisticsModule& module);
  ~CashierHistoryWindow();
  CashierHistoryWindow(const CashierHistoryWindow&) = delete;
  CashierHistoryWindow& operator=(const CashierHistoryWindow&) = delete;

  // Makes the window (hidden, maximised) with the title row and the cashiers of the outgoing
  // archive; "所有" is chosen.
  bool Create();
  void Show() { 历史收银.Show(); }
  void BringToFront() { 历史收银.BringToFront(); }
  bool Exists() const { return 历史收银.Exists(); }

  // 按钮2 (false, 收银) and 按钮3 (true, 交班). After a 交班 query the grid lists each receiving
  // cashier with the sums of the handover rows he received.
  void CashierHistoryQuery(bool handed_over);
  void CashierHistoryDetail();  // 历史明细, or a double click on 历史表
  void CashierHistoryPrint();   // 按钮1
  const std::string& QueryTitle() const { return query_title_; }
  // The open detail window, null when none.
  CashierDetailWindow* Detail() const { return detail_ && detail_->Exists() ? detail_.get() : nullptr; }

  rt::Form 历史收银;
  rt::Label 标签1;
  rt::Panel 外形框1;
  rt::Label 标签2;
  rt::DateBox 日期框1;
  rt::Label 标签3;
  rt::DateBox 日期框2;
  rt::Label 标签4;
  rt::ComboBox 组合框1;
  rt::Button 按钮2;
  rt::Button 按钮3;
  rt::Button 按钮1;
  rt::Button 历史明细;
  rt::GridControl 历史表;

 private:
  void CreateControls();
  void CashierNameListFill();
  void Layout();
  std::string Area(std::string_view name) const;
  std::string PeriodText() const;
  // The period of the rows shown: the boxes as the last query read them (before any, as they stand).
  std::string ShownPeriodText() const { return query_period_.empty() ? PeriodText() : query_period_; }

  StatisticsModule& module_;
  std::string query_title_;   // QueryTitle
  std::string query_period_;  // PeriodText of the last query
  std::unique_ptr<CashierDetailWindow> detail_;
};

}  // namespace tarvin
