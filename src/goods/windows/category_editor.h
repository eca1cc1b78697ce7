#pragma once
// The category editor "商品分类" (window 11 of the goods instance), opened modally by the goods
// navigator's 分类: the category tree 分类设置框 with its hidden twin CategoryCodeTree (each item's
// title is the category's 编号, kept item for item in step), adds, renames and deletes, names
// imported from the colour and size entries, 清空重填 and 保存. The tree goes back to spxl.edb only
// on 保存; every change that moves goods is written to spkc.edb and tcb.edb at once
// (category_refile.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class GoodsModule;
struct CategoryWriteResult;

class CategoryEditor {
 public:
  static constexpr int kWidth = 443;
  static constexpr int kHeight = 483;
  static constexpr const char* kCaption = "商品分类";

  // `opener_tree` is the navigator's 属性分类框 (null for another opener).
  CategoryEditor(ui::UiInstance& goods_ui, GoodsModule& module, rt::TreeBox* opener_tree);
  ~CategoryEditor();
  CategoryEditor(const CategoryEditor&) = delete;
  CategoryEditor& operator=(const CategoryEditor&) = delete;

  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  // Button n: 1 导入, 2 清空重填, 3 打印编号, 4 保存, 5 添加同级, 6 添加下级, 7 删除.
  void RunCategoryCommand(int n);
  // Mode 1 adds a sibling of the selected category, 2 a child, 3 renames it. An empty given name
  // asks for one in the input box.
  void EditCategoryItem(int mode, std::string_view default_name, std::string_view given_name);
  void RenameCategoryOnDoubleClick();
  // The import panel's 加同级 and 加下级: the current entry of 已选列表.
  void AddImportedSibling();
  void AddImportedChild();
  // The code a new child of `parent` (-1: the top level) gets among its siblings.
  std::string NextChildCode(int parent) const;

  // Set on closing when the navigator must reload its tree.
  bool ReloadNavigatorTree() const { return reload_navigator_tree_; }
  bool TreeChanged() const { return tree_changed_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  std::vector<std::unique_ptr<ui::UiButton>> buttons;  // buttons 1 to 7 at 0 to 6
  rt::TreeBox 分类设置框;
  rt::TreeBox CategoryCodeTree;
  rt::Panel 规范图片框;
  rt::TreeBox 分类选择表;
  rt::ListBox 已选列表;
  rt::Button 添加分类按钮, 添加下级分类, 设置分类按钮, 按钮3;

 private:
  void CreateControls();
  void LoadTrees();
  void OnCategoryEditorClick(std::int32_t key, std::int32_t kind);
  void DeleteSelectedCategory();
  void ClearAndRefill();
  void SaveCategoryTree();
  void OnImportClassChosen();
  void SelectNextImportEntry();
  void AddNewItem(int parent, const std::string& name, const std::string& code);
  void Refiled(const CategoryWriteResult& result);
  void Stop(std::string_view text);
  // True, after saying so, when the categories did not load: nothing may be written over them.
  bool RefuseDamaged();

  GoodsModule& module_;
  rt::TreeBox* opener_tree_;
  bool tree_changed_ = false;
  bool reload_navigator_tree_ = false;
  bool categories_damaged_ = false;
  std::string selected_path_;
  std::string new_path_;
};

}  // namespace tarvin
