/*
 * Runs the designer in which a payroll account set is chosen, filled, saved and deleted. A set is
 * one row of the account sets table: its name, its employees' names and numbers, its added and
 * deducted pay items and two voucher accounts, each list packed into one field with "!". Choosing
 * a name unpacks its row into the controls; saving first brings employee names up to date from the
 * roster, then packs the controls back. The payroll window reloads its list when the designer is
 * destroyed after a save, while a deleted set is taken out of it at once.
 */
#include "payroll/account_set_window.h"

#include "accounting/chart/accounting_tables.h"
#include "core/composed_text.h"
#include "core/entry_fields.h"
#include "core/gone_record.h"
#include "core/read_result.h"
#include "core/settings_options.h"
#include "core/table_signals.h"
#include "core/text_limits.h"
#include "payroll/employee_picker.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// A name or item held in the set's lists and the months' headings, which "!" and "&" would split.
bool HoldsPackingCharacter(std::string_view text) {
  // The separators are asked of the months' 表头 field, so this test and the joining in
  // SaveAccountSet go by the same characters.
  return !rt::SeparatorHeld(text, FieldSeparators(PayrollMonthFields(), "表头")).empty();
}

// Rows keep their list order; the save relies on it to keep each name beside its number.
std::vector<std::string> Items(const rt::ListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
  return items;
}

// The set keeps its account (总账科目 or 明细科目) and the voucher books under it: the text must fit
// both fields whole, or the books would name an account that is not the set's.
std::string AccountBoxProblem(std::string_view label, std::string_view field, std::string_view text) {
  // The narrower field sets the limit: with fields of, say, 20 and 30 bytes, a text of 25 would be
  // refused. An empty result means the text fits both.
  const int bytes =
      std::min(TextFieldWidth(PayrollAccountSetFields(), field), TextFieldWidth(VoucherLineFields(), field));
  const std::optional<TextLimit> limit = TooLong(label, text, bytes);
  return limit ? TooLongMessage(*limit) : std::string();
}

// Both the sets table and the months table hold the set's name in 帐套, so DeleteAccountSet uses
// this filter on either.
rt::TableFilter ByName(const std::string& name) {
  rt::TableFilter filter;
  filter.Equals("帐套", name);
  return filter;
}

}  // namespace

// The first check that fails supplies the message; an empty result means the name can be used.
// Only the blank test trims, so a name of spaces is refused while the other checks take the name
// as typed. The caller passes the names on show, which also covers sets added but not yet saved.
std::string AccountSetNameProblem(std::string_view name, const std::vector<std::string>& listed) {
  if (rt::Trim(name).empty()) return "帐套名称不能为空";
  // Cut to its field, a name would never be found again: each save would add the set anew.
  if (const auto limit = FirstTooLong(PayrollAccountSetFields(), {{1, name, "帐套名称"}}))
    return TooLongMessage(*limit);
  if (HoldsPackingCharacter(name)) return "帐套名称不能包含!或&";
  for (const std::string& other : listed)
    if (other == name) return "该帐套已经存在";
  return {};
}

// Ties each stored field to the control that fills it and to a place that reads it. A field with
// several readers is declared once for each, which is why 减方 comes three times. The field and
// control names have to agree with those used in CreateControls and SaveAccountSet.
void RegisterPayrollSettingsOptions(SettingsOptionRegistry& registry) {
  const auto option = [&](const char* field, const char* control, const char* value, const char* reader) {
    registry.Declare({"帐套设计", "gzzt.edb", "gzzt", field, control, "按钮5", value, reader});
  };
  // 员工列表 is filled by 编辑's picker, which lists a name and its 档案编号 together.
  option("姓名", "员工列表", "2", "工资 月表");
  option("编号", "员工列表", "2", "工资 月表");
  option("加方", "应发框", "津贴", "工资 月表");
  option("加方", "应发框", "津贴", "工资 工资条");
  option("减方", "应扣框", "社保", "工资 月表");
  option("减方", "应扣框", "社保", "工资 工资条");
  option("减方", "应扣框", "社保", "工资 工资统计");
  option("总账科目", "组合框1", "1", "工资 凭证");
  option("明细科目", "组合框2", "办公费", "工资 凭证");
}

// One rule for both kinds of pay item. "津贴!补" is refused because it would come back from the
// packed list as two items, 津贴 and 补.
std::string PayItemProblem(std::string_view item) {
  if (rt::Trim(item).empty()) return "栏目名称不能为空";
  if (HoldsPackingCharacter(item)) return "栏目名称不能包含!或&";
  return {};
}

AccountSetWindow::AccountSetWindow(PayrollWindow& payroll, PayrollModule& module)
    : payroll_(payroll), module_(module) {}

// The form goes first, while the members that its handlers use still exist.
AccountSetWindow::~AccountSetWindow() { form.Destroy(); }

bool AccountSetWindow::Create() {
  if (!form.Create("帐套设计", "帐套设计", {.width = 741, .height = 600, .owner = payroll_.Handle()}))
    return false;
  CreateControls();
  form.On(rt::Event::kDestroyed, [this] {
    // A saved set shows in the payroll window once the designer closes.
    if (saved_) payroll_.LoadAccountSetList();
    // Cleared so that one save leads to one reload.
    saved_ = false;
  });
  // Needs the form and its controls in place: it fills 组合框1 and may put a message over the form.
  FillLedgerAccountChoices();
  rt::TableFile sets;
  const rt::ScopedSecret password = module_.TablePassword();
  if (sets.Open(module_.AccountSetsPath(), password.View()))
    for (bool more = sets.First(); more; more = sets.Next()) 结构列表.AddItem(sets.ReadText("帐套"));
  form.Show();
  return true;
}

void AccountSetWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  按钮8.Create(w, "按钮8", 8, 8, 80, 26, "新建帐套");
  按钮6.Create(w, "按钮6", 92, 8, 80, 26, "删除帐套");
  按钮5.Create(w, "按钮5", 176, 8, 80, 26, "保存帐套");
  状态条1.Create(w, "状态条1", 264, 8, 470, 26);
  // Eight parts in caption and value pairs: the odd ones take the values, 1 for the set's name, 3
  // for the 应发 count, 5 for the 应扣 count and 7 for the employees.
  状态条1.SetParts({100, 100, 100, 60, 100, 60, 100, 50});
  const char* captions[] = {"当前帐套名称", "", "应发栏目", "", "应扣栏目", "", "职工人数", ""};
  for (int i = 0; i < 8; ++i) 状态条1.SetPartText(i, captions[i]);
  帐套框.Create(w, "帐套框", 8, 42, 240, 540, "帐套列表");
  结构列表.Create(w, "结构列表", 16, 62, 224, 400);
  标签4.Create(w, "标签4", 16, 470, 224, 18, "自动核算时的一级科目");
  组合框1.Create(w, "组合框1", 16, 490, 224, 22, rt::ComboStyle::kEditable);
  标签6.Create(w, "标签6", 16, 518, 224, 18, "自动核算时的明细科目");
  组合框2.Create(w, "组合框2", 16, 538, 224, 22, rt::ComboStyle::kEditable);
  栏目框.Create(w, "栏目框", 256, 42, 300, 540, "工资栏目");
  标签2.Create(w, "标签2", 264, 62, 140, 18, "应发栏目");
  应发列表.Create(w, "应发列表", 264, 82, 140, 400);
  应发框.Create(w, "应发框", 264, 490, 140, 22);
  添加发.Create(w, "添加发", 264, 520, 66, 24, "添加");
  删除发.Create(w, "删除发", 338, 520, 66, 24, "删除");
  标签3.Create(w, "标签3", 408, 62, 140, 18, "应扣栏目");
  应扣列表.Create(w, "应扣列表", 408, 82, 140, 400);
  应扣框.Create(w, "应扣框", 408, 490, 140, 22);
  添加扣.Create(w, "添加扣", 408, 520, 66, 24, "添加");
  删除扣.Create(w, "删除扣", 482, 520, 66, 24, "删除");
  职工框.Create(w, "职工框", 564, 42, 170, 520, "管辖职工");
  员工列表.Create(w, "员工列表", 572, 62, 154, 450);
  按钮1.Create(w, "按钮1", 572, 520, 80, 26, "编辑");
  // Row i here is the number of the employee in row i of 员工列表. The two lists must be filled,
  // cleared and edited together, or a name would be saved beside another employee's number.
  编号列表.Create(w, "编号列表", 694, 580, 40, 16);
  // A pay item is joined with the others into the set's item lists and the months' headings.
  LimitToFields(应发框, {{"gzk\\gzzt", PayrollAccountSetFields(), "加方"},
                         {"gzk\\gzjl", PayrollMonthFields(), "表头"}});
  LimitToFields(应扣框, {{"gzk\\gzzt", PayrollAccountSetFields(), "减方"},
                         {"gzk\\gzjl", PayrollMonthFields(), "表头"}});
  // The voucher's accounts are kept with the set and written on every payroll voucher line.
  LimitToFields(组合框1, {{"gzk\\gzzt", PayrollAccountSetFields(), "总账科目"},
                          {"hsk\\pz", VoucherLineFields(), "总账科目"}});
  LimitToFields(组合框2, {{"gzk\\gzzt", PayrollAccountSetFields(), "明细科目"},
                          {"hsk\\pz", VoucherLineFields(), "明细科目"}});
  // A pick by the user and the SetListIndex call in NewAccountSet both load a set through this
  // event.
  结构列表.On(rt::Event::kChosen, [this] { ShowAccountSet(); });
  // The box gets a copy: typing in it leaves the row as it is, and the text enters the list only
  // through 添加.
  应发列表.On(rt::Event::kChosen, [this] {
    if (应发列表.ListIndex() >= 0) 应发框.SetText(应发列表.ItemText(应发列表.ListIndex()));
  });
  应扣列表.On(rt::Event::kChosen, [this] {
    if (应扣列表.ListIndex() >= 0) 应扣框.SetText(应扣列表.ItemText(应扣列表.ListIndex()));
  });
  添加发.On(rt::Event::kClick, [this] { AddItem(true); });
  添加扣.On(rt::Event::kClick, [this] { AddItem(false); });
  删除发.On(rt::Event::kClick, [this] {
    if (应发列表.ListIndex() >= 0) 应发列表.RemoveItem(应发列表.ListIndex());
  });
  删除扣.On(rt::Event::kClick, [this] {
    if (应扣列表.ListIndex() >= 0) 应扣列表.RemoveItem(应扣列表.ListIndex());
  });
  按钮8.On(rt::Event::kClick, [this] { NewAccountSet(); });
  按钮5.On(rt::Event::kClick, [this] { SaveAccountSet(); });
  按钮6.On(rt::Event::kClick, [this] { DeleteAccountSet(); });
  按钮1.On(rt::Event::kClick, [this] { EditSetEmployees(); });
}

// Shows the message over this form, not the payroll window, and returns the user's answer, which
// DeleteAccountSet compares with kAnswerConfirm.
int AccountSetWindow::Say(std::string_view text, int kind) {
  return payroll_.SayOver(form.Handle(), text, kind);
}

// An empty string stands for no choice. That is unambiguous for names made here, since
// AccountSetNameProblem refuses blank ones.
std::string AccountSetWindow::ChosenName() const {
  const int index = 结构列表.ListIndex();
  return index >= 0 ? 结构列表.ItemText(index) : std::string();
}

void AccountSetWindow::FillLedgerAccountChoices() {
  // A shop keeping payroll without the books has no chart and nothing to offer; a chart that cannot
  // be read is said, so its empty list is never taken for a chart without accounts.
  const std::string chart = rt::JoinPath(module_.Context().accounting_folder, "zzkm.edb");
  if (!rt::FileExists(chart)) return;
  rt::TableFile accounts;
  const rt::ScopedSecret password = module_.TablePassword();
  if (!accounts.Open(chart, password.View())) {
    Say(UnreadText(TableUnread(chart), "总账科目不能列出"));
    return;
  }
  // Rows without a 总账科目 are passed over. The box is editable, so an account outside this list can
  // still be typed.
  for (bool more = accounts.First(); more; more = accounts.Next()) {
    const std::string account = accounts.ReadText("总账科目");
    if (!account.empty()) 组合框1.AddItem(account);
  }
}

// The two account boxes are left alone; ShowAccountSet sets them itself.
void AccountSetWindow::ClearAccountSetLists() {
  员工列表.Clear();
  编号列表.Clear();
  应发列表.Clear();
  应扣列表.Clear();
  应发框.SetText("");
  应扣框.SetText("");
}

// Unpacks one stored list: "津贴!奖金" becomes two rows and writes "2" to the status part. Empty text
// adds no row. A negative status_part means that no count is shown, as for 编号列表, whose rows are
// already counted through the names.
void AccountSetWindow::FillListFromText(const std::string& text, rt::ListBox& list, int status_part) {
  if (text.empty()) return;
  const std::vector<std::string> parts = rt::Split(text, "!");
  for (const std::string& part : parts) list.AddItem(part);
  if (status_part >= 0) 状态条1.SetPartText(status_part, std::to_string(parts.size()));
}

// Fills the controls from the chosen set's row. The texts are read into locals that stay empty
// when the table cannot be opened or has no such row, as for a set that was named but not yet
// saved, so nothing of the previously shown set remains in the lists or account boxes.
void AccountSetWindow::ShowAccountSet() {
  ClearAccountSetLists();
  const std::string name = ChosenName();
  rt::TableFile sets;
  const rt::ScopedSecret password = module_.TablePassword();
  std::string names, additions, deductions, numbers, general, detail;
  if (sets.Open(module_.AccountSetsPath(), password.View()) && sets.Find(ByName(name))) {
    names = sets.ReadText("姓名");
    additions = sets.ReadText("加方");
    deductions = sets.ReadText("减方");
    numbers = sets.ReadText("编号");
    general = sets.ReadText("总账科目");
    detail = sets.ReadText("明细科目");
  }
  组合框1.SetText(general);
  组合框2.SetText(detail);
  FillListFromText(names, 员工列表, 7);
  FillListFromText(additions, 应发列表, 3);
  FillListFromText(deductions, 应扣列表, 5);
  FillListFromText(numbers, 编号列表, -1);
  // The noted numbers belong to the set on show, so those of the previous set go first.
  // NoteListedEmployees reads 编号列表 and must therefore come after it is filled.
  listed_employees_.clear();
  NoteListedEmployees();
  状态条1.SetPartText(1, name);
}

// Refused text stays in the box to be corrected; accepted text moves to the list, and the emptied
// box takes the focus for the next item. The stored set changes only with SaveAccountSet.
void AccountSetWindow::AddItem(bool addition) {
  rt::EditBox& box = addition ? 应发框 : 应扣框;
  rt::ListBox& list = addition ? 应发列表 : 应扣列表;
  const std::string problem = PayItemProblem(box.Text());
  if (!problem.empty()) {
    Say(problem);
    return;
  }
  list.AddItem(box.Text());
  box.SetText("");
  box.SetFocus();
  状态条1.SetPartText(addition ? 3 : 5, std::to_string(list.Count()));
}

// Adds the name to the list on screen only. Its row in the sets table is appended by the first
// SaveAccountSet, and until then deleting it just takes it off the list.
void AccountSetWindow::NewAccountSet() {
  // A set's name is every month's 帐套 too.
  const rt::InputBoxResult answer =
      rt::InputBox("填写帐套名称", "新建工资帐套", "", rt::InputKind::kText, form.Handle(),
                   BindFields({{"gzk\\gzzt", PayrollAccountSetFields(), "帐套"},
                               {"gzk\\gzjl", PayrollMonthFields(), "帐套"}}));
  if (!answer.confirmed) return;
  const std::string problem = AccountSetNameProblem(answer.text, Items(结构列表));
  if (!problem.empty()) {
    Say(problem);
    return;
  }
  结构列表.AddItem(answer.text);
  // Choosing it raises kChosen: a name without a record shows empty lists.
  结构列表.SetListIndex(结构列表.Count() - 1);
  ClearAccountSetLists();
}

// Every check on the controls is finished before the table is opened, so a refusal leaves the
// stored row untouched. The name is the key: a row that has it is overwritten, otherwise a new one
// is appended.
void AccountSetWindow::SaveAccountSet() {
  const std::string name = ChosenName();
  if (name.empty()) {
    Say("未选择要保存的帐套名");
    return;
  }
  const std::pair<rt::ComboBox*, std::string> accounts[] = {
      {&组合框1, AccountBoxProblem("自动核算时的一级科目", "总账科目", 组合框1.Text())},
      {&组合框2, AccountBoxProblem("自动核算时的明细科目", "明细科目", 组合框2.Text())}};
  // Only the first box with a problem is reported, and it gets the focus.
  for (const auto& [box, problem] : accounts) {
    if (problem.empty()) continue;
    Say(problem);
    box->SetFocus();
    return;
  }
  // Has to run before the lists are joined, because it may replace names in 员工列表.
  if (!FollowRosterNames()) return;
  // The defaults go into the record alone; a blank box stays blank until the set is chosen again.
  const std::string general = 组合框1.Text().empty() ? "管理费用" : 组合框1.Text();
  const std::string detail = 组合框2.Text().empty() ? "工资" : 组合框2.Text();
  // Each list is joined as a month's heading will hold its items: "!" and "&" in none.
  std::vector<rt::Value> record = {name};
  std::string refusal;
  const std::string_view separators = FieldSeparators(PayrollMonthFields(), "表头");
  // After the name, the record must follow the table's field order: 姓名, 加方, 减方, 编号, then the two
  // accounts. Append and the numbered Write below both place values by position, so reordering
  // these lists would store them in the wrong fields.
  for (const rt::ListBox* list : {&员工列表, &应发列表, &应扣列表, &编号列表}) {
    const std::optional<std::string> joined = JoinItems(Items(*list), "!", separators, &refusal);
    if (!joined) {
      Say(refusal);
      return;
    }
    record.emplace_back(*joined);
  }
  record.emplace_back(general);
  record.emplace_back(detail);
  rt::TableFile sets;
  const rt::ScopedSecret password = module_.TablePassword();
  const bool opened = sets.Open(module_.AccountSetsPath(), password.View());
  bool written = opened;
  if (written && sets.Find(ByName(name))) {
    std::vector<rt::FieldValue> fields;
    // Fields count from 1 and the record from 0: record[0], the name, goes to field 1 and
    // record[6], the 明细科目, to field 7.
    for (int i = 0; i < 7; ++i) fields.emplace_back(i + 1, record[i]);
    written = sets.Write(fields);
  } else if (written) {
    written = sets.Append(record);
  }
  if (!written) {
    // The opened flag lets the message tell a table that could not be opened from a write that
    // failed.
    Say(FailureText(TableWriteFailure(module_.AccountSetsPath(), opened), "保存失败"));
    return;
  }
  saved_ = true;
  Say("保存完成");
}

// Looks up each listed employee by number and name and takes over the name the roster now has.
// Names and numbers pair by row, and the loop ends with the shorter list. False means that the
// user has been told why and the save must stop.
bool AccountSetWindow::FollowRosterNames() {
  const std::optional<RosterNames> roster = RosterNames::Read(module_);
  if (!roster) {
    const std::string path = rt::JoinPath(module_.Context().personnel_folder, "hmc.edb");
    Say(UnreadText(TableUnread(path), "帐套未保存"));
    return false;
  }
  for (int i = 0; i < 员工列表.Count() && i < 编号列表.Count(); ++i) {
    const std::string number = 编号列表.ItemText(i);
    std::string now;
    const RosterNames::Reach reach = roster->Find(number, 员工列表.ItemText(i), now);
    if (reach == RosterNames::Reach::kFound) {
      if (now != 员工列表.ItemText(i)) 员工列表.SetItemText(i, now);
      continue;
    }
    // An employee gone from the roster stops the save only if the number was noted while this set
    // was on show. One who was already missing when the set was loaded stays listed under the old
    // name.
    if (reach == RosterNames::Reach::kGone && !listed_employees_.contains(number)) continue;
    // Selects the row so that the user can see which employee the message means.
    员工列表.SetListIndex(i);
    if (reach == RosterNames::Reach::kGone)
      Say(GoneRecordRefusal("职工", 员工列表.ItemText(i)) + "\n请按“编辑”在职工筛选器中减除该职工");
    else
      Say(SharedNumberRefusal(number, 员工列表.ItemText(i)) +
          "\n请按“编辑”在职工筛选器中减除该职工，再选入其本人");
    return false;
  }
  return true;
}

// Notes which listed numbers the roster holds at this moment, for FollowRosterNames to compare
// with at the save. It only adds, so a number noted once stays until a set is shown again, even if
// the employee has since left the roster.
void AccountSetWindow::NoteListedEmployees() {
  const std::optional<RosterNames> roster = RosterNames::Read(module_);
  if (!roster) return;
  for (int i = 0; i < 编号列表.Count(); ++i)
    if (roster->HasNumber(编号列表.ItemText(i))) listed_employees_.insert(编号列表.ItemText(i));
}

void AccountSetWindow::DeleteAccountSet() {
  const std::string name = ChosenName();
  const int index = 结构列表.ListIndex();
  if (name.empty()) {
    Say("请选择要删除的帐套");
    return;
  }
  if (Say("即将删除工资帐套，请确认操作", ui::kBoxCancelConfirm) != ui::kAnswerConfirm) return;
  const rt::ScopedSecret password = module_.TablePassword();
  {
    // The inner block ends this table's life before the change below opens the same file.
    rt::TableFile sets;
    if (!sets.Open(module_.AccountSetsPath(), password.View())) {
      Say(FailureText(TableWriteFailure(module_.AccountSetsPath(), false), "删除失败"));
      return;
    }
    // A name without a stored row was never saved, so there are no further questions and nothing
    // to write.
    if (sets.Count(ByName(name)) == 0) {
      结构列表.RemoveItem(index);
      return;
    }
  }
  // Both answers come before anything is written: the set and its months then go in one change, so a
  // failure keeps them all (a set gone with its months left would strand them). The vouchers its
  // months posted stay in the books: the pay went out whatever becomes of the set.
  const bool with_months = Say("要同时删除本帐套的工资记录吗？", ui::kBoxCancelConfirm) == ui::kAnswerConfirm;
  std::vector<rt::TableChange::File> files = {{module_.AccountSetsPath(), password.View()}};
  if (with_months) files.push_back({module_.MonthsPath(), password.View()});
  std::vector<std::string> paths;
  for (const rt::TableChange::File& file : files) paths.emplace_back(file.path);
  rt::TableChange change;
  std::string failure;
  if (!change.Open(files)) {
    failure = TablesUnopened(paths, password.View());
  } else {
    // Once a step has failed, later calls do nothing, so the message names the first table that
    // went wrong. Rows are marked and then purged within the change, and a failure of either leads
    // to the rollback.
    const auto remove = [&](const std::string& path, const rt::TableFilter& rows) {
      rt::TableFile& table = change.Table(path);
      if (failure.empty() && (!table.MarkDeleted(rows) || !table.Purge())) failure = TableUnwritten(path);
    };
    remove(module_.AccountSetsPath(), ByName(name));
    if (with_months) remove(module_.MonthsPath(), ByName(name));
    if (failure.empty() && !change.Commit()) failure = TablesUnopened(paths, password.View());
    if (!failure.empty()) change.Rollback();
  }
  if (!failure.empty()) {
    Say(FailureText(failure, "删除失败"));
    return;
  }
  // Sent only after the commit, so listeners never hear of a removal that was rolled back.
  if (with_months) module_.Signals().Of(StoredTable::kPayrollMonths).Notify(RecordChange::kRemoved, name);
  payroll_.RemoveAccountSet(name);
  结构列表.RemoveItem(index);
  if (with_months) {
    ClearAccountSetLists();
  } else {
    员工列表.Clear();
    编号列表.Clear();
  }
}

// The picker is given the two paired lists themselves. Noting the roster again afterwards makes
// newly picked employees count as seen, so one who is removed from the roster before the save is
// caught by FollowRosterNames.
void AccountSetWindow::EditSetEmployees() {
  if (结构列表.ListIndex() < 0) {
    Say("请选择一个帐套");
    return;
  }
  EmployeePicker picker(module_, 员工列表, 编号列表);
  picker.ShowModal(form.Handle());
  NoteListedEmployees();
  状态条1.SetPartText(7, std::to_string(员工列表.Count()));
}

}  // namespace tarvin
