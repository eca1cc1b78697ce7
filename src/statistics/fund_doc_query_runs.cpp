// The queries of 资金单据查询: month, day, type, number and party, each a filter with bound values
// over the year's table or the month's scratch copy.
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
#include "statistics/fund_doc_query_window.h"
#include "statistics/statistics_entry.h"

namespace tarvin {
namespace {

const std::vector<std::string>& FundDocFields() {
  static const std::vector<std::string> fields = {"日期", "单据号", "单位名", "金额", "内容", "综合"};
  return fields;
}

// Type codes by item of 组合框2; "2" stands for the bank documents ZX and ZY.
constexpr const char* kFundTypeCodes[] = {"", "SH", "FH", "FJ", "TX", "TJ", "2"};

}  // namespace

void FundDocQueryWindow::SetBusy() {
  时钟1.SetInterval(500);
  module_.Print().wait_window.WaitWindowOpen(资金单据查询.Handle(), 时钟1.Handle(), 资金单据查询.Handle());
}

void FundDocQueryWindow::ClearList() {
  rt::GridSetRowCount(商品头表.Grid(), 1);
  单据列表框.Clear();
}

void FundDocQueryWindow::AddTypeTerm(rt::TableFilter& filter) const {
  if (type_filter_ == "2") {
    filter.StartsWithAny("单据号", {"ZX", "ZY"});
  } else if (!type_filter_.empty()) {
    filter.StartsWith("单据号", type_filter_);
  }
}

bool FundDocQueryWindow::MatchesType(const std::string& number) const {
  const std::string code = rt::Left(number, 2);
  return type_filter_ == "2" ? code == "ZX" || code == "ZY" : code == type_filter_;
}

void FundDocQueryWindow::AppendRow(const std::vector<rt::Value>& values) {
  const rt::GridHandle grid = 商品头表.Grid();
  const int row = rt::GridAppendRow(grid);
  for (int c = 0; c < static_cast<int>(values.size()); ++c)
    rt::GridSetCellText(grid, row, c, c == 0 ? values[c].ToDateTime().ToDateText() : values[c].ToText());
  单据列表框.AddItem(values[1].ToText());
}

void FundDocQueryWindow::FillFromScratch(const std::string& scratch) {
  ClearList();
  rt::TableFile table;
  if (!table.Open(scratch, module_.TablePassword().View())) return;
  const auto rows = table.ReadFields(FundDocFields());
  table.Close();
  if (!rows) return;
  for (const rt::FieldRow& row : *rows) AppendRow(row.values);
}

void FundDocQueryWindow::FundDocQuery() {
  if (Busy() || 月列表框.ListIndex() < 0) return;
  rt::BusyGuard guard(资金单据查询.Handle());
  ClearList();
  提示信息框.SetText("");
  日列表框.SetListIndex(-1);
  SetBusy();
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  rt::TableFile year;
  if (!rt::FileExists(year_table_) || !year.Open(year_table_, password)) {
    ClearBusy();
    return;
  }
  rt::TableFilter filter;
  filter.MonthOfYear("日期", ChosenMonth());
  AddTypeTerm(filter);
  if (!year.CopyTo(Scratch("anyt.edb"), filter, FundDocFields(), password))
    rt::StandardMessageBox(rt::TableLastError());
  year.Close();
  FillFromScratch(Scratch("anyt.edb"));
  ClearBusy();
}

void FundDocQueryWindow::DayQuery() {
  if (日列表框.ListIndex() < 0) return;
  if (月列表框.ListIndex() < 0) {
    rt::StandardMessageBox("请先选择月");
    return;
  }
  if (Busy()) return;
  rt::BusyGuard guard(资金单据查询.Handle());
  SetBusy();
  ClearList();
  提示信息框.SetText("");
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  rt::TableFile month;
  if (rt::FileExists(Scratch("anyt.edb")) && month.Open(Scratch("anyt.edb"), password)) {
    rt::TableFilter filter;
    filter.DayOfMonth("日期", 日列表框.ListIndex() + 1);
    AddTypeTerm(filter);
    const bool copied = month.CopyTo(Scratch("anrt.edb"), filter, {}, password);
    month.Close();
    if (copied) FillFromScratch(Scratch("anrt.edb"));
  }
  ClearBusy();
}

void FundDocQueryWindow::TypeFilter() {
  const int item = 组合框2.ListIndex();
  if (item < 0) return;
  type_filter_ = kFundTypeCodes[item];
  if (item == 0) return;
  if (月列表框.ListIndex() < 0) 月列表框.SetListIndex(rt::Now().Month() - 1);
  if (Busy()) return;
  rt::BusyGuard guard(资金单据查询.Handle());
  SetBusy();
  FillFromScratch(Scratch(日列表框.ListIndex() < 0 ? "anyt.edb" : "anrt.edb"));
  // The grid keeps the filter's rows; the number list stays as the fill made it.
  const rt::GridHandle grid = 商品头表.Grid();
  for (int row = 1; row < rt::GridRowCount(grid);) {
    if (MatchesType(rt::GridCellText(grid, row, 1))) {
      ++row;
    } else {
      rt::GridDeleteRow(grid, row);
    }
  }
  ClearBusy();
}

void FundDocQueryWindow::NumberQuery() {
  rt::TableFile year;
  if (!rt::FileExists(year_table_) || !year.Open(year_table_, module_.TablePassword().View())) return;
  rt::TableFilter filter;
  filter.Equals("单据号", 指定编号框.Text());
  const auto rows = year.ReadFields(FundDocFields(), filter);
  year.Close();
  if (!rows || rows->empty()) return;
  ClearList();
  AppendRow(rows->front().values);
}

void FundDocQueryWindow::PartyQuery() {
  if (月列表框.ListIndex() < 0) {
    rt::StandardMessageBox("请选择月", rt::kBoxQuestion);
    return;
  }
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  rt::TableFile year;
  if (!rt::FileExists(year_table_) || !year.Open(year_table_, password)) return;
  rt::TableFilter filter;
  filter.Equals("单位名", 组合框1.Text()).MonthOfYear("日期", ChosenMonth());
  const bool copied = year.CopyTo(Scratch("lsdh.edb"), filter, FundDocFields(), password);
  year.Close();
  if (copied) FillFromScratch(Scratch("lsdh.edb"));
}

}  // namespace tarvin
