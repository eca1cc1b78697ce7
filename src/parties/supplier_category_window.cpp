/*
 * Lets the user edit the supplier category tree in a modal window and stores it on request.
 * Adding, renaming and deleting change only the tree control, while the map of stored paths taken
 * after loading stays as it was. Deleting uses that map to look up suppliers under the path they
 * still carry, and saving uses it to work out which suppliers must move. After a successful save
 * the map is taken anew and the supplier window is told of the moves.
 */
#include "parties/supplier_category_window.h"

#include <optional>
#include <tuple>
#include <utility>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/category_path.h"
#include "goods/category_tree.h"
#include "parties/party_tables.h"
#include "parties/party_windows.h"
#include "parties/supplier_categories.h"
#include "parties/supplier_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// Five buttons from x = 6, each 54 wide with a gap of 1, start at 6, 61, 116, 171 and 226; the
// last ends at 280, inside the width of 286.
constexpr int kButtonWidth = 54;
constexpr int kButtonHeight = 22;

}  // namespace

SupplierCategoryWindow::SupplierCategoryWindow(SupplierWindow& suppliers) : suppliers_(suppliers) {}

SupplierCategoryWindow::~SupplierCategoryWindow() { form.Destroy(); }

// The created handler is registered before form.Create so that the controls exist when the code
// after it sets limits and loads the tree.
bool SupplierCategoryWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    供应分类树型框.Create(window, "供应分类树型框", 9, 10, 268, 232);
    int x = 6;
    for (auto [button, name, caption] :
         {std::tuple{&按钮5, "按钮5", "加同级"}, std::tuple{&按钮6, "按钮6", "加下级"},
          std::tuple{&按钮7, "按钮7", "修改"}, std::tuple{&按钮8, "按钮8", "删除"},
          std::tuple{&按钮1, "按钮1", "保存"}}) {
      button->Create(window, name, x, 256, kButtonWidth, kButtonHeight, caption);
      x += kButtonWidth + 1;
    }
    rt::FormMenu& menu = form.Menu();
    menu.Add("", "分类修改", "分类修改");
    menu.Add("分类修改", "添加分类同级", "添加分类同级");
    menu.Add("分类修改", "添加分类下级", "添加分类下级");
    menu.Add("分类修改", "修改分类", "修改分类");
    menu.Add("分类修改", "删除分类", "删除分类");
    // The menu stays hidden as a heading; a right click on the tree pops it up.
    menu.SetVisible("分类修改", false);
    menu.On("添加分类同级", [this] { AddSibling(); });
    menu.On("添加分类下级", [this] { AddChild(); });
    menu.On("修改分类", [this] { Rename(); });
    menu.On("删除分类", [this] { Delete(); });
  });
  按钮5.On(rt::Event::kClick, [this] { AddSibling(); });
  按钮6.On(rt::Event::kClick, [this] { AddChild(); });
  按钮7.On(rt::Event::kClick, [this] { Rename(); });
  按钮8.On(rt::Event::kClick, [this] { Delete(); });
  按钮1.On(rt::Event::kClick, [this] { Save(); });
  供应分类树型框.On(rt::Event::kDoubleClick, [this] { Rename(); });
  供应分类树型框.On(rt::Event::kRightClick, [this](rt::ControlEvent& event) {
    form.Menu().PopUpAt("分类修改", 供应分类树型框.Handle(), event.x, event.y);
  });
  if (!form.Create("供应商分类", "供应商分类",
                   FixedDialogOptions(kWidth, kHeight, suppliers_.form.Handle()))) {
    return false;
  }
  // A title is stored by itself in the category table and as part of a path in the supplier's 分类,
  // so both fields set the limit.
  LimitToFields(供应分类树型框,
                {{"gyk\\gyfl", SupplierCategoryFields(), "标题"}, {"gyk\\gysz", SupplierFields(), "分类"}});
  // A title finds its suppliers by path: none left empty, none a sibling's.
  RefuseLongTreeTitles(供应分类树型框, form.Handle(), 0, "\\", true);
  CustomerModule& module = suppliers_.Module();
  rt::TableFile categories;
  if (module.OpenTable(module.SupplierCategoryTable(), categories)) {
    LoadCategoryTree(供应分类树型框, categories,
                     rt::JoinPath(module.Context().program_folder, kCategoryTreeFile));
  }
  // Taken right after loading, before any edit, as a later snapshot would lose the stored paths.
  loaded_ = LoadedPathsOf(供应分类树型框);
  return true;
}

void SupplierCategoryWindow::Added(int item) {
  if (item < 0) {
    rt::StandardMessageBox("新建同级分组失败，请退出程序后重试一次...", rt::kBoxOk | rt::kBoxCritical, "错误",
                           form.Handle());
    return;
  }
  供应分类树型框.EnsureVisible(item);
  供应分类树型框.SetSelection(item);
  供应分类树型框.BeginLabelEdit(item);
}

void SupplierCategoryWindow::AddSibling() {
  const int selected = 供应分类树型框.Selection();
  // With nothing selected the item goes to the top level (parent -1) and is not opened for
  // editing.
  if (selected < 0) {
    供应分类树型框.AddItem(-1, "新项目");
    return;
  }
  Added(供应分类树型框.AddItem(供应分类树型框.Parent(selected), "新项目"));
}

void SupplierCategoryWindow::AddChild() {
  const int selected = 供应分类树型框.Selection();
  if (selected < 0) return;
  Added(供应分类树型框.AddItem(selected, "新子项目"));
}

void SupplierCategoryWindow::Rename() {
  const int selected = 供应分类树型框.Selection();
  if (selected < 0) return;
  const std::string title = 供应分类树型框.Title(selected);
  const rt::InputBoxResult answer =
      rt::InputBox("被修改的名称是：" + title, "修改尺码型号分类名称", title, rt::InputKind::kText,
                   form.Handle(), 供应分类树型框.FieldBinding());
  if (!answer.confirmed) return;
  // Length is checked first, then blank and duplicate titles; a refused title leaves the item as
  // it was.
  std::optional<std::string> refused = TreeTitleTooLong("分类名称", answer.text);
  if (!refused)
    if (std::string fault = CategoryTitleFault(供应分类树型框, selected, answer.text); !fault.empty())
      refused = std::move(fault);
  if (refused) {
    rt::StandardMessageBox(*refused, rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
    return;
  }
  供应分类树型框.SetTitle(selected, answer.text);
}

void SupplierCategoryWindow::Delete() {
  const int selected = 供应分类树型框.Selection();
  if (selected < 0) return;
  // The suppliers name the category by the path it is stored under, whatever it reads now.
  const auto stored = loaded_.find(供应分类树型框.Value(selected));
  // If a category stored as A now reads B but is not saved, its suppliers still carry A, so A is
  // looked up. An item added since has no entry and uses its present path.
  const std::string path =
      stored != loaded_.end() ? stored->second : CategoryPathOf(供应分类树型框, selected);
  if (CategoryInUse(suppliers_.Module(), path)) {
    rt::StandardMessageBox("分类中有数据，请先删除型号数据", rt::kBoxOk | rt::kBoxCritical, {},
                           form.Handle());
    return;
  }
  供应分类树型框.DeleteItem(selected);
}

void SupplierCategoryWindow::Save() {
  int item = -1;
  if (const std::string fault = CategoryTreeFault(供应分类树型框, &item); !fault.empty()) {
    供应分类树型框.SetSelection(item);
    rt::StandardMessageBox(fault, rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
    return;
  }
  // Worked out before the save, because the values and loaded_ it depends on are replaced
  // afterwards, and the supplier window needs the moves too.
  const std::vector<CategoryMove> moves = CategoryMoves(供应分类树型框, loaded_);
  if (!SaveSupplierCategories(suppliers_.Module(), 供应分类树型框, loaded_)) {
    const CustomerModule& module = suppliers_.Module();
    rt::StandardMessageBox(
        FailureText(module.TablesFailure({module.SupplierCategoryTable(), module.SupplierTable()}),
                    "保存失败"),
        rt::kBoxOk | rt::kBoxCritical, {}, form.Handle());
    return;
  }
  // What is stored now is what the next save moves from.
  for (int k = 0; k < 供应分类树型框.Count(); ++k) 供应分类树型框.SetValue(k, k + 1);
  // The values were renumbered first, so added items get an entry as well: values 1, 3, 0 have
  // become 1, 2, 3.
  loaded_ = LoadedPathsOf(供应分类树型框);
  // The supplier window keeps its current category as a path, which a rename would leave pointing
  // at the old name.
  suppliers_.FollowCategoryMoves(moves);
  suppliers_.ReloadCategoryTrees();
}

}  // namespace tarvin
