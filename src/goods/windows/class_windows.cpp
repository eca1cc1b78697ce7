#include "goods/windows/class_windows.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "goods/category_path.h"
#include "goods/category_tree.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"

namespace tarvin {

namespace {

// A class write that failed, in one box: its reason (the table and why; the engine's when none was
// given), then "保存失败".
void ShowSaveFailure(rt::HWND owner, const char* what = "保存失败", std::string_view reason = {}) {
  rt::StandardMessageBox(FailureText(reason.empty() ? rt::TableLastError() : reason, what), rt::kBoxCritical,
                         {}, owner);
}

// An entry write that failed, in one box with the entry table and the engine's reason:
// "无法读取 ysfl\ys.edb（…），添加失败" when the table did not open, "无法写入 …" otherwise.
void ShowItemFailure(rt::HWND owner, std::string_view word, std::string_view table, bool opened) {
  rt::StandardMessageBox(FailureText(TableWriteFailure(table, opened), word), rt::kBoxCritical, {}, owner);
}

constexpr const char* kNewItemRefused = "新建同级分组失败，请退出程序后重试一次...";

int OpenNewItem(rt::TreeBox& tree, int item, rt::HWND owner) {
  if (item < 0) {
    rt::StandardMessageBox(kNewItemRefused, rt::kBoxCritical, "错误", owner);
    return -1;
  }
  tree.EnsureVisible(item);
  tree.SetSelection(item);
  tree.BeginLabelEdit(item);
  return item;
}

// Where a class title goes: the class tree's 标题 and, joined into the class's path, its entries' 一.
rt::FieldDeclaration ClassTitleDeclaration() {
  return BindFields({{"spk\\cmfl", TreeTableFields(false, kClassSeparator), "标题"},
                     {"spk\\spcm", ClassValueFields(), "一"}});
}

std::string TreeFile(GoodsModule& module, std::string_view name) {
  return rt::JoinPath(module.Context().program_folder, name);
}

// Reloads a tree from its table; nothing when either is gone.
void Reload(GoodsModule& module, rt::TreeBox* tree, const std::string& table) {
  if (tree == nullptr || !tree->Exists()) return;
  if (rt::TableFile* file = module.CurrentTable(table))
    LoadCategoryTree(*tree, *file, TreeFile(module, kCategoryTreeFile));
}

// The first path at or below `item` longer than an entry's 一 holds, if any: cut, it would name
// no class, and the class's entries would no longer be listed.
std::optional<std::string> LongClassPath(const rt::TreeBox& tree, int item) {
  return LongTreePath(tree, item, tree.Title(item), kClassSeparator, kClassPathLength);
}

std::string LongClassPathMessage(const std::string& path) {
  return LongTreePathMessage(path, kClassPathLength);
}

}  // namespace

int AddNewSiblingItem(rt::TreeBox& tree, rt::HWND owner) {
  return OpenNewItem(tree, tree.AddItem(tree.Parent(tree.Selection()), "新项目"), owner);
}

int AddNewChildItem(rt::TreeBox& tree, rt::HWND owner) {
  return OpenNewItem(tree, tree.AddItem(tree.Selection(), "新子项目"), owner);
}

// ---- 参数分类设置 ----

ColourSizeClassWindow::ColourSizeClassWindow(GoodsModule& module, std::string class_table,
                                             std::string item_table, rt::TreeBox* opener_tree)
    : module_(module),
      class_table_(std::move(class_table)),
      item_table_(std::move(item_table)),
      opener_tree_(opener_tree) {}

ColourSizeClassWindow::~ColourSizeClassWindow() { form.Destroy(); }

void ColourSizeClassWindow::Show(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, form.Handle());
}

bool ColourSizeClassWindow::Create(rt::HWND owner) {
  form.On(rt::Event::kDestroyed, [this] { OnClosed(); });
  if (!form.Create("参数分类设置", "参数分类设置",
                   {.width = 632,
                    .height = 302,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false,
                    .owner = owner})) {
    return false;
  }
  const rt::HWND window = form.Handle();
  标签12.Create(window, "标签12", 8, 8, 100, 16, "参数分类");
  颜色分类树型框.Create(window, "颜色分类树型框", 4, 24, 216, 208);
  颜色分类树型框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    if (event.cause != rt::kCauseKeyboard) ShowClassItems();
  });
  颜色分类树型框.On(rt::Event::kDoubleClick, [this] { RenameClass(); });
  const rt::FieldDeclaration titles = ClassTitleDeclaration();
  颜色分类树型框.SetMaxLength(titles.Limit());
  颜色分类树型框.SetFieldBinding(titles);
  RefuseLongTreeTitles(颜色分类树型框, window, 0, kClassSeparator, true);
  int x = 0;
  for (auto [button, name, caption] :
       {std::tuple{&按钮5, "按钮5", "加同级"}, std::tuple{&按钮6, "按钮6", "加下级"},
        std::tuple{&按钮7, "按钮7", "修改"}, std::tuple{&按钮8, "按钮8", "删除"}}) {
    button->Create(window, name, x, 232, 54, 22, caption);
    x += 55;
  }
  按钮5.On(rt::Event::kClick, [this] { AddClassSibling(); });
  按钮6.On(rt::Event::kClick, [this] { AddClassChild(); });
  按钮7.On(rt::Event::kClick, [this] { RenameClass(); });
  按钮8.On(rt::Event::kClick, [this] { DeleteClass(); });
  rt::FormMenu& menu = form.Menu();
  menu.Add({}, "分类修改", "分类修改");
  menu.Add("分类修改", "添加颜色同级", "添加颜色同级");
  menu.Add("分类修改", "添加颜色下级", "添加颜色下级");
  menu.Add("分类修改", "修改颜色", "修改颜色");
  menu.Add("分类修改", "删除颜色", "删除颜色");
  menu.SetVisible("分类修改", false);
  menu.On("添加颜色同级", [this] { AddClassSibling(); });
  menu.On("添加颜色下级", [this] { AddClassChild(); });
  menu.On("修改颜色", [this] { RenameClass(); });
  menu.On("删除颜色", [this] { DeleteClass(); });
  颜色分类树型框.On(rt::Event::kRightClick, [this](rt::ControlEvent& event) {
    form.Menu().PopUpAt("分类修改", 颜色分类树型框.Handle(), event.x, event.y);
  });

  标签15.Create(window, "标签15", 226, 8, 100, 16, "子项名称");
  三级显示框.Create(window, "三级显示框", 226, 24, 192, 208);
  三级显示框.On(rt::Event::kChosen, [this](rt::ControlEvent& event) {
    if (event.item >= 0) 部门编辑框.SetText(三级显示框.ItemText(event.item));
  });
  标签10.Create(window, "标签10", 424, 8, 120, 16, "填写子项名称");
  部门编辑框.Create(window, "部门编辑框", 424, 24, 192, 24);
  LimitToFields(部门编辑框, {{"spk\\spcm", ClassValueFields(), "二"}}, "型号名称");
  按钮16.Create(window, "按钮16", 536, 88, 80, 22, "添加(&A)");
  按钮10.Create(window, "按钮10", 536, 114, 80, 22, "修改(&S)");
  按钮14.Create(window, "按钮14", 536, 140, 80, 22, "删除(&D)");
  按钮16.On(rt::Event::kClick, [this] { AddClassItem(); });
  按钮10.On(rt::Event::kClick, [this] { ModifyClassItem(); });
  按钮14.On(rt::Event::kClick, [this] { DeleteClassItem(); });

  if (rt::TableFile* classes = module_.CurrentTable(class_table_))
    classes_damaged_ = !LoadCategoryTree(颜色分类树型框, *classes, TreeFile(module_, kCategoryTreeFile));
  if (classes_damaged_) Show(kDamagedCategoriesMessage, rt::kBoxCritical);
  return true;
}

void ColourSizeClassWindow::ShowClassItems() {
  三级显示框.Clear();
  部门编辑框.SetText("");
  class_path_ = ClassPathOf(颜色分类树型框);
  rt::TableFile* items = module_.CurrentTable(item_table_);
  if (items == nullptr) return;
  for (bool more = items->First(); more; more = items->Next()) {
    if (rt::Trim(items->ReadText("一")) == class_path_) 三级显示框.AddItem(items->ReadText("二"));
    rt::ProcessPendingEvents();
  }
}

// A class's path is the key of its entries: a second "新项目" left beside the first would make the
// entries of both one class's, as a rename to a sibling's title would.
bool ColourSizeClassWindow::RefuseUnnamedSibling(int parent, std::string_view title) {
  if (!TitleTakenUnder(颜色分类树型框, parent, title)) return false;
  Show("同一级已有分类“" + std::string(title) + "”，请先为它改名", rt::kBoxExclamation);
  return true;
}

void ColourSizeClassWindow::AddClassSibling() {
  const int selected = 颜色分类树型框.Selection();
  if (RefuseUnnamedSibling(selected < 0 ? -1 : 颜色分类树型框.Parent(selected), "新项目")) return;
  if (selected < 0) {
    颜色分类树型框.AddItem(-1, "新项目");
  } else {
    三级显示框.Clear();
    部门编辑框.SetText("");
    AddNewSiblingItem(颜色分类树型框, form.Handle());
    class_path_ = ClassPathOf(颜色分类树型框);
  }
  module_.SetClassTreeChanged();
}

void ColourSizeClassWindow::AddClassChild() {
  if (颜色分类树型框.Selection() < 0 || RefuseUnnamedSibling(颜色分类树型框.Selection(), "新子项目")) return;
  module_.SetClassTreeChanged();
  三级显示框.Clear();
  部门编辑框.SetText("");
  AddNewChildItem(颜色分类树型框, form.Handle());
  class_path_ = ClassPathOf(颜色分类树型框);
}

void ColourSizeClassWindow::RenameClass() {
  const int item = 颜色分类树型框.Selection();
  if (item < 0) return;
  const std::string title = 颜色分类树型框.Title(item);
  const rt::InputBoxResult answer =
      rt::InputBox("被修改的名称是：" + title, "修改尺码型号分类名称", title, rt::InputKind::kText,
                   form.Handle(), ClassTitleDeclaration());
  if (!answer.confirmed) return;
  // The path finds the class's entries: an empty title or a sibling's would give it another
  // class's path, and the entries of both would become one class's.
  const std::string typed = ClassTitleDeclaration().Typed(answer.text);
  if (typed == title) return;
  if (const std::string fault = KeyTitleFault(颜色分类树型框, item, typed); !fault.empty())
    return Show(fault, rt::kBoxCritical);
  if (const std::optional<std::string> refused =
          TreeTitleTooLong("分类名称", typed, ClassTitleDeclaration().Limit()))
    return Show(*refused, rt::kBoxExclamation);
  // The path of the class renamed, not of the one last chosen with the mouse: the arrow keys move
  // the selection without listing, and another class's entries must not follow this name.
  const std::string old_path = ClassPathOf(颜色分类树型框);
  颜色分类树型框.SetTitle(item, typed);
  if (const std::optional<std::string> longer = LongClassPath(颜色分类树型框, item)) {
    颜色分类树型框.SetTitle(item, title);
    return Show(LongClassPathMessage(*longer), rt::kBoxExclamation);
  }
  const std::string new_path = ClassPathOf(颜色分类树型框);
  // The entries of the class and of its sub-classes follow the new name, all or none; a sibling
  // whose title merely begins with the old one keeps its entries.
  rt::TableFile* items = module_.CurrentTable(item_table_);
  const bool begun = items != nullptr && items->Begin();
  bool written = begun;
  for (bool more = begun && items->First(); written && more; more = items->Next()) {
    const std::string path = items->ReadText("一");
    if (!old_path.empty() && IsInCategory(path, old_path, kClassSeparator))
      written = items->Write("一", new_path + path.substr(old_path.size()));
  }
  // The tree is saved with the entries, not only on closing: a save that failed there, or a
  // program ended before it, left the entries under a name the stored tree does not have, and
  // the class listed none of them.
  std::string reason;
  const bool tree_saved = written && (classes_damaged_ || SaveClassTree(&reason));
  const bool committed = tree_saved && items->Commit();
  if (!committed) {
    if (reason.empty()) reason = TableWriteFailure(item_table_, items != nullptr);
    if (begun) items->Rollback();
    // The tree keeps the name its entries carry.
    颜色分类树型框.SetTitle(item, title);
    if (tree_saved && !classes_damaged_) SaveClassTree(nullptr);
    return ShowSaveFailure(form.Handle(), "保存失败", reason);
  }
  module_.SetClassTreeChanged();
  const bool listed = old_path == class_path_;
  class_path_ = new_path;
  if (!listed) ShowClassItems();
}

void ColourSizeClassWindow::DeleteClass() {
  const int item = 颜色分类树型框.Selection();
  if (item < 0) return;
  // The class deleted is the selected one, however it was reached. Its sub-classes go with it, so
  // their entries stop it as its own do (read as the list reads them); entries that cannot be read
  // cannot be known absent: the class stays, or entries could be left under no class.
  rt::TableFile* items = module_.CurrentTable(item_table_);
  if (items == nullptr) return ShowItemFailure(form.Handle(), "删除失败", item_table_, false);
  const std::string path = ClassPathOf(颜色分类树型框);
  for (bool more = !path.empty() && items->First(); more; more = items->Next()) {
    if (IsInCategory(rt::Trim(items->ReadText("一")), path, kClassSeparator)) {
      Show("分类中有数据，请先删除型号数据", rt::kBoxCritical);
      return;
    }
  }
  颜色分类树型框.DeleteItem(item);
  module_.SetClassTreeChanged();
}

bool ColourSizeClassWindow::RefuseValueName(std::string_view name) {
  // A value becomes a colour or size of the goods that take it, and goes where theirs go.
  const std::string fault = EntryTextFault(部门编辑框.FieldBinding(), name);
  if (fault.empty()) return false;
  Show(fault, rt::kBoxExclamation);
  部门编辑框.SetFocus();
  return true;
}

void ColourSizeClassWindow::AddClassItem() {
  const int item = 颜色分类树型框.Selection();
  if (item < 0) return Show("请选择分类", rt::kBoxOk);
  if (颜色分类树型框.HasChildren(item)) return Show("请选择最小分类", rt::kBoxQuestion);
  const std::string name = 部门编辑框.Text();
  if (name.empty()) return Show("请填写型号名称", rt::kBoxQuestion);
  if (RefuseValueName(name)) return;
  if (颜色分类树型框.Level(item) == 1) return Show("请添加或选择二级分类才能操作", rt::kBoxQuestion);
  if (const std::optional<std::string> longer = LongClassPath(颜色分类树型框, item))
    return Show(LongClassPathMessage(*longer), rt::kBoxExclamation);
  // A class reached with the arrow keys is listed first: the list shows the class entries are
  // added to, modified in and deleted from.
  if (ClassPathOf(颜色分类树型框) != class_path_) ShowClassItems();
  // An entry names its class by path: a class added or renamed in place since the tree was saved
  // is stored first, or an entry could outlast a tree that never held its class.
  std::string reason;
  if (module_.ClassTreeChanged() && !classes_damaged_ && !SaveClassTree(&reason))
    return ShowSaveFailure(form.Handle(), "添加失败", reason);
  rt::TableFile* items = module_.CurrentTable(item_table_);
  if (items == nullptr || !items->Append({class_path_, name, "", ""}))
    return ShowItemFailure(form.Handle(), "添加失败", item_table_, items != nullptr);
  三级显示框.AddItem(name);
  部门编辑框.SetText("");
  部门编辑框.SetFocus();
}

void ColourSizeClassWindow::ModifyClassItem() {
  const int chosen = 三级显示框.ListIndex();
  if (chosen < 0) return Show("请选择被修改名称", rt::kBoxQuestion);
  const std::string name = 部门编辑框.Text();
  if (name.empty()) return Show("请填写修改名称", rt::kBoxQuestion);
  if (RefuseValueName(name)) return;
  rt::TableFile* items = module_.CurrentTable(item_table_);
  const rt::TableFilter entry =
      rt::TableFilter().Equals("一", class_path_).Equals("二", 三级显示框.ItemText(chosen));
  if (items == nullptr || !items->First() || !items->Find(entry) || !items->Write("二", name))
    return ShowItemFailure(form.Handle(), "修改失败", item_table_, items != nullptr);
  三级显示框.SetItemText(chosen, name);
  部门编辑框.SetText("");
}

void ColourSizeClassWindow::DeleteClassItem() {
  const int chosen = 三级显示框.ListIndex();
  if (chosen < 0) return Show("请选择删除名称", rt::kBoxQuestion);
  rt::TableFile* items = module_.CurrentTable(item_table_);
  const rt::TableFilter entry =
      rt::TableFilter().Equals("一", class_path_).Equals("二", 三级显示框.ItemText(chosen));
  if (items == nullptr || !items->MarkDeleted(entry) || !items->Purge())
    return ShowItemFailure(form.Handle(), "删除失败", item_table_, items != nullptr);
  // Every entry of that name went, so none of them stays listed.
  const std::string name = 三级显示框.ItemText(chosen);
  for (int k = 三级显示框.Count() - 1; k >= 0; --k)
    if (三级显示框.ItemText(k) == name) 三级显示框.RemoveItem(k);
  部门编辑框.SetText("");
}

bool ColourSizeClassWindow::SaveClassTree(std::string* reason) {
  rt::TableFile* classes = module_.CurrentTable(class_table_);
  if (classes == nullptr && reason != nullptr) *reason = TableUnread(class_table_).Reason();
  return classes != nullptr &&
         SaveTreeTable(*classes, 颜色分类树型框, TreeFile(module_, kClassTreeFile), nullptr, reason);
}

void ColourSizeClassWindow::OnClosed() {
  if (!module_.ClassTreeChanged() || classes_damaged_) return;
  std::string reason;
  if (!SaveClassTree(&reason)) ShowSaveFailure(0, "保存失败", reason);
  Reload(module_, opener_tree_, class_table_);
}

// ---- 公共参数分类设置 ----

TreeTableAccess GoodsTreeTableAccess(GoodsModule& module, std::string table) {
  return {.with_table =
              [&module, table](const std::function<bool(rt::TableFile&)>& routine) {
                rt::TableFile* file = module.CurrentTable(table);
                return file != nullptr && routine(*file);
              },
          .path = table,
          .load_tree_file = TreeFile(module, kCategoryTreeFile),
          .save_tree_file = TreeFile(module, kParameterTreeFile),
          .titles = BindFields({{"spk\\flsz", TreeTableFields(false, kClassSeparator), "标题"}})};
}

CommonClassWindow::CommonClassWindow(TreeTableAccess table, rt::TreeBox* opener_tree, std::string title)
    : table_(std::move(table)), title_(std::move(title)) {
  if (opener_tree != nullptr) opener_trees_.push_back(opener_tree);
}

CommonClassWindow::~CommonClassWindow() { form.Destroy(); }

void CommonClassWindow::ShowAgain(rt::TreeBox* opener_tree) {
  if (opener_tree != nullptr &&
      std::find(opener_trees_.begin(), opener_trees_.end(), opener_tree) == opener_trees_.end())
    opener_trees_.push_back(opener_tree);
  form.Show();
  rt::SetActiveWindow(form.Handle());
}

void CommonClassWindow::ReloadOpener() {
  for (rt::TreeBox* opener : opener_trees_) {
    if (!opener->Exists()) continue;
    table_.with_table([this, opener](rt::TableFile& table) {
      if (table_.empty_clears_opener && table.RecordCount() <= 0) {
        opener->Clear();
        return true;
      }
      return LoadCategoryTree(*opener, table, table_.load_tree_file);
    });
  }
}

bool CommonClassWindow::Create() {
  form.On(rt::Event::kDestroyed, [this] { ReloadOpener(); });
  if (!form.Create("公共参数分类设置", title_,
                   {.width = 330,
                    .height = 424,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false})) {
    return false;
  }
  const rt::HWND window = form.Handle();
  标签2.Create(window, "标签2", 6, 0, 312, 32, "   " + title_);
  分类设置框.Create(window, "分类设置框", 6, 40, 312, 280);
  分类设置框.On(rt::Event::kDoubleClick, [this] {
    if (分类设置框.Selection() >= 0) 分类设置框.BeginLabelEdit(分类设置框.Selection());
  });
  分类设置框.SetMaxLength(table_.titles.Limit());
  分类设置框.SetFieldBinding(table_.titles);
  RefuseLongTreeTitles(分类设置框, window, table_.path_width, table_.path_separator);
  同级按钮.Create(window, "同级按钮", 48, 320, 80, 22, "添加同级(&S)");
  下级按钮.Create(window, "下级按钮", 124, 320, 80, 22, "添加下级(&Q)");
  删除按钮.Create(window, "删除按钮", 200, 320, 64, 22, "删除(&D)");
  清空按钮.Create(window, "清空按钮", 10, 356, 76, 32, "清空重填");
  按钮2.Create(window, "按钮2", 234, 356, 76, 32, "保存(&W)");
  同级按钮.On(rt::Event::kClick, [this] { AddParameterSibling(); });
  下级按钮.On(rt::Event::kClick, [this] { AddParameterChild(); });
  删除按钮.On(rt::Event::kClick, [this] { DeleteParameterItem(); });
  清空按钮.On(rt::Event::kClick, [this] { 分类设置框.Clear(); });
  按钮2.On(rt::Event::kClick, [this] { SaveParameterTree(); });
  table_.with_table([this](rt::TableFile& table) {
    tree_damaged_ = !LoadCategoryTree(分类设置框, table, table_.load_tree_file);
    return true;
  });
  if (tree_damaged_) rt::StandardMessageBox(kDamagedCategoriesMessage, rt::kBoxCritical, {}, form.Handle());
  stored_paths_ = dialogs::NumberItemPaths(分类设置框, table_.path_separator);
  if (分类设置框.Count() > 0) 分类设置框.SetSelection(0);
  return true;
}

void CommonClassWindow::AddParameterSibling() {
  if (分类设置框.Selection() < 0) {
    分类设置框.AddItem(-1, "新项目");
  } else {
    AddNewSiblingItem(分类设置框, form.Handle());
  }
}

void CommonClassWindow::AddParameterChild() {
  if (分类设置框.Selection() < 0) return;
  AddNewChildItem(分类设置框, form.Handle());
  分类设置框.BeginLabelEdit(分类设置框.Selection());
}

void CommonClassWindow::DeleteParameterItem() {
  if (分类设置框.Selection() >= 0) 分类设置框.DeleteItem(分类设置框.Selection());
}

void CommonClassWindow::SaveParameterTree() {
  if (tree_damaged_)
    return static_cast<void>(
        rt::StandardMessageBox(kDamagedCategoriesMessage, rt::kBoxCritical, {}, form.Handle()));
  std::string reason;
  bool saved = false;
  if (table_.save_with_paths) {
    const std::vector<dialogs::TreePathChange> changes =
        dialogs::PathChangesSince(分类设置框, stored_paths_, table_.path_separator);
    const auto write_tree = [this](rt::TableFile& table) {
      return dialogs::WriteTreeRecords(table, 分类设置框);
    };
    saved = dialogs::SaveTreeFileAround(
        分类设置框, table_.save_tree_file,
        [&](std::string& why) { return table_.save_with_paths(changes, write_tree, why); }, &reason);
  } else {
    saved = table_.with_table([&](rt::TableFile& table) {
      return SaveTreeTable(table, 分类设置框, table_.save_tree_file, nullptr, &reason);
    });
  }
  if (!saved && reason.empty() && !table_.path.empty()) reason = TableUnread(table_.path).Reason();
  if (!saved) return ShowSaveFailure(form.Handle(), "保存失败", reason);
  // What the table holds now is what the next save compares with.
  stored_paths_ = dialogs::NumberItemPaths(分类设置框, table_.path_separator);
  rt::StandardMessageBox("完成", rt::kBoxQuestion, {}, form.Handle());
}

}  // namespace tarvin
