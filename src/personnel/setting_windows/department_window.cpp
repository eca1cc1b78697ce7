/*
 * Edits the department tree in memory: Create fills 部门树型框 from the table, the buttons and the
 * context menu change that tree alone, and SaveDepartments hands it to the module together with
 * the list of renames. A title changes by two routes, through the input box into
 * SetDepartmentTitle or through the edit in the tree into the kLabelEdited handler; both check the
 * title, then the siblings, and end in KeepRename. Create settles damaged_ once, and the commands
 * that add, rename, delete or save ask RefuseDamaged before they touch anything.
 */
#include "personnel/setting_windows/department_window.h"

#include "core/entry_fields.h"
#include "dialogs/tree_table.h"
#include "personnel/personnel_tables.h"
#include "personnel/setting_windows/setting_windows.h"
#include "runtime/controls/dialogs.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::string_view kRefusedItemText = "新建同级分组失败，请退出程序后重试一次...";

}  // namespace

DepartmentWindow::DepartmentWindow(ui::UiInstance& personnel_ui, PersonnelModule& module)
    : personnel_ui_(personnel_ui), module_(module) {}

// The window goes in the destructor body, while the controls and the handlers capturing `this`
// still exist; the members are destroyed only after it.
DepartmentWindow::~DepartmentWindow() { form.Destroy(); }

bool DepartmentWindow::Create(rt::HWND owner) {
  if (!CreateSettingForm(form, "DepartmentWindow", "", kWidth, kHeight, owner)) return false;
  CreateControls();
  rt::TableFile departments;
  std::string error;
  if (!module_.OpenPersonnelTable(module_.DepartmentsPath(), departments, &error)) {
    Say(error, ui::kIconError);
    return false;
  }
  // A table whose levels form no tree shows no tree: saving that would empty it.
  damaged_ = !LoadPersonnelTree(module_, 部门树型框, departments);
  if (damaged_) Say(kDamagedTreeMessage, ui::kIconError);
  // A damaged table still opens the window, with damaged_ holding the commands back; only a form
  // or a table that fails to open returns false.
  return true;
}

bool DepartmentWindow::RefuseDamaged() {
  if (damaged_) Say(kDamagedTreeMessage, ui::kIconError);
  return damaged_;
}

namespace {

// A department's title is its rsbm record's 标题 and a step of its path, which "\\" parts.
rt::FieldDeclaration DepartmentTitleFields() {
  return BindFields({{"rsk\\rsbm", DepartmentNodeFields(), "标题"}});
}

}  // namespace

void DepartmentWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  标签2.Create(window, "标签2", 16, 8, 220, 30, kBanner);
  标签2.SetFont({.name = "黑体", .size = 16});
  部门树型框.Create(window, "部门树型框", 16, 44, 236, 270);
  LimitToFields(部门树型框, {{"rsk\\rsbm", DepartmentNodeFields(), "标题"}});
  按钮5.Create(window, "按钮5", 262, 44, 92, 26, "加同级(&S)");
  按钮6.Create(window, "按钮6", 262, 76, 92, 26, "加下级(&D)");
  按钮7.Create(window, "按钮7", 262, 108, 92, 26, "修改");
  按钮8.Create(window, "按钮8", 262, 140, 92, 26, "删除");
  按钮2.Create(window, "按钮2", 262, 288, 92, 26, "保存(&W)");
  hint_label.Create(window, "hint_label", 16, 322, 338, 40,
                    "提示：按钮上括号中的字母是快捷键，如加同级(S)可按Alt+S");

  rt::FormMenu& menu = form.Menu();
  menu.Add("", "分类修改", "分类修改");
  menu.Add("分类修改", "添加颜色同级", "添加颜色同级");
  menu.Add("分类修改", "添加颜色下级", "添加颜色下级");
  menu.Add("分类修改", "修改颜色", "修改颜色");
  menu.Add("分类修改", "删除颜色", "删除颜色");
  // Hidden as a menu of the window, since the tree's right click pops it up by the same name.
  menu.SetVisible("分类修改", false);
  menu.On("添加颜色同级", [this] { AddSiblingDepartment(true); });
  menu.On("添加颜色下级", [this] { AddSubDepartment(true); });
  menu.On("修改颜色", [this] { RenameDepartment(); });
  menu.On("删除颜色", [this] { DeleteDepartment(); });

  部门树型框.On(rt::Event::kDoubleClick, [this] { RenameDepartment(); });
  部门树型框.On(rt::Event::kRightClick, [this](rt::ControlEvent& event) {
    // The coordinates only place the menu; its commands work on the tree's current selection.
    form.Menu().PopUpAt("分类修改", 部门树型框.Handle(), event.x, event.y);
  });
  部门树型框.On(rt::Event::kLabelEdited, [this](rt::ControlEvent& event) {
    // The tree has taken the new title already; a refused one goes back to the title the edit began with.
    const int parent = 部门树型框.Parent(event.item);
    std::string refused = DepartmentTitleMessage(event.text);
    if (refused.empty()) refused = DepartmentSiblingMessage(部门树型框, parent, event.text, event.item);
    if (!refused.empty()) {
      event.cancel = true;
      return Say(refused);
    }
    // The item already bears its new title, so its own path can't give the old one. It is put
    // together from the parent's path and the title kept in editing_title_: parent "A" and old
    // title "新子项目" give "A\新子项目", while a top-level item (parent -1) gives the title alone.
    const std::string old_path =
        (parent >= 0 ? dialogs::CategoryPathOf(部门树型框, parent) + "\\" : std::string()) + editing_title_;
    KeepRename(old_path, event.item);
  });
  // The new item is named at once; a refused add names nothing (the selection is another item).
  按钮5.On(rt::Event::kClick, [this] {
    if (AddSiblingDepartment(false)) RenameDepartment();
  });
  按钮6.On(rt::Event::kClick, [this] {
    if (AddSubDepartment(false)) RenameDepartment();
  });
  按钮7.On(rt::Event::kClick, [this] { RenameDepartment(); });
  按钮8.On(rt::Event::kClick, [this] { DeleteDepartment(); });
  按钮2.On(rt::Event::kClick, [this] { SaveDepartments(); });
}

bool DepartmentWindow::SiblingRefused(int parent, std::string_view title, int item) {
  const std::string refused = DepartmentSiblingMessage(部门树型框, parent, title, item);
  if (!refused.empty()) Say(refused);
  return !refused.empty();
}

// Checks the siblings before adding, with -1 as the item because the new one does not exist yet.
// An item still called "新项目" therefore blocks a second one under the same parent until it is
// renamed.
bool DepartmentWindow::AddDepartment(int parent, std::string_view title, bool edit_in_place) {
  if (SiblingRefused(parent, title, -1)) return false;
  const int item = 部门树型框.AddItem(parent, title);
  if (item < 0) {
    rt::StandardMessageBox(kRefusedItemText, rt::kBoxCritical, "错误", form.Handle());
    return false;
  }
  部门树型框.EnsureVisible(item);
  // The new item must be selected before true is returned: the button handlers then call
  // RenameDepartment, which works on the selection.
  部门树型框.SetSelection(item);
  if (edit_in_place) {
    // Kept before the edit starts, because the kLabelEdited handler needs it for the old path.
    editing_title_ = 部门树型框.Title(item);
    部门树型框.BeginLabelEdit(item);
  }
  return true;
}

bool DepartmentWindow::AddSiblingDepartment(bool edit_in_place) {
  if (RefuseDamaged()) return false;
  const int selected = 部门树型框.Selection();
  if (selected < 0) {
    // A top-level item, neither selected nor named.
    if (!SiblingRefused(-1, "新项目", -1)) 部门树型框.AddItem(-1, "新项目");
    return false;
  }
  return AddDepartment(部门树型框.Parent(selected), "新项目", edit_in_place);
}

bool DepartmentWindow::AddSubDepartment(bool edit_in_place) {
  const int selected = 部门树型框.Selection();
  // The selection is tested first, so without one nothing happens and no message appears;
  // AddSiblingDepartment asks RefuseDamaged first because it can add even without a selection.
  if (selected < 0 || RefuseDamaged()) return false;
  return AddDepartment(selected, "新子项目", edit_in_place);
}

void DepartmentWindow::RenameDepartment() {
  const int selected = 部门树型框.Selection();
  if (selected < 0 || RefuseDamaged()) return;
  const std::string current = 部门树型框.Title(selected);
  const rt::InputBoxResult answer =
      rt::InputBox("被修改的名称是：" + current, "修改部门名称是：", current, rt::InputKind::kText,
                   form.Handle(), DepartmentTitleFields());
  if (!answer.confirmed) return;
  SetDepartmentTitle(selected, answer.text);
}

// Takes the input box's answer. Passing the item itself to the sibling check keeps its own title
// from counting as a sibling's.
bool DepartmentWindow::SetDepartmentTitle(int item, const std::string& title) {
  if (item < 0 || item >= 部门树型框.Count()) return false;
  if (const std::string refused = DepartmentTitleMessage(title); !refused.empty()) {
    Say(refused);
    return false;
  }
  if (SiblingRefused(部门树型框.Parent(item), title, item)) return false;
  // Must be read before SetTitle, after which the path already ends in the new title.
  const std::string old_path = dialogs::CategoryPathOf(部门树型框, item);
  部门树型框.SetTitle(item, title);
  KeepRename(old_path, item);
  return true;
}

// Records whole paths as they stand at the time, so the order counts: renaming "A" to "B" and then
// its child "C" to "D" keeps A → B, then B\C → B\D, and the second only makes sense after the
// first. An unchanged title gives equal paths and is not recorded.
void DepartmentWindow::KeepRename(const std::string& old_path, int item) {
  const std::string new_path = dialogs::CategoryPathOf(部门树型框, item);
  if (old_path != new_path) renames_.push_back({old_path, new_path});
}

void DepartmentWindow::DeleteDepartment() {
  const int selected = 部门树型框.Selection();
  if (selected >= 0 && !RefuseDamaged()) 部门树型框.DeleteItem(selected);
}

void DepartmentWindow::SaveDepartments() {
  if (RefuseDamaged()) return;
  std::string error;
  if (!module_.SaveDepartmentTree(部门树型框, renames_, error)) {
    ShowSaveFailure(personnel_ui_, form.Handle(), error);
    return;
  }
  // Cleared only after a successful save; after a failure the renames stay for the next try.
  renames_.clear();
  Say("保存完成！");
}

void DepartmentWindow::Say(std::string_view text, int icon) {
  ShowPersonnelMessage(personnel_ui_, form.Handle(), text, icon);
}

}  // namespace tarvin
