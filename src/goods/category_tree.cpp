/*
 * Checks category titles and paths against a tree box held in memory, and fills the goods windows'
 * hidden code tree and picker grid from tables. The title checks feed one label-edit handler:
 * length first, then key clashes, then the length of the paths the edit would produce. Items are
 * addressed by their index in list order, with -1 as the parent of the top level, and the scans
 * depend on that order. Failures come back as text, an empty value or false; the handler alone
 * shows a box.
 */
#include "goods/category_tree.h"

#include <vector>

#include "core/text_limits.h"
#include "goods/category_path.h"
#include "goods/goods_record.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// The fields a picker's staging table keeps of each goods item; the rest stay blank.
constexpr const char* kPickerFields[] = {"商品编号", "商品名称", "扩展方式", "图片", "表头", "内容"};

}  // namespace

std::optional<std::string> TreeTitleTooLong(std::string_view label, std::string_view title, int limit) {
  if (const std::optional<TextLimit> too_long = TooLong(label, title, limit))
    return TooLongMessage(*too_long);
  return std::nullopt;
}

std::string KeyTitleFault(const rt::TreeBox& tree, int item, std::string_view title) {
  if (title.empty()) return std::string(kEmptyCategoryTitleMessage);
  // The item itself is passed as the exception, so confirming an edit that leaves its title
  // unchanged is not a clash.
  if (TitleTakenUnder(tree, tree.Parent(item), title, item)) return "名称重复！";
  return {};
}

void RefuseLongTreeTitles(rt::TreeBox& tree, rt::HWND owner, int path_width, std::string_view separator,
                          bool key_titles) {
  // The handler outlives this call, so it owns a copy of the separator; the tree is held by
  // reference and must live as long as the handler can run.
  tree.On(rt::Event::kLabelEdited, [&tree, owner, path_width, separator = std::string(separator),
                                    key_titles](rt::ControlEvent& event) {
    const int limit = tree.MaxLength() > 0 ? tree.MaxLength() : kTreeTitleLength;
    std::optional<std::string> refused = TreeTitleTooLong("分类名称", event.text, limit);
    // Later checks run only while nothing is refused, so the user sees one message per edit, the
    // first that applies.
    if (!refused && key_titles)
      if (std::string fault = KeyTitleFault(tree, event.item, event.text); !fault.empty())
        refused = std::move(fault);
    if (!refused && path_width > 0) {
      if (const auto longer = LongTreePath(tree, event.item, event.text, separator, path_width))
        refused = LongTreePathMessage(*longer, path_width);
    }
    if (!refused) return;
    event.cancel = true;
    rt::StandardMessageBox(*refused, rt::kBoxExclamation, {}, owner);
  });
}

namespace {

// Walks depth first, parent before children, with `path` already holding the item's own title.
// Sizes are bytes, and a path of exactly `width` bytes fits.
std::optional<std::string> LongerBelow(const rt::TreeBox& tree, int item, const std::string& path,
                                       std::string_view separator, int width) {
  if (path.size() > static_cast<std::size_t>(width)) return path;
  for (const int child : tree.Children(item))
    if (auto longer =
            LongerBelow(tree, child, path + std::string(separator) + tree.Title(child), separator, width))
      return longer;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LongTreePath(const rt::TreeBox& tree, int item, std::string_view title,
                                        std::string_view separator, int width) {
  if (item < 0) return std::nullopt;
  const int parent = tree.Parent(item);
  // The new title is not in the tree yet, so only the parent's path is read from it. With parent
  // A, title BCD, child E, a one-byte separator and width 6, the item's path takes 5 bytes and
  // fits, but the child's takes 7 and is returned.
  const std::string path =
      (parent < 0 ? std::string() : tree.ItemPath(parent, separator) + std::string(separator)) +
      std::string(title);
  return LongerBelow(tree, item, path, separator, width);
}

std::string LongTreePathMessage(std::string_view path, int width) {
  return "分类“" + std::string(path) + "”的路径超过" + std::to_string(width) + "个字节，请缩短分类名称";
}

bool CategoryNameIsFree(std::string_view name, const rt::TreeBox& tree, int mode) {
  const int count = tree.Count();
  if (count == 0) return true;
  const int selected = tree.Selection();
  int parent = -1;
  int level = 0;
  if (mode == 1) {
    parent = selected < 0 ? -1 : tree.Parent(selected);
    level = tree.Level(selected);
  } else {
    // Without a selection or children there is nothing to clash with.
    if (selected < 0 || !tree.HasChildren(selected)) return true;
    parent = selected;
    level = tree.Level(selected) + 1;
  }
  // A subtree lies directly after its parent in the list, so the first shallower item ends the
  // scan. With levels 0, 1, 2, 1, 0 and item 0 selected in mode 2, items 1 and 3 are compared,
  // item 2 is skipped by its parent, and item 4 stops the loop.
  for (int k = parent + 1; k < count; ++k) {
    if (tree.Level(k) < level) return true;
    if (tree.Parent(k) == parent && tree.Title(k) == name) return false;
  }
  return true;
}

bool TitleTakenUnder(const rt::TreeBox& tree, int parent, std::string_view title, int except) {
  for (int k = 0; k < tree.Count(); ++k)
    if (k != except && tree.Parent(k) == parent && tree.Title(k) == title) return true;
  return false;
}

void LoadCategoryCodes(rt::TreeBox& code_tree, rt::TableFile& categories) {
  bool more = categories.First();
  for (int k = 0; k < code_tree.Count(); ++k) {
    // Pairing is by position alone, so both must be in the same order. Once the records run out,
    // the remaining items get empty titles, which add nothing to a code path.
    code_tree.SetTitle(k, more ? rt::IntToText(categories.ReadInt("编号")) : std::string());
    if (more) more = categories.Next();
  }
}

std::string CategoryCodePathOf(const rt::TreeBox& code_tree, int item) {
  return item < 0 ? std::string() : code_tree.ItemPath(item, "");
}

void InitGoodsPickerGrid(rt::GridHandle grid) {
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, kGoodsFixedFieldCount);
  rt::GridSetCellText(grid, 0, 2, "编号");
  rt::GridSetCellText(grid, 0, 3, "名称");
}

bool LoadCategoryGoods(rt::TreeBox& tree, rt::GridHandle grid, std::string_view goods_path,
                       std::string_view password, rt::TableFile& staging) {
  const std::string path = CategoryPathOf(tree, tree.Selection());
  // The grid is cut to its header before the first step that can fail, so no false return leaves
  // old rows beside changed staging records.
  rt::GridSetRowCount(grid, 1);
  if (!staging.RemoveAll()) return false;
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", path);
  const rt::Selection goods(std::move(filter), [](const rt::TableFile& record) {
    return !ExtensionFlags::Parse(record.ReadText("扩展方式")).IsKit();
  });
  if (!staging.AppendFrom(goods_path, password, goods)) return false;
  // The blank list comes from the staging table's own fields, so a field added there is blanked
  // too unless it is named in kPickerFields.
  std::vector<rt::FieldValue> blanks;
  for (const rt::FieldDesc& field : staging.Fields()) {
    bool kept = false;
    for (const char* name : kPickerFields) kept = kept || field.name == name;
    if (!kept) blanks.emplace_back(rt::FieldRef(field.name), rt::Value());
  }
  if (staging.RecordCount() > 0 && !blanks.empty() && !staging.WriteAll(blanks)) return false;
  const int columns = rt::GridColumnCount(grid);
  for (bool more = staging.First(); more; more = staging.Next()) {
    const int row = rt::GridAppendRow(grid);
    // Grid columns count from 0 and table fields from 1: column 2, headed 编号, shows field 3.
    for (int k = 0; k < columns; ++k) rt::GridSetCellText(grid, row, k, staging.ReadText(k + 1));
  }
  tree.SetFocus();
  return true;
}

}  // namespace tarvin
