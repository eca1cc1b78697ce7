#pragma once
// The account-set designer "帐套设计": the sets of gzzt.edb, each with its employees, addition and
// deduction items and the two accounts its voucher debits. Sets are found by name; a name is
// refused when empty, longer than its field, already listed or holding "!" or "&", and so is an
// item that is empty or holds them (the payroll texts pack lists with those characters); an
// account longer than the set's or the voucher's field is refused at 保存帐套. Nothing reaches
// gzzt.edb before 保存帐套.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"

namespace tarvin {

class PayrollWindow;
class PayrollModule;
class SettingsOptionRegistry;

// A set's fields as 帐套设计 saves them, each with a behaviour that reads it: the month grid laid
// out from the set (its employees and items), the pay slips (their titles), 工资统计's 单帐套累计
// (the set's items) and the month's posting (the accounts its voucher debits).
void RegisterPayrollSettingsOptions(SettingsOptionRegistry& registry);

// Why a new set's name is refused, or empty when it is fine: empty, longer than its field (GBK
// bytes; checked before the listed names, since a cut name is found by nothing), holding "!" or "&",
// or listed.
std::string AccountSetNameProblem(std::string_view name, const std::vector<std::string>& listed);
// Why a pay item is refused, or empty when it is fine.
std::string PayItemProblem(std::string_view item);

class AccountSetWindow {
 public:
  AccountSetWindow(PayrollWindow& payroll, PayrollModule& module);
  ~AccountSetWindow();
  AccountSetWindow(const AccountSetWindow&) = delete;
  AccountSetWindow& operator=(const AccountSetWindow&) = delete;

  bool Create();
  bool IsOpen() const { return form.Exists(); }
  void ShowAccountSet();
  void NewAccountSet();
  void SaveAccountSet();
  void DeleteAccountSet();
  void AddItem(bool addition);
  // 按钮1 "编辑": the employee picker over 员工列表 and 编号列表.
  void EditSetEmployees();

  rt::Form form;
  rt::Button 按钮8, 按钮6, 按钮5, 添加发, 删除发, 添加扣, 删除扣, 按钮1;
  rt::StatusBar 状态条1;
  rt::GroupBox 帐套框, 栏目框, 职工框;
  rt::ListBox 结构列表, 应发列表, 应扣列表, 员工列表, 编号列表;
  rt::Label 标签4, 标签6, 标签2, 标签3;
  rt::ComboBox 组合框1, 组合框2;
  rt::EditBox 应发框, 应扣框;

 private:
  void CreateControls();
  void ClearAccountSetLists();
  void FillListFromText(const std::string& text, rt::ListBox& list, int status_part);
  void FillLedgerAccountChoices();
  std::string ChosenName() const;
  // 员工列表 as the roster has its employees now, each found by the 档案编号 beside her and her
  // name (RosterNames): a name renamed in 花名册编辑 since she was listed takes the new name; one
  // the roster had then and has no more, or one whose number now finds another record or several,
  // is refused (said, false). A number the roster never had is kept as it stands.
  bool FollowRosterNames();
  // Notes the numbers of 编号列表 the roster holds now: those listed from it.
  void NoteListedEmployees();
  int Say(std::string_view text, int kind = 0);

  PayrollWindow& payroll_;
  PayrollModule& module_;
  bool saved_ = false;                      // AccountSetSaved: the payroll window's list is reloaded at close
  std::set<std::string> listed_employees_;  // 档案编号 on the roster when listed
};

}  // namespace tarvin
