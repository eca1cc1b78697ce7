#pragma once
// 提成人管理 (464 × 600, modal): the commission people picked from the roster and kept in
// rsk\tcyg.edb (姓名, 提成方案) in the grid's order. Rows change only in the grid until 保存.
#include <string>
#include <vector>

#include "commission/commission_entry.h"
#include "commission/settings/table_replace.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class CommissionPeopleWindow {
 public:
  static constexpr int kWidth = 464;
  static constexpr int kHeight = 600;
  // Toolbar indexes of 工具条22.
  static constexpr int kAddButton = 0, kDeleteButton = 1, kSaveButton = 2, kPrintButton = 3;

  // Folders, the password and the people lists come from the module at each use.
  explicit CommissionPeopleWindow(CommissionModule& module) : module_(module) {}
  ~CommissionPeopleWindow();
  CommissionPeopleWindow(const CommissionPeopleWindow&) = delete;
  CommissionPeopleWindow& operator=(const CommissionPeopleWindow&) = delete;

  // Makes the window hidden with the roster's names in 列表框1 and tcyg.edb's rows in the grid.
  bool Create();
  // 增加 (and a double click in 列表框1): the chosen roster name as a new row, or the cursor on
  // the row that has it already.
  void AddPerson();
  // 删除: the current data row, without asking.
  void DeletePerson();
  // 保存 (SaveCommissionPeople): refuses a name the roster does not hold (a name stored before and
  // still in the grid stays) or a name on two rows, before anything is written; every data row replaces
  // tcyg.edb's records in one write group; then the people list is reloaded and "保存成功！" shown.
  // "保存失败！" (error icon) leaves the table and the list as they were.
  void SaveCommissionPeople(const AppendProbe& probe = {});

  rt::Form 提成人管理;
  rt::GroupBox 分组框22;
  rt::StatusBar 状态条1;
  rt::ListBox 列表框1;
  rt::GridControl 提成人表;
  rt::Toolbar 工具条22;

 private:
  void Layout();
  // Every path that puts a person in the grid: the name cell takes no typing, so 增加 is the one
  // way a name comes in.
  int AppendPersonRow(const std::string& name, const std::string& scheme);
  // The first data row holding name from row `from` on, or -1.
  int RowOfName(const std::string& name, int from = 1) const;
  // The message refusing the grid's names, empty when every name may be stored.
  std::string RefusedNames(int& row) const;

  CommissionModule& module_;
  // Names read from tcyg.edb at Create: kept until deleted even when the roster no longer has them.
  std::vector<std::string> stored_names_;
};

}  // namespace tarvin
