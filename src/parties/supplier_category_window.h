#pragma once
// The category window "供应商分类", 286 × 312, opened modally by the supplier window: the tree
// 供应分类树型框 with the buttons 加同级, 加下级, 修改, 删除 and 保存 under it and the popup menu
// "分类修改". Edits stay in the tree until 保存, which stores it and reloads the supplier window's
// two trees.
#include "parties/supplier_categories.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

class SupplierWindow;

class SupplierCategoryWindow {
 public:
  static constexpr int kWidth = 286;
  static constexpr int kHeight = 312;

  explicit SupplierCategoryWindow(SupplierWindow& suppliers);
  ~SupplierCategoryWindow();
  SupplierCategoryWindow(const SupplierCategoryWindow&) = delete;
  SupplierCategoryWindow& operator=(const SupplierCategoryWindow&) = delete;

  bool Create();

  void AddSibling();
  void AddChild();
  void Rename();
  // Removes the selected item unless a supplier is filed under its path as stored, or below it.
  void Delete();
  // Stores the tree; the suppliers of a category renamed since the load take its new path.
  void Save();

  rt::Form form;
  rt::TreeBox 供应分类树型框;
  rt::Button 按钮5;
  rt::Button 按钮6;
  rt::Button 按钮7;
  rt::Button 按钮8;
  rt::Button 按钮1;

 private:
  // Shows, selects and opens for editing an item just added; reports a refused one.
  void Added(int item);

  SupplierWindow& suppliers_;
  // The stored path of each item loaded or saved, by its value.
  LoadedCategoryPaths loaded_;
};

}  // namespace tarvin
