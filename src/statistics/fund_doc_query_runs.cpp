// The queries of 资金单据查询: month, day, type, number and party, each a filter with bound values
// over the year's table or the month's scratch copy. A scratch copy is used only for the year and
// month (and day) it was made for; a query of a year without a table empties its copy and says so.
#include "core/money.h"
#include "core/read_result.h"
#include "core/table_schema.h"
#include "core/typed_figure.h"
#include "core/year_letters.h"
#include "finance_docs/finance_tables.h"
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

// The fields every query copies, as the finance documents' table declares them.
const std::vector<rt::FieldDesc>& FundDocFieldDescs() {
  static const std::vector<rt::FieldDesc> fields = SourceFields(FinanceDocumentFields(), FundDocFields());
  return fields;
}

// Type codes by item of 组合框2; "2" stands for the bank documents ZX and ZY.
constexpr const char* kFundTypeCodes[] = {"", "SH", "FH", "FJ", "TX", "TJ", "2"};

}  // namespace

std::string FundDocYearTable(std::string_view finance_folder, std::string_view typed_year) {
  const TypedFigure year = ReadTypedFigure(typed_year, FigureKind::kYear);
  if (!year) return {};
  return std::string(finance_folder) + "\\" + YearLetters(year.Int()) + "cwltt.edb";
}

bool FundDocQueryWindow::ReadYear() {
  const TypedFigure year = ReadTypedFigure(年编辑框.Text(), FigureKind::kYear);
  if (year) return true;
  rt::StandardMessageBox(TypedFigureRefusal("年", year), rt::kBoxCritical, {}, 资金单据查询.Handle());
  年编辑框.SetFocus();
  return false;
}

bool FundDocQueryWindow::OpenYearTable(rt::TableFile& year, std::string_view password,
                                       std::string_view scratch) {
  if (!year_table_.empty() && rt::FileExists(year_table_)) {
    if (year.Open(year_table_, password)) return true;
    // There but unreadable: said with its file, never taken for a year without documents.
    const ReadResult unread = TableUnread(year_table_);
    NoYearTable(scratch, password, UnreadText(unread, "查询没有完成"));
    return false;
  }
  NoYearTable(scratch, password, kNoYearData);
  return false;
}

void FundDocQueryWindow::NoYearTable(std::string_view scratch, std::string_view password,
                                     std::string_view why) {
  // No copy of an earlier query may stand for this year.
  if (!scratch.empty()) {
    rt::TableFile empty;
    if (!rt::CreateTable(scratch, FundDocFieldDescs()) ||
        (!password.empty() && (!empty.Open(scratch, "") || !empty.ChangePassword(password)))) {
      rt::RemoveFile(scratch);
      rt::RemoveFile(rt::MemoCompanionPath(scratch));
    }
  }
  ClearList();
  rt::StandardMessageBox(why, why == kNoYearData ? rt::kBoxInformation : rt::kBoxCritical, {},
                         资金单据查询.Handle());
}

void FundDocQueryWindow::CopyFailed(const std::string& source, const std::string& scratch,
                                    std::string_view password) {
  // The table read or the scratch table written, whichever failed, with why.
  const std::string reason = TablesUnopened({source}, password, scratch);
  ClearList();
  rt::StandardMessageBox(FailureText(reason, "查询没有完成"), rt::kBoxCritical, {}, 资金单据查询.Handle());
}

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
  // 金额 (column 3) shows as its cent, as the books read it.
  for (int c = 0; c < static_cast<int>(values.size()); ++c)
    rt::GridSetCellText(grid, row, c,
                        c == 0   ? values[c].ToDateTime().ToDateText()
                        : c == 3 ? CentsTextOf(values[c].ToText())
                                 : values[c].ToText());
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

bool FundDocQueryWindow::CopyMonth(std::string_view password) {
  month_copy_.reset();
  day_copy_.reset();
  const std::string scratch = Scratch("anyt.edb");
  rt::TableFile year;
  if (!OpenYearTable(year, password, scratch)) return false;
  rt::TableFilter filter;
  filter.MonthOfYear("日期", ChosenMonth());
  AddTypeTerm(filter);
  if (!year.CopyTo(scratch, filter, FundDocFields(), password)) {
    CopyFailed(year_table_, scratch, password);
    return false;
  }
  month_copy_ = ScratchOf{year_table_, ChosenMonth(), 0, type_filter_};
  return true;
}

bool FundDocQueryWindow::MonthCopyHeld() const {
  return month_copy_ && month_copy_->year_table == year_table_ && month_copy_->month == ChosenMonth() &&
         HoldsTypeOf(*month_copy_);
}

bool FundDocQueryWindow::CopyDay(std::string_view password) {
  day_copy_.reset();
  if (!MonthCopyHeld() && !CopyMonth(password)) return false;
  rt::TableFile month;
  rt::TableFilter filter;
  filter.DayOfMonth("日期", 日列表框.ListIndex() + 1);
  AddTypeTerm(filter);
  if (!month.Open(Scratch("anyt.edb"), password) ||
      !month.CopyTo(Scratch("anrt.edb"), filter, {}, password)) {
    // Neither an empty list nor the rows shown before stand for the day.
    CopyFailed(Scratch("anyt.edb"), Scratch("anrt.edb"), password);
    return false;
  }
  day_copy_ = ScratchOf{year_table_, ChosenMonth(), 日列表框.ListIndex() + 1, type_filter_};
  return true;
}

void FundDocQueryWindow::FundDocQuery() {
  if (Busy() || 月列表框.ListIndex() < 0 || !ReadYear()) return;
  rt::BusyGuard guard(资金单据查询.Handle());
  ClearList();
  提示信息框.SetText("");
  日列表框.SetListIndex(-1);
  SetBusy();
  const rt::ScopedSecret secret = module_.TablePassword();
  if (CopyMonth(secret.View())) FillFromScratch(Scratch("anyt.edb"));
  ClearBusy();
}

void FundDocQueryWindow::DayQuery() {
  if (日列表框.ListIndex() < 0) return;
  if (月列表框.ListIndex() < 0) {
    rt::StandardMessageBox("请先选择月");
    return;
  }
  if (Busy() || !ReadYear()) return;
  rt::BusyGuard guard(资金单据查询.Handle());
  SetBusy();
  ClearList();
  提示信息框.SetText("");
  const rt::ScopedSecret secret = module_.TablePassword();
  if (CopyDay(secret.View())) FillFromScratch(Scratch("anrt.edb"));
  ClearBusy();
}

void FundDocQueryWindow::TypeFilter() {
  const int item = 组合框2.ListIndex();
  if (item < 0) return;
  type_filter_ = kFundTypeCodes[item];
  if (item == 0) return;
  if (月列表框.ListIndex() < 0) 月列表框.SetListIndex(rt::Now().Month() - 1);
  if (Busy() || !ReadYear()) return;
  rt::BusyGuard guard(资金单据查询.Handle());
  SetBusy();
  // The copies refilled only when they are not of the year and month (and day) on screen, or were
  // narrowed to another type.
  const rt::ScopedSecret secret = module_.TablePassword();
  const bool by_day = 日列表框.ListIndex() >= 0;
  const bool held = by_day ? day_copy_ && MonthCopyHeld() && day_copy_->year_table == year_table_ &&
                                 day_copy_->month == ChosenMonth() &&
                                 day_copy_->day == 日列表框.ListIndex() + 1 && HoldsTypeOf(*day_copy_)
                           : MonthCopyHeld();
  const bool copied = held || (by_day ? CopyDay(secret.View()) : CopyMonth(secret.View()));
  if (copied) {
    FillFromScratch(Scratch(by_day ? "anrt.edb" : "anyt.edb"));
    // The grid keeps the filter's rows; the number list stays as the fill made it.
    const rt::GridHandle grid = 商品头表.Grid();
    for (int row = 1; row < rt::GridRowCount(grid);) {
      if (MatchesType(rt::GridCellText(grid, row, 1))) {
        ++row;
      } else {
        rt::GridDeleteRow(grid, row);
      }
    }
  }
  ClearBusy();
}

void FundDocQueryWindow::NumberQuery() {
  if (!ReadYear()) return;
  const rt::ScopedSecret secret = module_.TablePassword();
  rt::TableFile year;
  if (!OpenYearTable(year, secret.View(), {})) return;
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
  if (!ReadYear()) return;
  const rt::ScopedSecret secret = module_.TablePassword();
  const std::string_view password = secret.View();
  rt::TableFile year;
  if (!OpenYearTable(year, password, Scratch("lsdh.edb"))) return;
  rt::TableFilter filter;
  filter.Equals("单位名", 组合框1.Text()).MonthOfYear("日期", ChosenMonth());
  const bool copied = year.CopyTo(Scratch("lsdh.edb"), filter, FundDocFields(), password);
  year.Close();
  if (copied) {
    FillFromScratch(Scratch("lsdh.edb"));
  } else {
    CopyFailed(year_table_, Scratch("lsdh.edb"), password);
  }
}

}  // namespace tarvin
