// The tiles of 科目汇总表 and its report's events.
#include "accounting/vouchers/account_summary_window.h"
#include "core/money.h"
#include "core/read_result.h"
#include "dialogs/print_settings.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr std::string_view kDefaultPageSetup = "20,20,15,15,8,5,0,A4,21.0,29.7";
constexpr std::size_t kPageSetupItems = 10;

std::vector<std::string> SplitItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (items.size() < kPageSetupItems) {
    const std::size_t comma = text.find(',', start);
    items.emplace_back(start > text.size() ? std::string_view() : text.substr(start, comma - start));
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
  }
  return items;
}

}  // namespace

void AccountSummaryWindow::RunSummaryCommand(int tile) {
  编辑框1.SetVisible(false);
  switch (tile) {
    case 1:
      PrintPreview();
      break;
    case 2:
      OpenPrintSettings();
      break;
    case 3:
      Replace();
      break;
    case 4:
      Delete();
      break;
    case 5:
      Save();
      break;
    case 6:
      report_source_ = 1;
      Compute();
      break;
    case 7:
      module_.OpenNamedWindow(kYearEndWindow);
      break;
    default:
      break;
  }
}

rt::HWND AccountSummaryWindow::PrintPreview() { return report_.PrintPreview(); }

SummaryRequest AccountSummaryWindow::BoxTexts() {
  SummaryRequest request{BoxText(1), BoxText(2), BoxText(3), BoxText(4), BoxText(5), {}};
  request.signatures = {电子主管框.Text(), 电子出纳框.Text(), 电子审核框.Text(), 电子制单框.Text()};
  return request;
}

void AccountSummaryWindow::Compute() {
  const SummaryRequest request = BoxTexts();
  SummaryOutcome outcome = ComputeAccountSummary(module_, request, scratch_path_);
  // Only a computation that reached its end can be saved; a stopped one leaves nothing to store.
  computed_ = std::move(outcome.summary);
  // A refusal leaves the table as it was; a run that selected nothing emptied it.
  if (computed_)
    computed_heading_ = request;
  else if (outcome.message.empty())
    computed_heading_.reset();
  if (!outcome.message.empty()) Say(outcome.message);
  if (outcome.refused_box != 0) ClickNumberBox(outcome.refused_box);
  if (computed_) 查询显示器1.Refresh();
}

bool AccountSummaryWindow::StoresWhatTheBoxesSay() {
  if (!computed_) {
    Say("请先汇总");
    return false;
  }
  // What is stored is the summary computed; boxes changed since would name another number, range
  // or signature than the one stored.
  if (!computed_heading_ || !(BoxTexts() == *computed_heading_)) {
    Say("汇总以后年月、起止号、汇总号或签名已改动，请重新汇总后再保存");
    return false;
  }
  return true;
}

void AccountSummaryWindow::Save() {
  if (!StoresWhatTheBoxesSay()) return;
  const SummaryWriteResult result = SaveAccountSummary(module_, *computed_);
  if (result.ok) ListStoredSummary();
  Say(result.message, result.icon);
}

void AccountSummaryWindow::Replace() {
  if (!StoresWhatTheBoxesSay()) return;
  const SummaryWriteResult result = ReplaceSavedSummary(module_, *computed_);
  if (result.ok) ListStoredSummary();
  Say(result.message, result.icon);
}

void AccountSummaryWindow::ListStoredSummary() {
  // The list names the summaries of the month it was built for; one saved for another month shows
  // when that month is listed. Its line reads as a listing reads the stored summary: the number as
  // stored, the range and days as 修改 left them.
  if (computed_->key.year != listed_period_.year || computed_->key.month != listed_period_.month) return;
  const std::string line = SummaryListLine(rt::NumberToText(computed_->key.number), computed_->from,
                                           computed_->to, computed_->first_day, computed_->last_day);
  for (int i = 2; i < 列表框2.Count(); ++i) {
    if (SummaryNumberOfLine(列表框2.ItemText(i)) != computed_->key.number) continue;
    列表框2.SetItemText(i, line);
    return;
  }
  列表框2.AddItem(line);
}

void AccountSummaryWindow::Delete() {
  const int selected = 列表框2.ListIndex();
  if (!chosen_key_ || selected < 2) {
    Say("汇总号不存在");
    return;
  }
  const SummaryWriteResult result = DeleteSavedSummary(module_, *chosen_key_, scratch_path_);
  if (result.ok) {
    chosen_key_.reset();
    // The shown copy of the deleted summary goes too: 打印 would print it and fill the boxes from
    // it as if it were still stored.
    {
      rt::TableFile shown;
      const bool emptied = module_.OpenAccountingTable(view_path_, shown) && shown.RemoveAll();
      shown.Close();
      if (!emptied) rt::RemoveFile(view_path_);
    }
    listing_ = true;
    列表框2.RemoveItem(selected);
    const int count = 列表框2.Count();
    if (count <= 2) {
      列表框2.SetListIndex(-1);
      listing_ = false;
      查询显示器1.Stop();
      SetBoxText(5, "");
    } else {
      const int next = selected > count - 2 ? selected - 1 : selected;
      列表框2.SetListIndex(next);
      listing_ = false;
      ShowSavedSummary(next);
    }
  }
  Say(result.message, result.icon);
}

void AccountSummaryWindow::ShowSavedSummary(int line) {
  if (line < 2 || line >= 列表框2.Count()) return;
  const std::optional<double> number = SummaryNumberOfLine(列表框2.ItemText(line));
  if (!number) return;
  // The line names a summary of the period listed, not of whatever the boxes say now.
  const SummaryKey key{listed_period_.year, listed_period_.month, *number};
  // The line now chosen is what 删除 would take: until it shows, no summary is chosen, never the
  // one shown before, which another line of the list names.
  chosen_key_.reset();
  if (!FetchSavedSummary(module_, key, view_path_)) {
    Say(FailureText(module_.TablesFailure({journal_path_}, view_path_), "汇总记录不能显示"), 16);
    return;
  }
  // Showing a saved summary is a view: nothing computed is left to save over it.
  computed_.reset();
  chosen_key_ = key;
  report_source_ = 2;
  查询显示器1.Refresh();
}

void AccountSummaryWindow::OpenPrintSettings() {
  std::vector<std::string> widths;
  module_.Print().print_settings.PrintSettingsOpen(SettingsFile(), kAccountSummaryTitle, "", {}, widths, {},
                                                   1);
  ReadPageSetup();
  ApplySummaryPageSetup();
  查询显示器1.Refresh();
}

void AccountSummaryWindow::ReadPageSetup() {
  std::string text = rt::ReadIniItem(SettingsFile(), kAccountSummaryTitle, "边距文本", "");
  if (text.empty()) text = kDefaultPageSetup;
  page_items_ = SplitItems(text);
}

void AccountSummaryWindow::ApplySummaryPageSetup() {
  rt::report::PrinterSetup& printer = report_.Printer();
  printer.LeftMargin = rt::TextToNumber(page_items_[0]) / 10;
  printer.RightMargin = rt::TextToNumber(page_items_[1]) / 10;
  printer.TopMargin = rt::TextToNumber(page_items_[2]) / 10;
  printer.BottomMargin = rt::TextToNumber(page_items_[3]) / 10;
  printer.PaperName = page_items_[7];
  printer.Orientation = rt::TextToInt(page_items_[6]) + 1;
  printer.Width = rt::TextToNumber(page_items_[8]);
  printer.Height = rt::TextToNumber(page_items_[9]);
}

void AccountSummaryWindow::InitSummaryReport() {
  if (report_source_ == 2) {
    rt::TableFile shown;
    if (module_.OpenAccountingTable(view_path_, shown) && shown.First()) {
      SetBoxText(1, shown.ReadText("年"));
      SetBoxText(2, shown.ReadText("月"));
      SetBoxText(5, shown.ReadText("号"));
      const std::vector<std::string> parts = SummaryTextParts(shown.ReadText("摘要"), 8);
      SetBoxText(3, parts[0]);
      SetBoxText(4, parts[1]);
      rt::EditBox* boxes[] = {&电子主管框, &电子出纳框, &电子审核框, &电子制单框};
      for (int i = 0; i < 4; ++i) boxes[i]->SetText(parts[4 + i]);
    }
  }
  const SummaryRequest heading = report_source_ == 1 && computed_heading_ ? *computed_heading_ : BoxTexts();
  const auto& names = heading.signatures;
  report_.ParameterByName("时间").SetText(heading.year + " 年 " + heading.month + " 月");
  report_.ParameterByName("核算单位").SetText("核算单位：" + module_.Context().shop_name);
  report_.ParameterByName("第号").SetText("从第：  " + heading.from + "  号到第 " + heading.to + " 号");
  report_.ParameterByName("号").SetText("汇  " + heading.number + "  号");
  report_.ParameterByName("会计主管")
      .SetText("会计主管： " + PadSignatureName(names[0]) + "  出纳： " + PadSignatureName(names[1]) +
               "审核： " + PadSignatureName(names[2]) + "制单： " + PadSignatureName(names[3]));
  ApplySummaryPageSetup();
  rows_per_page_ = report_.Printer().Orientation == 1 ? 29 : 19;
  if (rt::report::DetailGrid* grid = report_.Grid()) grid->RowsPerPage = rows_per_page_;
}

void AccountSummaryWindow::FetchSummaryRecords() {
  rt::report::DetailGrid* grid = report_.Grid();
  if (grid == nullptr) return;
  rt::TableFile table;
  if (!module_.OpenAccountingTable(report_source_ == 2 ? view_path_ : scratch_path_, table)) return;
  int records = 0;
  for (bool more = table.First(); more; more = table.Next(), ++records) {
    grid->Recordset.Append();
    report_.FieldByName("总账科目").SetText(table.ReadText("总账科目"));
    report_.FieldByName("借方金额").SetText(MoneyText(table.ReadNumber("借方金额")));
    report_.FieldByName("贷方金额").SetText(MoneyText(table.ReadNumber("贷方金额")));
    report_.FieldByName("记账").SetText("");
    grid->Recordset.Post();
  }
  // Blank rows fill the last page for the printout only; no table ever holds them.
  for (int i = SummaryPaddingRows(records, rows_per_page_); i > 0; --i) {
    grid->Recordset.Append();
    grid->Recordset.Post();
  }
}

void RegisterAccountSummaryPrintOptions(SettingsOptionRegistry& registry) {
  dialogs::DeclarePrintSettingsOptions(registry, kAccountSummaryTitle, "zovo.ini", kAccountSummaryTitle,
                                       std::string(kAccountSummaryTitle) + " 打印");
}

}  // namespace tarvin
