// Page 1 of 上年初始化: an account's detail accounts in four parallel lists and 添加修改.
#include <algorithm>
#include <cmath>

#include "accounting/ledgers/opening_balances_window.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

void OpeningBalancesWindow::ListOpeningGlAccounts() {
  if (detail_kind_ == OpeningPeriodKind::kNone) {
    Say("请选择设置数据类型");
    return;
  }
  ClearDetailLists();
  ReadResult unread = ReadResult::Loaded();
  const auto accounts = AccountsWithDetails(module_, &unread);
  if (!accounts) {
    Say(UnreadText(unread, "明细科目读取失败"));
    return;
  }
  for (const OpeningAccount& a : *accounts) {
    总账列表框.AddItem(a.account);
    gl_account_directions_.push_back(a.direction);
  }
}

void OpeningBalancesWindow::ListDetailOpenings(const OpeningStoreProbe& probe) {
  const int index = 总账列表框.ListIndex();
  if (index < 0) return;
  // The lists belong to the account chosen before; once another is chosen they go, listed or not.
  ClearDetailEntry();
  if (编辑框11.Text().empty() || 编辑框12.Text().empty()) {
    Say("请填写会计期间");
    return;
  }
  const std::string side =
      index < static_cast<int>(gl_account_directions_.size()) ? gl_account_directions_[index] : "";
  if (side == "真" || side == "假") {
    direction_ = side;
    单选框3.SetValue(side == "真");
    单选框4.SetValue(side == "假");
  }
  if (detail_kind_ == OpeningPeriodKind::kNone) return;
  const std::optional<std::pair<double, double>> period = ReadPeriod(编辑框11, 编辑框12);
  if (!period) return;
  const auto [year, month] = *period;
  const std::string account = 总账列表框.ItemText(index);
  ReadResult unread = ReadResult::Loaded();
  const auto stored = ReadDetailOpenings(module_, detail_kind_, year, month, account, &unread);
  if (!stored) {
    Say(UnreadText(unread, "余额读取失败"));
    return;
  }
  // Unread, the chart's details are unknown: the stored figures alone would look like all of them.
  const auto chart = ChartDetailAccounts(module_, account, &unread);
  if (!chart) {
    Say(UnreadText(unread, "明细科目读取失败"));
    return;
  }
  // A figure an older build stored below the cent shows, and adds, as its cent.
  for (const OpeningAmounts& a : *stored) {
    明细列表框.AddItem(a.detail);
    借方列表框.AddItem(MoneyText(a.debit));
    贷方列表框.AddItem(MoneyText(a.credit));
    余额列表框.AddItem(MoneyText(a.balance));
  }
  // The chart's detail accounts without a record of the period, all of them at a first listing and
  // those added to the chart since at a later one, are listed at 0 and their zero records stored,
  // with the account's own side, so the next listing finds them.
  std::vector<std::string> details;
  for (const std::string& detail : *chart) {
    if (std::none_of(stored->begin(), stored->end(),
                     [&detail](const OpeningAmounts& a) { return a.detail == detail; }))
      details.push_back(detail);
  }
  if (!details.empty() && !AddZeroDetailRecords(module_, detail_table_, detail_kind_, year, month, account,
                                                details, side, probe)) {
    ClearDetailEntry();
    Say(FailureText(module_.TablesFailure({detail_table_}), "保存失败"), ui::kIconError);
    return;
  }
  for (const std::string& detail : details) {
    明细列表框.AddItem(detail);
    for (rt::ListBox* list : {&借方列表框, &贷方列表框, &余额列表框}) list->AddItem("0");
  }
  detail_period_ = *period;
  SumDetailBalances();
}

void OpeningBalancesWindow::SyncDetailLists(rt::ListBox& chosen) {
  const int index = chosen.ListIndex();
  if (syncing_ || index < 0) return;
  syncing_ = true;
  for (rt::ListBox* list : {&明细列表框, &借方列表框, &贷方列表框, &余额列表框})
    if (list != &chosen) list->SetListIndex(index);
  syncing_ = false;
  标签35.SetCaption(明细列表框.ItemText(index));
  编辑框51.SetText(借方列表框.ItemText(index));
  编辑框52.SetText(贷方列表框.ItemText(index));
  编辑框53.SetText(余额列表框.ItemText(index));
}

void OpeningBalancesWindow::AutoBalanceDetail() {
  // A box that does not read says so at 添加修改.
  const TypedFigure debit = ReadTypedFigure(编辑框51.Text(), FigureKind::kAmount, 0.0);
  const TypedFigure credit = ReadTypedFigure(编辑框52.Text(), FigureKind::kAmount, 0.0);
  if (!debit || !credit) return;
  if (direction_ == "真") 编辑框53.SetText(MoneyText(*debit - *credit));
  if (direction_ == "假") 编辑框53.SetText(MoneyText(*credit - *debit));
}

void OpeningBalancesWindow::SumDetailBalances() {
  double sum = 0;
  for (int i = 0; i < 余额列表框.Count(); ++i) sum = Cents(sum + rt::TextToNumber(余额列表框.ItemText(i)));
  syncing_ = true;
  if (余额列表框.Count() > 0) 余额列表框.SetListIndex(余额列表框.Count() - 1);
  syncing_ = false;
  合计编辑框.SetText(MoneyText(sum));
}

void OpeningBalancesWindow::AddDetailOpening(const OpeningStoreProbe& probe) {
  // Without a side the year-end would drop what is stored, so nothing is.
  const bool asset = 单选框3.Value();
  const bool liability = 单选框4.Value();
  if (asset == liability) {
    Say("请选择科目方向");
    return;
  }
  direction_ = asset ? "真" : "假";
  const std::optional<double> debit = ReadBox(编辑框51, FigureKind::kAmount, "借方金额", 0.0);
  if (!debit) return;
  const std::optional<double> credit = ReadBox(编辑框52, FigureKind::kAmount, "贷方金额", 0.0);
  if (!credit) return;
  AutoBalanceDetail();
  if (编辑框11.Text().empty() || 编辑框12.Text().empty()) {
    Say("请填写上年（月）余额时间");
    return;
  }
  const int account_index = 总账列表框.ListIndex();
  if (account_index < 0) {
    Say("请选择总账科目名称");
    return;
  }
  const int index = 明细列表框.ListIndex();
  if (index < 0) {
    Say("请选择明细科目名称");
    return;
  }
  const std::optional<double> balance = ReadBox(编辑框53, FigureKind::kAmount, "余额", 0.0);
  if (!balance) return;
  const double expected = Cents(asset ? *debit - *credit : *credit - *debit);
  if (std::fabs(expected - *balance) > 1e-7) {
    Say("数据填列错误");
    return;
  }
  if (detail_kind_ == OpeningPeriodKind::kNone) return;
  const std::optional<std::pair<double, double>> period = ReadPeriod(编辑框11, 编辑框12);
  if (!period) return;
  const OpeningFigures figures{period->first,
                               period->second,
                               总账列表框.ItemText(account_index),
                               明细列表框.ItemText(index),
                               *debit,
                               *credit,
                               *balance,
                               direction_};
  if (!StoreFigures(detail_kind_, detail_table_, true, figures, probe)) return;
  if (detail_period_ != *period) {
    // Stored under a period typed since the listing: the lists show that period's details.
    ListDetailOpenings(probe);
    return;
  }
  // The lists show what was stored, as plain numbers 合计 reads back.
  借方列表框.SetItemText(index, rt::NumberToText(*debit));
  贷方列表框.SetItemText(index, rt::NumberToText(*credit));
  余额列表框.SetItemText(index, rt::NumberToText(*balance));
  // The next detail account is chosen as the operator would choose it; on the last line the
  // choice stays there.
  const int next = std::min(index + 1, 明细列表框.Count() - 1);
  syncing_ = true;
  明细列表框.SetListIndex(next);
  syncing_ = false;
  SyncDetailLists(明细列表框);
  编辑框51.SetText("");
  编辑框52.SetText("");
  编辑框53.SetText("");
  编辑框51.SetFocus();
}

}  // namespace tarvin
