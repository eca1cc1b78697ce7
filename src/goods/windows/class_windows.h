#pragma once
// The two class windows the goods editor opens: "参数分类设置", the colour and size classes
// (cmfl.edb, a tree of classes) with their entries (spcm.edb, each naming its class by the class
// path), opened modally; and the common parameter classes (flsz.edb, the lists of ready-made names
// and units its pickers show), a plain tree editor opened without owner. Each reloads its opener's
// tree when it closes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/tree_table.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"
#include "runtime/table/table.h"

namespace tarvin {

class GoodsModule;

// A new item after the selected one ("新项目", its last sibling) or under it ("新子项目", its last
// child), made visible, selected and opened for editing its title. A refusal of the tree shows
// "新建同级分组失败，请退出程序后重试一次..." (title "错误", stop icon). Both return the new item, -1
// when none was made.
int AddNewSiblingItem(rt::TreeBox& tree, rt::HWND owner);
int AddNewChildItem(rt::TreeBox& tree, rt::HWND owner);

// "参数分类设置", 632 × 302. The entries of a class change in the item table at once; the class tree
// is written back to the class table when the window closes, once any opening of the window in
// this run of the program changed it (the module's ClassTreeChanged), and the opener's tree is then
// reloaded.
class ColourSizeClassWindow {
 public:
  ColourSizeClassWindow(GoodsModule& module, std::string class_table, std::string item_table,
                        rt::TreeBox* opener_tree);
  ~ColourSizeClassWindow();
  ColourSizeClassWindow(const ColourSizeClassWindow&) = delete;
  ColourSizeClassWindow& operator=(const ColourSizeClassWindow&) = delete;

  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  void ShowClassItems();
  void AddClassSibling();
  void AddClassChild();
  void RenameClass();
  void DeleteClass();
  // A value name too long for, or holding a separator of, where it goes is refused, the focus back in
  // 部门编辑框.
  bool RefuseValueName(std::string_view name);
  void AddClassItem();
  void ModifyClassItem();
  void DeleteClassItem();

  rt::Form form;
  rt::Label 标签12, 标签15, 标签10;
  rt::TreeBox 颜色分类树型框;
  rt::Button 按钮5, 按钮6, 按钮7, 按钮8;
  rt::ListBox 三级显示框;
  rt::EditBox 部门编辑框;
  rt::Button 按钮16, 按钮10, 按钮14;

 private:
  void Show(std::string_view text, int flags);
  // A new class beside one still bearing the new class's title would share its path.
  bool RefuseUnnamedSibling(int parent, std::string_view title);
  // The class tree into its table and tree file; false with the reason when it cannot be.
  bool SaveClassTree(std::string* reason);
  void OnClosed();

  GoodsModule& module_;
  std::string class_table_;
  std::string item_table_;
  rt::TreeBox* opener_tree_;
  std::string class_path_;
  bool classes_damaged_ = false;  // a class table that did not load is never written over
};

// The tree table a CommonClassWindow edits, and nothing else of its opener. `with_table` runs the
// routine on the open table (one the opener keeps open, or one it opens for the call and closes
// after it) and gives its result, false when the table cannot be opened. Loading goes through the
// tree file `load_tree_file`, saving writes its copy to `save_tree_file`.
struct TreeTableAccess {
  std::function<bool(const std::function<bool(rt::TableFile&)>&)> with_table;
  // The table with_table opens, named by a save that could not open it.
  std::string path;
  std::string load_tree_file;
  std::string save_tree_file;
  // Where a title typed in place goes (core/entry_fields.h): its width and separators.
  rt::FieldDeclaration titles;
  // For a tree stored as paths joined by `path_separator` into a field of this width (an
  // operator's 分组): a title takes only the room its parent's path leaves. 0: no path is stored.
  int path_width = 0;
  std::string path_separator = "\\";
  // Whether a table saved empty also empties the opener's tree when the window closes (the rights
  // window's groups); otherwise loading an empty table leaves the opener's tree as it was.
  bool empty_clears_opener = false;
  // For a tree whose paths other records are filed under (operators under their group): 保存 hands
  // over each item's path as last loaded or saved and as it is now, and the routine that writes
  // the tree's records into the table given; this writes them and refiles the records in one
  // change, or writes nothing and gives the reason. Unset: the tree is saved alone.
  std::function<bool(const std::vector<dialogs::TreePathChange>& changes,
                     const std::function<bool(rt::TableFile&)>& write_tree, std::string& reason)>
      save_with_paths;
};
// A table the goods module keeps open, with the goods windows' tree files.
TreeTableAccess GoodsTreeTableAccess(GoodsModule& module, std::string table);

// The common parameter classes window, 330 × 424: adds, deletes and retitles items of the tree
// in place and writes the whole tree to its table on 保存; closing reloads the opener's tree from
// the table (unsaved changes are dropped). The goods editor opens it on flsz.edb, the rights
// window on the operator-group tree. An opener whose window is still open calls ShowAgain, never
// a second window over the first: what was typed and not saved stays.
class CommonClassWindow {
 public:
  CommonClassWindow(TreeTableAccess table, rt::TreeBox* opener_tree, std::string title);
  ~CommonClassWindow();
  CommonClassWindow(const CommonClassWindow&) = delete;
  CommonClassWindow& operator=(const CommonClassWindow&) = delete;

  bool Create();
  // Brings the open window to the front as it is; `opener_tree` is reloaded too when it closes.
  void ShowAgain(rt::TreeBox* opener_tree);

  void AddParameterSibling();
  void AddParameterChild();
  void DeleteParameterItem();
  void SaveParameterTree();

  rt::Form form;
  rt::Label 标签2;
  rt::TreeBox 分类设置框;
  rt::Button 同级按钮, 下级按钮, 删除按钮, 清空按钮, 按钮2;

 private:
  void ReloadOpener();

  TreeTableAccess table_;
  std::vector<rt::TreeBox*> opener_trees_;
  std::string title_;
  bool tree_damaged_ = false;  // a table that did not load is never written over
  // The items' paths as the table last held them, by item value (NumberItemPaths).
  std::vector<std::string> stored_paths_;
};

}  // namespace tarvin
