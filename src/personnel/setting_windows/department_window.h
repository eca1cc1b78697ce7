#pragma once
// The departments window "部门分类" (DepartmentWindow, 370 × 374), a plain window opened modally over
// the roster: the tree of rsbm.edb as a working copy in 部门树型框. Renames are kept in order and
// applied at 保存 with the tree, in one change over rsbm.edb and hmc.edb, so closing without saving
// changes nothing. A title holding "\", longer than its field or held by a sibling is refused: the
// department's path would split or be another's. A table whose levels form no tree is said to be
// damaged ("分类数据已损坏") and nothing in the window changes or saves it.
#include <string>
#include <string_view>
#include <vector>

#include "personnel/departments.h"
#include "personnel/personnel_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class DepartmentWindow {
 public:
  static constexpr int kWidth = 370;
  static constexpr int kHeight = 374;
  static constexpr std::string_view kBanner = "部门分类";

  DepartmentWindow(ui::UiInstance& personnel_ui, PersonnelModule& module);
  ~DepartmentWindow();
  DepartmentWindow(const DepartmentWindow&) = delete;
  DepartmentWindow& operator=(const DepartmentWindow&) = delete;

  // Makes the window hidden, owned by `owner`, with the stored tree. False when the form cannot be
  // made or rsbm.edb does not open (after saying why).
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  // `edit_in_place` starts editing the new item's title in the tree (the menu's commands); the
  // buttons ask for the name in the input box instead (RenameDepartment). True when a new item was
  // added and selected.
  bool AddSiblingDepartment(bool edit_in_place);
  bool AddSubDepartment(bool edit_in_place);
  void RenameDepartment();
  void DeleteDepartment();
  void SaveDepartments();
  // The renames since the last save, in order.
  const std::vector<DepartmentRename>& PendingRenames() const { return renames_; }

  rt::Form form;
  rt::Label 标签2;
  rt::TreeBox 部门树型框;
  rt::Button 按钮5;
  rt::Button 按钮6;
  rt::Button 按钮7;
  rt::Button 按钮8;
  rt::Button 按钮2;
  rt::Label hint_label;

 private:
  void CreateControls();
  bool AddDepartment(int parent, std::string_view title, bool edit_in_place);
  // Says why when another child of `parent` has the title.
  bool SiblingRefused(int parent, std::string_view title, int item);
  // Says the table is damaged; true then.
  bool RefuseDamaged();
  // Gives the item its new title and keeps the rename; false, after saying why, when refused.
  bool SetDepartmentTitle(int item, const std::string& title);
  void KeepRename(const std::string& old_path, int item);
  void Say(std::string_view text, int icon = 0);

  ui::UiInstance& personnel_ui_;
  PersonnelModule& module_;
  std::vector<DepartmentRename> renames_;
  std::string editing_title_;  // the title an edit in place began with
  bool damaged_ = false;
};

}  // namespace tarvin
