#pragma once
// The rights window "操作员权限设置" of the system instance, 710 × 518: the group tree
// 一级分类框, the grids 姓名表 (operators and passwords), 单位表 (mode 21: the chosen operator's
// accounting units) and 权限表 (the mode's vocabulary, areas on yellow, one tick box per
// operation), and nine buttons. It shows one group's record at a time and saves it through
// operator_groups.h; the operator's own group and rights are never switched by a save. The group
// tree editor's 保存 refiles the groups' operators with the tree, and the window follows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "admin/operator_groups.h"
#include "admin/unit_import.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AdminModule;
class CommonClassWindow;

class RightsWindow : public AccountableUnitsTarget {
 public:
  static constexpr int kWidth = 710;
  static constexpr int kHeight = 518;

  RightsWindow(ui::UiInstance& system, AdminModule& module, int operating_mode);
  ~RightsWindow() override;
  RightsWindow(const RightsWindow&) = delete;
  RightsWindow& operator=(const RightsWindow&) = delete;

  // Makes the window hidden with its skin, grids and buttons, loads the group tree and shows the
  // first group. False when the form cannot be made.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The buttons' commands.
  void Save();
  void OpenGroupEditor();
  void DeleteUnit();
  void ImportUnits();
  void OpenUnitsWindow();
  void SetAllRights(bool on);
  void AddOperatorRow();
  void DeleteOperatorRow();
  // Shows the tree's selected group (a group with children, or an empty title, changes nothing).
  void ShowSelectedGroup();
  const std::string& CurrentGroup() const { return current_group_; }
  // The logged-in operator's group as it stands now: a rename saved in the group editor moves it.
  const std::string& OwnGroup() const { return own_group_; }

  // 单位表 for the unit import (AccountableUnitsTarget).
  std::vector<std::string> ListedNames() const override;
  void AppendUnit(const std::string& name, const std::string& code) override;
  void CollectAccountableUnits() override;

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  ui::UiLabel tree_caption, names_caption, units_caption, rights_caption;
  rt::TreeBox 一级分类框;
  rt::GridControl 姓名表;
  rt::GridControl 单位表;
  rt::GridControl 权限表;
  ui::UiButton 保存, 增减分组, 删除, 导入单位, 核算单位设置, 选择全部权限, 关闭全部权限, 添加行, 删除行;
  std::unique_ptr<CommonClassWindow> group_editor;

 private:
  void CreateElements();
  void BuildRightsGrid();
  void LoadGroupTree();
  // After the group editor saved: the tree as saved, the group shown and the operator's own group
  // under their paths now (a group shown that was deleted is shown no more).
  void FollowSavedGroupTree(const std::vector<dialogs::TreePathChange>& changes);
  void OnClick(std::int32_t key);
  // Shows the group's record (an empty grid and no rights without one); it becomes the current
  // group.
  void ShowGroup(const std::string& group);
  void ShowOperatorUnits(int row);
  void Clear();
  std::vector<OperatorRow> OperatorRowsFromGrid() const;
  std::vector<RightsRow> RightsRowsFromGrid() const;
  void Show(std::string_view text, int icon);

  ui::UiInstance& system_;
  AdminModule& module_;
  int mode_;
  std::string current_group_;
  std::string own_group_;
  bool following_tree_ = false;  // a selection made while following the editor shows nothing anew
  std::vector<RightsRow> rights_rows_;
  // Per data row of 姓名表: the stored hash and the AccountableUnits text.
  std::vector<OperatorRow> operators_;
};

}  // namespace tarvin
