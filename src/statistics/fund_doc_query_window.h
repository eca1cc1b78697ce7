#pragma once
// 资金单据查询: the finance documents of one year (<cwk>\<year letters>cwltt.edb) by month, day,
// type, number or party, with the chosen document's hint and summary items. The year's path is
// built from the letters of the typed year, so no typed text reaches a path; every selection is
// a filter with bound values. Writes only its lsk scratch tables.
#include <string>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "runtime/table/table.h"

namespace tarvin {

class StatisticsModule;

class FundDocQueryWindow {
 public:
  explicit FundDocQueryWindow(StatisticsModule& module);
  ~FundDocQueryWindow();
  FundDocQueryWindow(const FundDocQueryWindow&) = delete;
  FundDocQueryWindow& operator=(const FundDocQueryWindow&) = delete;

  // Makes the window (hidden, maximised) for the clock's year, with the customer and supplier
  // names read once.
  bool Create();
  void Show() { 资金单据查询.Show(); }
  void BringToFront() { 资金单据查询.BringToFront(); }
  bool Exists() const { return 资金单据查询.Exists(); }

  void FundDocQuery();            // 月列表框 chosen
  void DayQuery();                // 日列表框 chosen
  void TypeFilter();              // 组合框2 chosen
  void NumberQuery();             // 按钮1
  void PartyQuery();              // 按钮3
  void FillPartyNames();          // 组合框1 about to drop down
  void RowDetail();               // 商品头表's row chosen
  void ShowQueryPanel(int page);  // 按单据编号 (0), 按单位名称 (1)
  void PrintList();               // 打印列表

  // FundDocTypeFilter: empty for every type, a type code, or "2" for the bank documents.
  const std::string& TypeFilterText() const { return type_filter_; }
  const std::string& YearTable() const { return year_table_; }

  rt::Form 资金单据查询;
  rt::Toolbar 工具条1;
  rt::GridControl 商品头表;
  rt::EditBox 提示信息框;
  rt::Panel 外形框3;
  rt::Label 经手标签, 制单人标签, 备注标签;
  rt::EditBox 经手框, 制单人框, 备注框;
  rt::Panel 外形框1;
  rt::Label 类型标签, 年标签, 月标签, 日标签, 单据标签;
  rt::ComboBox 组合框2;
  rt::EditBox 年编辑框;
  rt::ListBox 月列表框, 日列表框, 单据列表框;
  rt::TabControl 查询选择夹;
  rt::Label 编号标签, 单位标签;
  rt::EditBox 指定编号框;
  rt::Button 按钮1;
  rt::RadioButton 单选框8, 单选框9;
  rt::ComboBox 组合框1;
  rt::Button 按钮3;
  rt::SuperButton 超级按钮1;
  rt::Timer 时钟1;

 private:
  void CreateControls();
  void CreateQueryPanel();
  void SetUpMenus();
  void Layout();
  bool Busy() const { return 时钟1.Interval() != 0; }
  void SetBusy();
  void ClearBusy() { 时钟1.SetInterval(0); }
  void ClearList();
  // The grid and the number list from a scratch table (every query but the number query).
  void FillFromScratch(const std::string& scratch);
  void AppendRow(const std::vector<rt::Value>& values);
  void AddTypeTerm(rt::TableFilter& filter) const;
  bool MatchesType(const std::string& number) const;
  std::string Scratch(std::string_view name) const;
  int ChosenMonth() const { return 月列表框.ListIndex() + 1; }

  StatisticsModule& module_;
  std::string type_filter_;
  std::string year_table_;
  std::vector<std::string> customers_;
  std::vector<std::string> suppliers_;
};

}  // namespace tarvin
