#pragma once
// 资金单据查询: the finance documents of one year (<cwk>\<year letters>cwltt.edb) by month, day,
// type, number or party, with the chosen document's hint and summary items. The typed year is read
// strictly (core/typed_figure.h) and its path built from the year's letters, so no typed text
// reaches a path; a year the box refuses runs nothing. Every selection is a filter with bound
// values. Writes only its lsk scratch tables, and lists a scratch copy only under the year and
// month it was made for.
#include <optional>
#include <string>
#include <string_view>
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

// What a query of a year without a finance-document table says.
inline constexpr std::string_view kNoYearData = "该年度没有数据";

// The year table of a typed year: <finance folder>\<year letters>cwltt.edb; empty when the text is
// not a year.
std::string FundDocYearTable(std::string_view finance_folder, std::string_view typed_year);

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
  // True when 年编辑框 holds a year; otherwise says what it wants and puts the focus there.
  bool ReadYear();
  // The year table open in `year`; otherwise, as NoYearTable, "该年度没有数据" when the year has no
  // table, the table's file and the engine's reason when it cannot be read.
  bool OpenYearTable(rt::TableFile& year, std::string_view password, std::string_view scratch);
  // No year table to query: `scratch` (when given) left empty, the list emptied, `why` said.
  void NoYearTable(std::string_view scratch, std::string_view password, std::string_view why);
  // A copy of `source` into `scratch` that failed: the list emptied and the table that failed named.
  void CopyFailed(const std::string& source, const std::string& scratch, std::string_view password);
  // anyt.edb for the year and month on screen (anrt.edb for the day); false, with the grid empty,
  // when there is no such copy.
  bool CopyMonth(std::string_view password);
  bool CopyDay(std::string_view password);
  bool MonthCopyHeld() const;

  // The year table, month, day and type filter a scratch copy was made for in this window.
  struct ScratchOf {
    std::string year_table;
    int month = 0;
    int day = 0;
    std::string type_filter;
  };
  // Whether a copy holds every row the current type filter keeps: made under that filter or none.
  bool HoldsTypeOf(const ScratchOf& copy) const {
    return copy.type_filter.empty() || copy.type_filter == type_filter_;
  }

  StatisticsModule& module_;
  std::string type_filter_;
  std::string year_table_;
  std::optional<ScratchOf> month_copy_;  // of anyt.edb
  std::optional<ScratchOf> day_copy_;    // of anrt.edb
  std::vector<std::string> customers_;
  std::vector<std::string> suppliers_;
};

}  // namespace tarvin
