/*
 * Builds a two-page report window and fills its grids from figures computed elsewhere. Load sets
 * today's date, prepares both grids and reads the accounts into a list and a combo box. A report
 * button or list choice then goes through ReadPeriod, cuts the grid back to its header row, calls
 * ComputeTrialBalance or ComputeCounterpartyBalances and writes the rows. List items are tied to
 * their 方向 only by index, so a list and its direction vector must change together. The flag
 * running_ is set while the code itself changes a selection, so that such a change starts no
 * report.
 */
#include "accounting/ledgers/auxiliary_reports_window.h"

#include <algorithm>
#include <cmath>

#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "dialogs/print_settings.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/win_types.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::uint32_t kSeparatorGrey = 0xECECEC;  // RGB(236, 236, 236)
// The window's own background, which 往来汇总表 shows too.
constexpr rt::Colour kWindowColour = 0xF0F0F0;
// Columns 0 to 3 hold the asset half, column 4 is the grey separator and columns 5 to 8 hold the
// liability half. The titles, the width shares and the offsets given to FillTrialBalanceSide all
// rely on this split.
constexpr int kTrialColumns = 9;
// What a report grid's cell holds: typing there changes what is shown and printed, nothing stored.
constexpr std::string_view kReportCell = "a report's cell, printed as shown";

}  // namespace

AuxiliaryReportsWindow::AuxiliaryReportsWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : ui_(accounting_ui), module_(module) {}

// The body runs before the members are destroyed, so the control objects still exist while the
// form is taken down.
AuxiliaryReportsWindow::~AuxiliaryReportsWindow() { form.Destroy(); }

// The order matters: Load writes into grids and lists that CreateControls makes, and LayOut
// measures the finished grid. Only a failure to create the form returns false. When the accounts
// cannot be read, Load says so and the window still opens, with empty lists.
bool AuxiliaryReportsWindow::Create() {
  if (!form.Create(kCaption, kCaption, {.width = kWidth, .height = kHeight, .back_colour = kWindowColour}))
    return false;
  CreateControls();
  BindEvents();
  Load();
  LayOut();
  return true;
}

void AuxiliaryReportsWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  图片框1.Create(w, "图片框1", kWidth - 330, 4, 320, 30);
  const rt::HWND panel = 图片框1.Handle();
  // Every report reads the year and the month (ReadPeriod); 往来日 shows today's day and no report
  // reads it, so nothing typed there is ever booked or listed.
  rt::EditBox* boxes[] = {&往来年, &往来月, &往来日};
  // The four arrays run in parallel, one entry per date box. Each pair is 100 further right: the
  // month box (i = 1) starts at 108 and its label at 170.
  rt::Label* labels[] = {&年标签, &月标签, &日标签};
  const char* names[] = {"往来年", "往来月", "往来日"};
  const char* words[] = {"年", "月", "日"};
  for (int i = 0; i < 3; ++i) {
    boxes[i]->Create(panel, names[i], 8 + 100 * i, 4, 60, 22);
    labels[i]->Create(panel, std::string(words[i]) + "标签", 70 + 100 * i, 6, 24, 20, words[i]);
  }
  MarkFieldless(往来年, kFigureBox);
  MarkFieldless(往来月, kFigureBox);
  MarkFieldless(往来日, "today's day, which no report reads");
  // The date panel overlaps the tab control's top edge and stays above it.
  报表选择夹.Create(w, "报表选择夹", 4, 20, kWidth - 8, kHeight - 24);
  报表选择夹.SendToBack();
  报表选择夹.AddTab("往来明细报表");
  报表选择夹.AddTab("资产负债试算平衡表");
  const rt::HWND page0 = 报表选择夹.PageHandle(0);
  标签32.Create(page0, "标签32", 8, 12, 60, 20, "科目名称");
  组合框3.Create(page0, "组合框3", 70, 10, 150, 22);
  按钮31.Create(page0, "按钮31", 230, 8, 80, 24, "连续统计");
  按钮19.Create(page0, "按钮19", 320, 8, 80, 24, "打印设置");
  按钮25.Create(page0, "按钮25", 410, 8, 80, 24, "打印");
  标签33.Create(page0, "标签33", 8, 40, 520, 24, "待定标题");
  往来汇总表.Create(page0, "往来汇总表", 8, 68, 520, 460);
  标签1.Create(page0, "标签1", 600, 40, 170, 20, "连续统计项目");
  导航列表框.Create(page0, "导航列表框", 600, 62, 170, 200);
  按钮4.Create(page0, "按钮4", 600, 268, 80, 24, "←");
  按钮6.Create(page0, "按钮6", 690, 268, 80, 24, "→");
  标签2.Create(page0, "标签2", 600, 298, 170, 20, "所有二级科目项目");
  导航列表框1.Create(page0, "导航列表框1", 600, 320, 170, 200);
  const rt::HWND page1 = 报表选择夹.PageHandle(1);
  当月合计钮.Create(page1, "当月合计钮", 8, 8, 80, 24, "当月合计");
  // Despite its name this button shows the whole year's figures; BindEvents ties it to kYear.
  当月合计钮1.Create(page1, "当月合计钮1", 96, 8, 80, 24, "本年实际");
  本年累计钮.Create(page1, "本年累计钮", 184, 8, 80, 24, "本年累计");
  打印按钮.Create(page1, "打印按钮", 272, 8, 80, 24, "打印");
  标题标签.Create(page1, "标题标签", 8, 40, 700, 24, "试算平衡表");
  平衡表.Create(page1, "平衡表", 8, 68, kWidth - 32, 460);
}

void AuxiliaryReportsWindow::BindEvents() {
  当月合计钮.On(rt::Event::kClick, [this] { ShowTrialBalance(TrialBalanceKind::kMonth); });
  当月合计钮1.On(rt::Event::kClick, [this] { ShowTrialBalance(TrialBalanceKind::kYear); });
  本年累计钮.On(rt::Event::kClick, [this] { ShowTrialBalance(TrialBalanceKind::kYearToDate); });
  打印按钮.On(rt::Event::kClick, [this] { PrintTrialBalance(); });
  组合框3.On(rt::Event::kChosen, [this] { ChooseComboAccount(); });
  导航列表框1.On(rt::Event::kChosen, [this] { SelectCounterpartyAccount(); });
  按钮31.On(rt::Event::kClick, [this] { RunContinuousReport(); });
  按钮4.On(rt::Event::kClick, [this] { MoveIntoChosenList(); });
  按钮6.On(rt::Event::kClick, [this] { MoveBackToAllList(); });
  按钮19.On(rt::Event::kClick, [this] { CounterpartyPrintSettings(); });
  按钮25.On(rt::Event::kClick, [this] { PrintCounterpartyReport(); });
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    RequestHelp();
  });
  // Repeated on each tab choice so that the date panel, which both pages use, stays above the tab
  // control.
  报表选择夹.On(rt::Event::kChosen, [this] { 报表选择夹.SendToBack(); });
  form.On(rt::Event::kResized, [this] { LayOut(); });
}

void AuxiliaryReportsWindow::Load() {
  const rt::DateTime today = rt::Today();
  往来年.SetText(std::to_string(today.Year()));
  往来月.SetText(std::to_string(today.Month()));
  往来日.SetText(std::to_string(today.Day()));
  报表选择夹.SetCurrentTab(0);
  // Row 0 is the fixed header. Each report cuts the grid back to this one row before it adds its
  // own.
  const rt::GridHandle detail = 往来汇总表.Grid();
  rt::GridSetColumnCount(detail, 3);
  rt::GridSetRowCount(detail, 1);
  rt::GridSetFixedRows(detail, 1);
  rt::GridSetFixedColumns(detail, 0);
  rt::GridSetColour(detail, rt::GridColour::kBackground, kWindowColour);
  const char* headers[] = {"总账科目", "明细科目", "往来余额"};
  for (int c = 0; c < 3; ++c) rt::GridSetCellText(detail, 0, c, headers[c]);
  rt::GridSetAlignment(detail, 0, 0, 0, 2, 2);
  const int width = 往来汇总表.Width();
  const double shares[] = {0.30, 0.30, 0.35};
  for (int c = 0; c < 3; ++c) rt::GridSetColumnWidth(detail, c, static_cast<int>(width * shares[c]));
  for (int c = 0; c < 3; ++c) MarkColumnFieldless(往来汇总表, c, kReportCell);

  // The accounts with detail accounts, in GBK byte order of 总账科目, each with its first record's 方向.
  const std::string sorted = rt::JoinPath(module_.ProgramArea("lsk"), "px3.edb");
  rt::CreateFolder(module_.ProgramArea("lsk"));
  // px3 is shared by every unit: one left by another unit's listing must not list its accounts here.
  rt::RemoveFile(sorted);
  bool listed = false;
  {
    // The table object and the password live only in this block, so both are gone before the
    // sorted copy is opened below.
    rt::TableFile details;
    const rt::ScopedSecret password = module_.TablePassword();
    listed = details.Open(module_.UnitTable("slkm.edb"), password.View()) &&
             details.SortTo(sorted, "总账科目", {}, {}, password.View());
  }
  if (!listed)
    Say(FailureText(module_.TablesFailure({module_.UnitTable("slkm.edb")}, sorted), "明细科目读取失败"));
  rt::TableFile accounts;
  if (listed && module_.OpenAccountingTable(sorted, accounts)) {
    // One row comes back per 总账科目, with no sums, carrying the 方向 of the first record of that
    // account. However many detail accounts it has, a general account is therefore listed once.
    if (const auto rows = accounts.GroupSums({{"总账科目"}, {}, {"方向"}})) {
      for (const rt::GroupSumRow& row : *rows) {
        const std::string account = row.keys[0].ToText();
        // Each AddItem is paired with a push_back, which keeps item i and direction i together.
        // The combo box has a vector of its own because MoveItem later takes entries out of
        // all_directions_, while the combo box keeps every account.
        导航列表框1.AddItem(account);
        all_directions_.push_back(row.first[0].ToText());
        组合框3.AddItem(account);
        combo_directions_.push_back(row.first[0].ToText());
      }
    }
  }

  const rt::GridHandle trial = 平衡表.Grid();
  rt::GridSetColumnCount(trial, kTrialColumns);
  rt::GridSetRowCount(trial, 1);
  rt::GridSetFixedRows(trial, 1);
  rt::GridSetFixedColumns(trial, 0);
  // The doubled separator yields an empty fifth title, which falls on the separator column 4 and
  // keeps the liability titles starting at column 5.
  const std::vector<std::string> titles =
      rt::Split("资产科目，借方金额，贷方金额，余额，，负债权益科目，借方金额，贷方金额，余额", "，");
  for (int c = 0; c < kTrialColumns && c < static_cast<int>(titles.size()); ++c)
    rt::GridSetCellText(trial, 0, c, titles[c]);
  rt::GridSetAlignment(trial, 0, 0, 0, kTrialColumns - 1, 2);
  rt::GridSetFontStyle(trial, 0, 0, 0, kTrialColumns - 1, rt::kGridBold);
  rt::GridSetBackColour(trial, 0, 4, 0, 4, kSeparatorGrey);
  for (int c = 0; c < kTrialColumns; ++c) MarkColumnFieldless(平衡表, c, kReportCell);
}

void AuxiliaryReportsWindow::LayOut() {
  if (!平衡表.Exists()) return;
  const rt::GridHandle trial = 平衡表.Grid();
  const int width = 平衡表.Width();
  // The shares add up to 0.96, so a little of the width stays free. Each product is cut to a whole
  // number: a width of 768 gives 122 for an account column (768 × 0.16 = 122.88).
  const double shares[] = {0.16, 0.10, 0.10, 0.10, 0.04, 0.16, 0.10, 0.10, 0.10};
  for (int c = 0; c < kTrialColumns; ++c)
    rt::GridSetColumnWidth(trial, c, static_cast<int>(width * shares[c]));
}

void AuxiliaryReportsWindow::Say(std::string_view text) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm});
}

void AuxiliaryReportsWindow::RequestHelp() { module_.Context().help.Request({"Tarvin软件说明书", 78}); }

std::optional<AuxiliaryReportsWindow::Period> AuxiliaryReportsWindow::ReadPeriod() {
  struct Box {
    rt::EditBox& box;
    const char* label;
    FigureKind kind;
  } boxes[] = {{往来年, "年", FigureKind::kYear}, {往来月, "月", FigureKind::kMonth}};
  int read[2] = {};
  // The year is checked before the month and the first box refused ends the loop, so two empty
  // boxes give one message, with the focus in the year box.
  for (int i = 0; i < 2; ++i) {
    const TypedFigure figure = ReadTypedFigure(boxes[i].box.Text(), boxes[i].kind);
    if (figure) {
      read[i] = figure.Int();
      continue;
    }
    Say(rt::Trim(boxes[i].box.Text()).empty() ? "请填写会计时间"
                                              : TypedFigureRefusal(boxes[i].label, figure));
    boxes[i].box.SetFocus();
    boxes[i].box.SelectAll();
    return std::nullopt;
  }
  return Period{read[0], read[1]};
}

std::string AuxiliaryReportsWindow::Period::Words() const {
  return rt::IntToText(year) + "年" + rt::IntToText(month) + "月";
}

void AuxiliaryReportsWindow::ShowTrialBalance(TrialBalanceKind kind) {
  // The month must be readable even for kYear, whose lines do not depend on it, because the title
  // call takes both figures.
  const std::optional<Period> period = ReadPeriod();
  if (!period) return;
  标题标签.SetCaption(TrialBalanceTitle(kind, rt::IntToText(period->year), rt::IntToText(period->month)));
  const rt::GridHandle grid = 平衡表.Grid();
  // The old rows go before the computation, so a failure leaves the new title over an empty grid
  // and not over another period's figures.
  rt::GridSetRowCount(grid, 1);
  ReadResult read = ReadResult::Loaded();
  const std::optional<TrialBalance> balance =
      ComputeTrialBalance(module_, kind, period->year, period->month, &read);
  if (!balance) {
    Say(UnreadText(read, "试算平衡表统计失败"));
    return;
  }
  const int rows = static_cast<int>(std::max(balance->asset.rows.size(), balance->liability.rows.size()));
  // One header row, the longer half and one totals row. With 12 asset and 9 liability accounts the
  // grid has 14 rows: the totals stand in row 13 and the liability cells of rows 10 to 12 stay
  // blank.
  rt::GridSetRowCount(grid, rows + 2);
  rt::GridSetBackColour(grid, 0, 4, rows + 1, 4, kSeparatorGrey);
  FillTrialBalanceSide(balance->asset, 5);
  FillTrialBalanceSide(balance->liability, 0);
}

void AuxiliaryReportsWindow::FillTrialBalanceSide(const TrialBalanceSide& side, int offset) {
  const rt::GridHandle grid = 平衡表.Grid();
  // The offset counts backwards: 5 gives column 0 for the assets, 0 gives column 5 for the
  // liabilities.
  const int column = 5 - offset;
  auto write = [&](int row, const TrialBalanceRow& values) {
    rt::GridSetCellText(grid, row, column, values.account);
    rt::GridSetCellText(grid, row, column + 1, rt::NumberToText(values.debit));
    rt::GridSetCellText(grid, row, column + 2, rt::NumberToText(values.credit));
    rt::GridSetCellText(grid, row, column + 3, rt::NumberToText(values.balance));
  };
  for (std::size_t i = 0; i < side.rows.size(); ++i) write(static_cast<int>(i) + 1, side.rows[i]);
  // The total goes into the grid's last row, not below this side's last account, so both totals
  // stand on one line. The caller must have set the row count for the longer half first.
  write(rt::GridRowCount(grid) - 1, side.total);
}

void AuxiliaryReportsWindow::PrintTrialBalance() {
  // The title printed is the label's present caption, that of the trial balance last asked for.
  module_.Print().table_print.TablePrintOpen(标题标签.Caption(), "", "", "",
                                             "核算单位：" + module_.Context().shop_name, 1, form.Handle(),
                                             平衡表.Grid(), 1, module_.UnitTable("zovo.ini"), "平衡表");
}

void AuxiliaryReportsWindow::PrintCounterpartyReport() {
  module_.Print().table_print.TablePrintOpen("往来汇总", "", "", "",
                                             "核算单位：" + module_.Context().shop_name, 1, form.Handle(),
                                             往来汇总表.Grid(), 1, module_.UnitTable("zovo.ini"), "往来汇总");
}

void AuxiliaryReportsWindow::CounterpartyPrintSettings() {
  // The name 往来汇总 must match the one PrintCounterpartyReport passes and the one registered below,
  // as all three refer to the same entry of zovo.ini.
  module_.Print().print_settings.PrintSettingsOpen(module_.UnitTable("zovo.ini"), "往来汇总", " ", {},
                                                   print_widths_, {form.Handle(), 往来汇总表.Grid()}, 1);
}

void AuxiliaryReportsWindow::SelectCounterpartyAccount() {
  const int index = 导航列表框1.ListIndex();
  if (index < 0 || running_) return;
  const std::optional<Period> period = ReadPeriod();
  if (!period) return;
  rt::GridSetRowCount(往来汇总表.Grid(), 1);
  const std::string account = 导航列表框1.ItemText(index);
  running_ = true;
  // BuildCounterpartyReport takes the account from 组合框3, so the text must be set before it is
  // called. With running_ set, a choice event raised by this makes ChooseComboAccount return at
  // once; otherwise the rows could be added twice.
  组合框3.SetText(account);
  running_ = false;
  标签33.SetCaption(period->Words() + account + "明细报表");
  BuildCounterpartyReport(all_directions_[index], *period);
}

void AuxiliaryReportsWindow::ChooseComboAccount() {
  const int index = 组合框3.ListIndex();
  if (running_ || index < 0) return;
  const std::optional<Period> period = ReadPeriod();
  if (!period) return;
  rt::GridSetRowCount(往来汇总表.Grid(), 1);
  标签33.SetCaption(period->Words() + 组合框3.Text() + "明细报表");
  // The index belongs to the combo box, so the direction comes from combo_directions_;
  // all_directions_ may have lost entries to the chosen list.
  BuildCounterpartyReport(combo_directions_[index], *period);
}

void AuxiliaryReportsWindow::RunContinuousReport() {
  const std::optional<Period> period = ReadPeriod();
  if (!period) return;
  标签33.SetCaption(period->Words() + "往来综合明细表");
  // Cleared once, before the loop, because BuildCounterpartyReport appends: the accounts follow
  // one another, each with its own total. An empty chosen list leaves just the header row.
  rt::GridSetRowCount(往来汇总表.Grid(), 1);
  导航列表框.SetListIndex(-1);
  running_ = true;
  for (int i = 0; i < 导航列表框.Count(); ++i) {
    导航列表框.SetListIndex(i);
    组合框3.SetText(导航列表框.ItemText(i));
    // Books that cannot be read are said once, not once per account.
    if (!BuildCounterpartyReport(chosen_directions_[i], *period)) break;
  }
  running_ = false;
}

bool AuxiliaryReportsWindow::BuildCounterpartyReport(const std::string& side, const Period& period) {
  const std::string account = 组合框3.Text();
  if (account.empty()) {
    Say("请选择会计科目");
    return false;
  }
  ReadResult read = ReadResult::Loaded();
  const auto rows = ComputeCounterpartyBalances(module_, account, side, period.year, period.month, &read);
  if (!rows) {
    Say(UnreadText(read, "往来明细报表统计失败"));
    return false;
  }
  const rt::GridHandle grid = 往来汇总表.Grid();
  double total = 0;
  for (const CounterpartyRow& row : *rows) {
    const int r = rt::GridRowCount(grid);
    rt::GridSetRowCount(grid, r + 1);
    rt::GridSetCellText(grid, r, 0, row.account);
    rt::GridSetCellText(grid, r, 1, row.detail);
    rt::GridSetCellText(grid, r, 2, rt::NumberToText(row.balance));
    // Rounded to the cent after each addition, so binary remainders do not build up over many
    // rows.
    total = Cents(total + row.balance);
  }
  // A zero total gets no row: details of 120.50 and -120.50 are listed without 合计. This still
  // counts as success, as does an account without rows, so a continuous run goes on.
  if (std::fabs(total) <= 1e-7) return true;
  const int r = rt::GridRowCount(grid);
  rt::GridSetRowCount(grid, r + 1);
  rt::GridSetCellText(grid, r, 1, "合计");
  rt::GridSetCellText(grid, r, 2, rt::NumberToText(total));
  rt::GridSetFontStyle(grid, r, 0, r, 2, rt::kGridBold);
  return true;
}

void AuxiliaryReportsWindow::MoveItem(rt::ListBox& from, std::vector<std::string>& from_directions,
                                      rt::ListBox& to, std::vector<std::string>& to_directions,
                                      std::string_view refusal) {
  const int index = from.ListIndex();
  // Also checked against the direction vector, which is indexed and erased below.
  if (index < 0 || index >= static_cast<int>(from_directions.size())) {
    Say(refusal);
    return;
  }
  to.AddItem(from.ItemText(index));
  to_directions.push_back(from_directions[index]);
  // Removing and reselecting may raise a choice event on 导航列表框1; the flag keeps
  // SelectCounterpartyAccount from running a report for it.
  running_ = true;
  from.RemoveItem(index);
  from_directions.erase(from_directions.begin() + index);
  // The next item moves up into the freed index and is selected, so repeated clicks move
  // successive items. Of three items, removing index 1 selects the former third; removing index 2
  // leaves nothing selected.
  from.SetListIndex(index < from.Count() ? index : -1);
  running_ = false;
}

void AuxiliaryReportsWindow::MoveIntoChosenList() {
  MoveItem(导航列表框1, all_directions_, 导航列表框, chosen_directions_, "请选择添加对象");
}

void AuxiliaryReportsWindow::MoveBackToAllList() {
  MoveItem(导航列表框, chosen_directions_, 导航列表框1, all_directions_, "请选择减少对象");
}

void RegisterAuxiliaryReportsPrintOptions(SettingsOptionRegistry& registry) {
  dialogs::DeclarePrintSettingsOptions(registry, AuxiliaryReportsWindow::kCaption, "zovo.ini", "往来汇总",
                                       std::string(AuxiliaryReportsWindow::kCaption) + " 打印");
}

}  // namespace tarvin
