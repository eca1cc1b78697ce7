/*
 * Lets the user add, rename, delete and import goods categories, and carries the goods filed under
 * them along. A visible tree holds the titles and a hidden twin the codes; the two are matched by
 * item index alone, so each insertion, deletion and clearing is made in both. An edit that moves
 * goods writes the goods first and touches the trees only once that write is done, while the
 * category table waits for a save or a full clearing. The goods writes find their records by the
 * path in selected_path_, which must be set from the selected item beforehand. A category table
 * that loads as damaged blocks edits and saves until it has been emptied.
 */
#include "goods/windows/category_editor.h"

#include <optional>
#include <set>
#include <string>

#include "core/composed_text.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/category_path.h"
#include "goods/category_refile.h"
#include "goods/category_tree.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "goods/goods_texts.h"
#include "goods/goods_window_helpers.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/random.h"
#include "ui/core/module_routines.h"

namespace tarvin {

namespace {

// The position is the command number less one: entry 0 is command 1, entry 6 command 7.
// CreateControls and RunCategoryCommand count the same way, so a caption moved alone would sit on
// another command's action.
constexpr const char* kButtonCaptions[] = {"导入",     "清空重填", "打印编号", "保存",
                                           "添加同级", "添加下级", "删除"};
constexpr int kPanelWidth = 200;
constexpr const char* kClearQuestion = "将要清空：\r\n1、商品分类\r\n2、仓库所有商品\r\n确认要清空吗？";

// Why titling a category `name` (mode 1 a sibling of the selected one, 2 its child, 3 its new
// title) would give some category a path longer than a document line keeps whole, if it would.
std::optional<std::string> PathTooLong(const rt::TreeBox& tree, int mode, const std::string& name) {
  const int selected = tree.Selection();
  std::optional<std::string> longer;
  if (mode == 3) {
    // The renamed category's path, and every path below it.
    if (selected >= 0) longer = LongTreePath(tree, selected, name, kCategorySeparator, kCategoryPathLength);
  } else {
    // A sibling goes under the selected item's parent. An empty tree or no selection gives -1, the
    // top level, where the path is the name alone.
    const int parent = mode == 2 ? selected : tree.Count() == 0 || selected < 0 ? -1 : tree.Parent(selected);
    const std::string path =
        parent < 0 ? name
                   : tree.ItemPath(parent, kCategorySeparator) + std::string(kCategorySeparator) + name;
    // The length is in bytes, not characters: in GBK "服装\上衣" takes 4 + 1 + 4 = 9. A path of
    // exactly the limit still passes.
    if (path.size() > static_cast<std::size_t>(kCategoryPathLength)) longer = path;
  }
  if (!longer) return std::nullopt;
  return LongTreePathMessage(*longer, kCategoryPathLength);
}

}  // namespace

CategoryEditor::CategoryEditor(ui::UiInstance& goods_ui, GoodsModule& module, rt::TreeBox* opener_tree)
    : host(goods_ui.Ui()), title(goods_ui.Ui()), module_(module), opener_tree_(opener_tree) {
  // Only the objects are made here; their windows follow in CreateControls, once the form has a
  // handle.
  for (int n = 0; n < 7; ++n) buttons.push_back(std::make_unique<ui::UiButton>(goods_ui.Ui()));
}

// The kDestroyed handler reads members through this, so the window is ended while they all exist.
// The form is declared first and would itself be destructed last, after the others.
CategoryEditor::~CategoryEditor() { form.Destroy(); }

bool CategoryEditor::Create(rt::HWND owner) {
  form.On(rt::Event::kDestroyed, [this] {
    // Worked out at closing, because edits and saves can come until then. The saved flag belongs
    // to the module, not to this window, so the window's own tree_changed_ is asked as well.
    reload_navigator_tree_ = tree_changed_ && module_.CategoryTreeSaved() && opener_tree_ != nullptr;
  });
  if (!form.Create(kCaption, kCaption,
                   {.width = kWidth, .height = kHeight, .border = rt::FormBorder::kFixed, .owner = owner}))
    return false;
  std::string skin;
  rt::ReadFileBytes(NextSkinPicturePath(module_.Context().program_folder), skin);
  host.Attach(form.Handle(), {.skin = skin,
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = static_cast<int>(ui::kFrameCloseButton) | ui::kCaptionSkin});
  host.ConfigureCaptionButton(ui::kCaptionSkin, 2, 0, "点我可以换肤哟");
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    // Lives until the handler returns, so it spans the whole command, table writes included.
    const rt::BusyCursor busy;
    OnCategoryEditorClick(key, kind);
  });
  CreateControls();
  LoadTrees();
  // An empty tree is left without a selection; the first category can still be added, as command 5
  // allows for that case.
  if (分类设置框.Count() > 0) {
    分类设置框.SetSelection(0);
    CategoryCodeTree.SetSelection(0);
    selected_path_ = CategoryPathOf(分类设置框, 0);
  }
  // Filling the trees is no edit. From here the flag counts the user's changes, and a save right
  // after opening does nothing.
  tree_changed_ = false;
  host.RedrawElement();
  return true;
}

void CategoryEditor::CreateControls() {
  const rt::HWND window = form.Handle();
  const int width = form.Width();
  const int height = form.Height();
  title.Create(window, kCaption, 0, 32, width, 32,
               {.text_colour = ui::ColorToArgb(0xFFFFFF), .font_name = "黑体", .font_size = 18.0f});
  const ui::UiButtonOptions dark{.text_colour = ui::ColorToArgb(0x000000, 180)};
  for (int n = 1; n <= 7; ++n) {
    // At a width of 443, buttons 1 to 4 stand at 123, 199, 275 and 351, ending 16 short of the
    // right edge; buttons 5 to 7 stand at 16, 92 and 168 in the bottom row.
    const int x = n <= 4 ? width - 320 + 76 * (n - 1) : 16 + 76 * (n - 5);
    const int y = n <= 4 ? 68 : height - 54;
    buttons[static_cast<std::size_t>(n - 1)]->Create(window, kButtonCaptions[n - 1], x, y, 76, 24, dark);
  }

  const int tree_width = width - 32;
  // At a height of 483 this is 339, so a tree starting at 90 ends at 429, just where the bottom
  // row of buttons begins (483 - 54).
  const int tree_height = height - 144;
  分类设置框.Create(window, "分类设置框", 16, 90, tree_width, tree_height);
  分类设置框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    // A keyboard move leaves the twin's selection behind. The edits therefore take their index
    // from the visible tree and never from the twin's selection.
    if (event.cause != rt::kCauseKeyboard) CategoryCodeTree.SetSelection(分类设置框.Selection());
  });
  分类设置框.On(rt::Event::kDoubleClick, [this] { RenameCategoryOnDoubleClick(); });
  // A category's title is its spxl record's 标题 and a step of its goods' 分类 path, which goes on
  // into every sold line's 大类名称 and the documents' 内容.
  LimitToFields(分类设置框,
                {{"spk\\spxl", TreeTableFields(true, kCategorySeparator), "标题"},
                 {"spk\\spkc", BuildGoodsFieldList(), "分类"}},
                "分类名称");
  // The twin is made apart from the visible tree, so it shares none of its handlers.
  CategoryCodeTree.Create(window, "CategoryCodeTree", 16, 90, tree_width, tree_height);
  CategoryCodeTree.SetVisible(false);

  // The import panel covers the right part of the tree: at a tree width of 411 it runs from 227 to
  // 427, the tree's own right edge. It stays hidden until command 1 shows it.
  规范图片框.Create(window, "规范图片框", tree_width - kPanelWidth + 16, 90, kPanelWidth, tree_height, true);
  规范图片框.SetVisible(false);
  const rt::HWND panel = 规范图片框.Handle();
  按钮3.Create(panel, "按钮3", kPanelWidth - 24, 2, 20, 20, "×");
  // Positions inside the panel count from its own corner. With a height of 339 the class tree
  // fills 24 to 165, the entry list 169 to 302, and the buttons start at 307.
  分类选择表.Create(panel, "分类选择表", 4, 24, kPanelWidth - 8, tree_height / 2 - 28);
  已选列表.Create(panel, "已选列表", 4, tree_height / 2, kPanelWidth - 8, tree_height / 2 - 36);
  添加分类按钮.Create(panel, "添加分类按钮", 4, tree_height - 32, 60, 24, "加同级");
  添加下级分类.Create(panel, "添加下级分类", 68, tree_height - 32, 60, 24, "加下级");
  设置分类按钮.Create(panel, "设置分类按钮", 132, tree_height - 32, 64, 24, "分类设置");
  按钮3.On(rt::Event::kClick, [this] { 规范图片框.SetVisible(false); });
  分类选择表.On(rt::Event::kSelectionChanged, [this] { OnImportClassChosen(); });
  添加分类按钮.On(rt::Event::kClick, [this] { AddImportedSibling(); });
  添加下级分类.On(rt::Event::kClick, [this] { AddImportedChild(); });
}

void CategoryEditor::LoadTrees() {
  const std::string tree_file = rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile);
  if (rt::TableFile* classes = module_.CurrentTable(module_.TableSet().matrix_classes))
    LoadCategoryTree(分类选择表, *classes, tree_file);
  rt::TableFile* categories = module_.CurrentTable(module_.TableSet().categories);
  if (categories == nullptr) return;
  // Both trees are filled from the same records by the same routine, which is what makes item k
  // the same category in each. The codes are put into the twin only after both loads succeeded.
  categories_damaged_ = !LoadCategoryTree(分类设置框, *categories, tree_file) ||
                        !LoadCategoryTree(CategoryCodeTree, *categories, tree_file);
  if (categories_damaged_) return Stop(kDamagedCategoriesMessage);
  LoadCategoryCodes(CategoryCodeTree, *categories);
}

bool CategoryEditor::RefuseDamaged() {
  if (categories_damaged_) Stop(kDamagedCategoriesMessage);
  return categories_damaged_;
}

void CategoryEditor::OnCategoryEditorClick(std::int32_t key, std::int32_t kind) {
  // Command buttons report kind 2 and the caption button kind 1. A button is found by its key, and
  // its place in the vector gives the command: buttons[3] runs command 4, the save.
  if (kind == 2) {
    for (std::size_t n = 0; n < buttons.size(); ++n)
      if (buttons[n]->Key() == key) RunCategoryCommand(static_cast<int>(n) + 1);
    return;
  }
  if (kind == 1 && host.CaptionButtonCode(key) == ui::kCaptionSkin) {
    host.SetBackground({.skin = PickWindowSkin(module_.Context().program_folder, kCaption)});
  }
}

void CategoryEditor::Stop(std::string_view text) {
  rt::StandardMessageBox(text, rt::kBoxCritical, {}, form.Handle());
}

void CategoryEditor::Refiled(const CategoryWriteResult& result) {
  // Callers return right after a failed result, before changing either tree, so the trees do not
  // run ahead of the goods.
  if (!result.done) Stop(result.table_error);
}

void CategoryEditor::RunCategoryCommand(int n) {
  const int selected = 分类设置框.Selection();
  switch (n) {
    case 1:
      规范图片框.SetVisible(true);
      break;
    case 2:
      ClearAndRefill();
      break;
    case 4:
      SaveCategoryTree();
      break;
    case 5:
      // With categories present, the selected one decides the level of the new sibling; only an
      // empty tree can do without it.
      if (selected < 0 && 分类设置框.Count() > 0) return;
      selected_path_.clear();
      EditCategoryItem(1, {}, {});
      break;
    case 6:
      if (selected >= 0) EditCategoryItem(2, {}, {});
      break;
    case 7:
      if (selected >= 0) DeleteSelectedCategory();
      break;
    default:
      // 打印编号 has no action.
      break;
  }
}

void CategoryEditor::ClearAndRefill() {
  if (rt::StandardMessageBox(kClearQuestion, rt::kBoxOkCancel | rt::kBoxExclamation, "危险操作，请慎重",
                             form.Handle()) != rt::kAnswerOk) {
    return;
  }
  // The tables go first: on a failure the method returns with both trees and the flags untouched.
  const CategoryWriteResult result = ClearCategoriesAndGoods(module_);
  if (!result.done) {
    Stop(result.table_error);
    return;
  }
  分类设置框.Clear();
  CategoryCodeTree.Clear();
  selected_path_.clear();
  tree_changed_ = true;
  categories_damaged_ = false;  // the table is empty now: a tree of its own
  // The stored tree is emptied now, not at a 保存: the navigator drops what it showed on closing.
  module_.SetCategoryTreeSaved();
}

void CategoryEditor::SaveCategoryTree() {
  if (RefuseDamaged() || !tree_changed_) return;
  rt::TableFile* categories = module_.CurrentTable(module_.TableSet().categories);
  const std::string tree_file = rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile);
  std::string reason;
  if (categories == nullptr) reason = TableUnread(module_.TableSet().categories).Reason();
  if (categories == nullptr ||
      !SaveTreeTable(*categories, 分类设置框, tree_file, &CategoryCodeTree, &reason)) {
    Stop(FailureText(reason, "保存失败"));
    return;
  }
  // tree_changed_ stays true after a save, because the kDestroyed handler still needs it; reset
  // here, the navigator would not reload the saved tree.
  module_.SetCategoryTreeSaved();
  rt::StandardMessageBox("完成", rt::kBoxQuestion, {}, form.Handle());
}

std::string CategoryEditor::NextChildCode(int parent) const {
  // Codes are unique among the children of one parent only. The lowest free number from 1 is
  // taken: children 1, 2 and 4 give 3, no children give 1, and a deleted child's code is used
  // again.
  std::set<long long> used;
  for (int k = 0; k < CategoryCodeTree.Count(); ++k)
    if (CategoryCodeTree.Parent(k) == parent) used.insert(rt::TextToInt(CategoryCodeTree.Title(k)));
  long long code = 1;
  while (used.contains(code)) ++code;
  return std::to_string(code);
}

void CategoryEditor::AddNewItem(int parent, const std::string& name, const std::string& code) {
  // The twin first, so that the selection the visible tree reports finds its item there.
  CategoryCodeTree.AddItem(parent, code);
  const int item = 分类设置框.AddItem(parent, name, 0, 2);
  分类设置框.SetSelection(item);
  // Set directly as well, since the visible tree's handler does not pass on every selection. The
  // visible tree's index fits the twin only because both received the same insertion under the
  // same parent.
  CategoryCodeTree.SetSelection(item);
  tree_changed_ = true;
}

void CategoryEditor::EditCategoryItem(int mode, std::string_view default_name, std::string_view given_name) {
  // Every check comes before the first write, so a refused name changes nothing. Mode 3 relies on
  // the caller having set selected_path_ to the selected category's path; modes 1 and 2 do not.
  if (RefuseDamaged()) return;
  std::string name(given_name);
  // An imported name skips the input box but not the checks below.
  if (name.empty()) {
    const rt::InputBoxResult answer =
        rt::InputBox("要添加的名称是：" + std::string(default_name), "填写商品分类名称", default_name,
                     rt::InputKind::kText, form.Handle(), 分类设置框.FieldBinding());
    if (!answer.confirmed) return;
    name = answer.text;
  }
  // A title is a key name: blanks at its ends are no part of it. An untitled category's path is
  // empty, and an empty path holds every goods item (a delete of it would take them all).
  name = 分类设置框.FieldBinding().Typed(name);
  if (name.empty()) return Stop(kEmptyCategoryTitleMessage);
  // Paths join titles by "\": a title holding it would share its path with another category.
  if (!SeparatorIn(name, {kCategorySeparator}).empty())
    return Stop(SeparatorRefusal(name, kCategorySeparator));
  if (const std::optional<std::string> refused = TreeTitleTooLong("分类名称", name)) return Stop(*refused);
  // The separators of the places the title goes next ("$", "￥" of a document's 内容).
  if (const std::string fault = EntryTextFault(分类设置框.FieldBinding(), name); !fault.empty())
    return Stop(fault);
  if (const std::optional<std::string> longer = PathTooLong(分类设置框, mode, name)) return Stop(*longer);
  const int selected = 分类设置框.Selection();
  if (mode == 1) {
    if (!CategoryNameIsFree(name, 分类设置框, 1)) return Stop("名称重复！");
    const int parent = 分类设置框.Count() == 0 || selected < 0 ? -1 : 分类设置框.Parent(selected);
    AddNewItem(parent, name, 分类设置框.Count() == 0 ? "1" : NextChildCode(parent));
  } else if (mode == 2) {
    // With nothing selected the child is a top-level category, among the top-level ones.
    const bool taken =
        selected < 0 ? TitleTakenUnder(分类设置框, -1, name) : !CategoryNameIsFree(name, 分类设置框, 2);
    if (taken) return Stop("名称重复！");
    selected_path_ = CategoryPathOf(分类设置框, selected);
    // Child 上衣 of 服装 gives "服装\上衣". Goods already in "服装\裤子" are no exact match for "服装" and stay
    // there.
    new_path_ = selected_path_.empty() ? name : selected_path_ + "\\" + name;
    // The goods filed directly under the category move into its new child.
    const CategoryWriteResult result = RefileGoodsExact(module_, selected_path_, new_path_);
    if (!result.done) return Refiled(result);
    AddNewItem(selected, name, NextChildCode(selected));
    if (!分类设置框.IsExpanded(分类设置框.Selection())) 分类设置框.Expand(分类设置框.Selection());
  } else if (mode == 3 && selected >= 0) {
    if (!CategoryNameIsFree(name, 分类设置框, 1)) return Stop("名称重复！");
    const std::string old_title = 分类设置框.Title(selected);
    // The parent's path: the selected path less its last title and separator (GBK bytes).
    const std::size_t cut =
        selected_path_.size() > old_title.size() ? selected_path_.size() - old_title.size() - 1 : 0;
    const std::string parent_path = selected_path_.substr(0, cut);
    new_path_ = parent_path.empty() ? name : parent_path + "\\" + name;
    const CategoryWriteResult result = RefileGoodsByPrefix(module_, selected_path_, new_path_);
    if (!result.done) return Refiled(result);
    // The twin needs no change: a renamed category keeps its code and its place.
    分类设置框.SetTitle(selected, name);
    tree_changed_ = true;
  }
}

void CategoryEditor::RenameCategoryOnDoubleClick() {
  const int selected = 分类设置框.Selection();
  if (selected < 0) return;
  // Mode 3 cuts and searches by this path without working it out itself, so it must be set before
  // the call.
  selected_path_ = CategoryPathOf(分类设置框, selected);
  EditCategoryItem(3, 分类设置框.Title(selected), {});
}

void CategoryEditor::DeleteSelectedCategory() {
  if (RefuseDamaged()) return;
  // RunCategoryCommand calls this only with an item selected, so the index is not tested again.
  const int selected = 分类设置框.Selection();
  selected_path_ = CategoryPathOf(分类设置框, selected);
  if (CategoryHasGoods(module_, selected_path_)) {
    // A top-level category has no parent to take its goods, so they are deleted with it, and only
    // after a yes.
    if (分类设置框.Parent(selected) < 0) {
      if (rt::StandardMessageBox("分类中有商品，删除分类将删除分类中的商品，继续删除吗？",
                                 rt::kBoxYesNo | rt::kBoxExclamation, {}, form.Handle()) != rt::kAnswerYes) {
        return;
      }
      const CategoryWriteResult result = DeleteGoodsOfCategory(module_, selected_path_);
      if (!result.done) return Refiled(result);
    } else {
      // The goods move up to the parent, keeping their part of the path below the deleted category.
      new_path_ = CategoryPathOf(分类设置框, 分类设置框.Parent(selected));
      // Deleting "服装\上衣" turns that path into "服装" and "服装\上衣\短袖" into "服装\短袖".
      const CategoryWriteResult result = RefileGoodsByPrefix(module_, selected_path_, new_path_);
      if (!result.done) return Refiled(result);
    }
  }
  // One index, read before either deletion, serves both trees. With the twin first, a selection
  // reported during the visible deletion meets a twin already of the new shape.
  CategoryCodeTree.DeleteItem(selected);
  分类设置框.DeleteItem(selected);
  tree_changed_ = true;
}

void CategoryEditor::OnImportClassChosen() {
  // Cleared before the tests, so that a class with sub-classes, or no class at all, shows an empty
  // list instead of the previous one's entries.
  已选列表.Clear();
  const int item = 分类选择表.Selection();
  if (item < 0 || 分类选择表.HasChildren(item)) return;
  const std::string path = ClassPathOf(分类选择表);
  rt::TableFile* entries = module_.CurrentTable(module_.TableSet().matrix_values);
  if (entries == nullptr) return;
  for (bool more = entries->First(); more; more = entries->Next())
    if (entries->ReadText("一") == path) 已选列表.AddItem(entries->ReadText("二"));
  if (已选列表.Count() > 0) {
    已选列表.SetFocus();
    已选列表.SetListIndex(0);
  }
}

void CategoryEditor::SelectNextImportEntry() {
  const int index = 已选列表.ListIndex();
  // Stops at the last entry instead of wrapping round: of three entries, index 2 stays current.
  if (index >= 0 && index < 已选列表.Count() - 1) 已选列表.SetListIndex(index + 1);
}

void CategoryEditor::AddImportedSibling() {
  const int index = 已选列表.ListIndex();
  const std::string entry = index >= 0 ? 已选列表.ItemText(index) : std::string();
  // An empty name must not go on, since EditCategoryItem would take it as a request for the input
  // box.
  if (entry.empty()) return;
  if (分类设置框.Count() == 0 || 分类设置框.Selection() >= 0) {
    selected_path_.clear();
    EditCategoryItem(1, {}, entry);
  }
  // Moves on whether or not the entry was added, so a name refused as a duplicate does not hold up
  // the following ones.
  SelectNextImportEntry();
}

void CategoryEditor::AddImportedChild() {
  const int index = 已选列表.ListIndex();
  const std::string entry = index >= 0 ? 已选列表.ItemText(index) : std::string();
  if (entry.empty()) return;
  // A category just added becomes the selected one, so pressing the button again files the next
  // entry one level deeper, under the one before.
  EditCategoryItem(2, {}, entry);
  SelectNextImportEntry();
}

}  // namespace tarvin
