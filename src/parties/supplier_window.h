#pragma once
// The supplier window "供应商设置", 800 × 600, shown maximised: the category tree 供应分类框 on the
// left, the grid 供应高级表 (filled from the scratch table lsk\lsbyk.edb by a category choice or a
// quick query), and the floating panel 供应选择夹 with the record page "单据项目" (boxes, the tree
// 显示分类框 that files the supplier, 供应工具条1) and the query page "基本情况". Column widths live
// in the supplier folder's zovo.ini [供应商设置] 设置列宽, written at close after a hand drag.
#include <string>
#include <string_view>
#include <vector>

#include "parties/parties_entry.h"
#include "parties/party_grid.h"
#include "parties/party_records.h"
#include "parties/party_windows.h"
#include "parties/supplier_categories.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

inline constexpr std::string_view kSupplierWindowTitle = "供应商设置";
inline constexpr std::string_view kSupplierDefaultWidths = "67,210,97,67,112,93,76,186";
inline constexpr std::string_view kSupplierPrintFields = "1,1,1,1,1,1,1,1,0";

class SupplierWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  enum Page { kRecordPage = 0, kQueryPage = 1 };

  explicit SupplierWindow(CustomerModule& module);
  ~SupplierWindow();
  SupplierWindow(const SupplierWindow&) = delete;
  SupplierWindow& operator=(const SupplierWindow&) = delete;

  // Makes, shows and maximises the window. False when the form cannot be made.
  bool Create();

  void NewEntry();
  void Add();
  void Modify();
  void Delete();
  void Previous();
  void Next();
  // The suppliers filed under the tree item (the category or below it) into the grid.
  void FilterByCategory(int item);
  void QuickQuery();
  // The supplier of the query grid's current row alone into the grid.
  void OpenQueried();
  // Reloads both category trees from gyfl.edb (the category window's save), or empties them.
  void ReloadCategoryTrees();
  // The current category follows a category renamed by the category window's save.
  void FollowCategoryMoves(const std::vector<CategoryMove>& moves);

  void ShowPanel(Page page);
  void HidePanel();
  const std::string& CurrentCategory() const { return current_category_; }
  rt::GridHandle Grid() const { return 供应高级表.Grid(); }
  CustomerModule& Module() { return module_; }

  rt::Form form;
  rt::Toolbar 供应工具条;
  rt::TreeBox 供应分类框;
  rt::GridControl 供应高级表;
  rt::TabControl 供应选择夹;
  rt::Button 超级按钮1;
  rt::EditBox 编号编辑框11;
  rt::EditBox 名称编辑框11;
  rt::EditBox 快捷编辑框11;
  rt::EditBox 人编辑框11;
  rt::EditBox 电话编辑框11;
  rt::EditBox 账款编辑框11;
  rt::EditBox 地址编辑框11;
  rt::TreeBox 显示分类框;
  rt::Toolbar 供应工具条1;
  rt::EditBox 供应查询编辑框;
  rt::GridControl 供应查询表;
  rt::Timer 时钟1;

 private:
  void CreateControls();
  void Load();
  void Layout();
  void Closed();
  void RefreshGrid();
  void ShowRow();
  void OnToolbar(int button);
  // Copies the accepted suppliers into lsbyk.edb and refills the grid from it.
  void ShowSelection(const rt::Selection& selection);
  PartyTexts BoxTexts() const;
  PartyRecordCommands Records();
  void ClearBoxes();
  std::vector<PartyBox> Boxes();
  // A write made elsewhere; the window's own commands update their row themselves.
  void OnSupplierChanged(RecordChange change, std::string_view number);

  CustomerModule& module_;
  std::string current_category_;
  // A pick in 显示分类框 since the editor last took a row: only such a pick refiles on 修改.
  bool category_picked_ = false;
  ColumnWidthCycle widths_;
  rt::Label labels_[9];
  ChangeSubscription supplier_changes_;
  bool writing_ = false;
};

}  // namespace tarvin
