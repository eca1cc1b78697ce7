// Page 2 of 上年初始化: the counterparties' contact and bank data in dwxx.edb.
#include "accounting/chart/accounting_units.h"
#include "accounting/ledgers/counterparty_info.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "runtime/table/table.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

// A write to dwxx.edb that failed: the table and why, then the word.
std::string CounterpartyFailure(const AccountingModule& module, std::string_view word) {
  return FailureText(module.TablesFailure({module.UnitTable("dwxx.edb")}), word);
}

}  // namespace

void OpeningBalancesWindow::ClearInfoBoxes() {
  for (int i = 0; i < 10; ++i) InfoBox(i)->SetText("");
}

void OpeningBalancesWindow::ListCounterparties() {
  ClearInfoBoxes();
  往来明细表框.Clear();
  const int index = 往来列表.ListIndex();
  if (index < 0) return;
  const auto names = CounterpartyNames(module_, 往来列表.ItemText(index));
  if (!names) {
    Say(UnreadText(TableUnread(module_.UnitTable("slkm.edb")), kChartUnread), ui::kIconError);
    return;
  }
  for (const std::string& name : *names) 往来明细表框.AddItem(name);
}

// The boxes hold fields 2 and 4 to 12; field 3 is the chosen name.
void OpeningBalancesWindow::ShowCounterparty() {
  ClearInfoBoxes();
  const int index = 往来明细表框.ListIndex();
  if (index < 0) return;
  const int account_index = 往来列表.ListIndex();
  bool unread = false;
  const auto info = FindCounterpartyByName(module_, account_index < 0 ? "" : 往来列表.ItemText(account_index),
                                           往来明细表框.ItemText(index), &unread);
  if (unread)
    Say(UnreadText(TableUnread(module_.UnitTable("dwxx.edb")), kCounterpartiesUnread), ui::kIconError);
  if (!info) return;
  InfoBox(0)->SetText((*info)[1]);
  for (int i = 1; i < 10; ++i) InfoBox(i)->SetText((*info)[i + 2]);
}

void OpeningBalancesWindow::AddCounterpartyAccount() { 往来列表.AddItem(组合框3.Text()); }

void OpeningBalancesWindow::SaveCounterpartyInfo() {
  const int account_index = 往来列表.ListIndex();
  if (account_index < 0) {
    Say("请选择科目名称");
    return;
  }
  // A record without a name is found by no choice of the page: what was typed would be kept where
  // no one finds it.
  const int name_index = 往来明细表框.ListIndex();
  if (name_index < 0) {
    Say("请选择单位名称名称");
    return;
  }
  CounterpartyInfo info;
  info[0] = 往来列表.ItemText(account_index);
  info[1] = InfoBox(0)->Text();
  info[2] = 往来明细表框.ItemText(name_index);
  for (int i = 1; i < 10; ++i) info[i + 2] = InfoBox(i)->Text();
  // The account and the name find the record, the codes find the party: none may be cut.
  const std::vector<rt::FieldDesc>& fields = CounterpartyInfoFields();
  if (const std::optional<TextLimit> limit = FirstTooLong(
          fields, {{1, info[0], "一级科目"}, {2, info[1]}, {3, info[2]}, {10, info[9]}, {12, info[11]}})) {
    Say(TooLongMessage(*limit));
    return;
  }
  const std::optional<bool> exists = CounterpartyExists(module_, info[0], info[2]);
  if (exists.value_or(false)) {
    if (!Ask("单位名称存在，要修改吗？")) return;
    if (SaveCounterparty(module_, info))
      Say("修改完成");
    else
      Say(CounterpartyFailure(module_, "修改失败"), ui::kIconError);
    return;
  }
  if (exists && SaveCounterparty(module_, info))
    Say("保存完成");
  else
    Say(CounterpartyFailure(module_, "保存失败"), ui::kIconError);
}

void OpeningBalancesWindow::DeleteCounterpartyInfo() {
  const int name_index = 往来明细表框.ListIndex();
  if (name_index < 0) {
    Say("请选择单位名称名称");
    return;
  }
  const int account_index = 往来列表.ListIndex();
  const std::string account = account_index < 0 ? "" : 往来列表.ItemText(account_index);
  const std::string name = 往来明细表框.ItemText(name_index);
  if (CounterpartyExists(module_, account, name) == std::optional<bool>(false)) {
    Say(kNoCounterpartyToDelete);
    return;
  }
  if (!DeleteCounterparties(module_, account, name)) {
    Say(CounterpartyFailure(module_, "删除失败"), ui::kIconError);
    return;
  }
  syncing_ = true;
  往来明细表框.RemoveItem(name_index);
  syncing_ = false;
}

void OpeningBalancesWindow::DeleteCounterpartyAccount() {
  const int index = 往来列表.ListIndex();
  const std::string account = index < 0 ? "" : 往来列表.ItemText(index);
  if (!Ask("即将删除" + account + "，如果已设置单位信息，也将全部删除，请慎重选择")) return;
  if (!DeleteCounterparties(module_, account, std::nullopt)) {
    Say(CounterpartyFailure(module_, "删除失败"), ui::kIconError);
    return;
  }
  if (index < 0) return;
  syncing_ = true;
  往来列表.RemoveItem(index);
  syncing_ = false;
}

void OpeningBalancesWindow::LookUpCounterpartyInfo() {
  if (组合框1.ListIndex() < 0) {
    Say("请选择查询条件");
    return;
  }
  if (编辑框26.Text().empty()) {
    Say("请填写查询内容");
    return;
  }
  std::vector<CounterpartyTerm> terms = {{组合框1.Text(), 编辑框26.Text()}};
  if (!组合框2.Text().empty()) {
    if (编辑框27.Text().empty()) {
      Say("请填写第二个查询内容");
      return;
    }
    terms.push_back({组合框2.Text(), 编辑框27.Text()});
  }
  bool unread = false;
  const auto info = LookUpCounterparty(module_, terms, &unread);
  if (unread) {
    Say(UnreadText(TableUnread(module_.UnitTable("dwxx.edb")), kCounterpartiesUnread), ui::kIconError);
    return;
  }
  if (!info) {
    Say("信息不存在");
    return;
  }
  ChooseFoundCounterparty((*info)[0], (*info)[2]);
  ClearInfoBoxes();
  InfoBox(0)->SetText((*info)[1]);
  for (int i = 1; i < 10; ++i) InfoBox(i)->SetText((*info)[i + 2]);
}

// The boxes show the party a lookup found, so the lists choose that party: a save then writes its
// record, never the data found over the party chosen before. A party whose account is not listed,
// or whose name the chart no longer has, leaves nothing chosen, and 保存 asks for a choice.
void OpeningBalancesWindow::ChooseFoundCounterparty(const std::string& account, const std::string& name) {
  const auto find = [](const rt::ListBox& list, const std::string& text) {
    for (int i = 0; i < list.Count(); ++i)
      if (list.ItemText(i) == text) return i;
    return -1;
  };
  syncing_ = true;
  往来列表.SetListIndex(find(往来列表, account));
  syncing_ = false;
  ListCounterparties();
  const int name_index = 往来列表.ListIndex() < 0 ? -1 : find(往来明细表框, name);
  syncing_ = true;
  if (name_index < 0) {
    往来列表.SetListIndex(-1);
    往来明细表框.Clear();
  } else {
    往来明细表框.SetListIndex(name_index);
  }
  syncing_ = false;
}

}  // namespace tarvin
