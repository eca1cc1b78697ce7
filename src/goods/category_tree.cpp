#include "goods/category_tree.h"

#include <vector>

#include "goods/category_path.h"
#include "goods/goods_record.h"
#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// The fields a picker's staging table keeps of each goods item; the rest stay blank.
constexpr const char* kPickerFields[] = {"商品编号", "商品名称", "扩展方式", "图片", "表头", "内容"};

bool WriteTreeFile(std::string_view path, const std::vector<rt::TreeFileItem>& items) {
  rt::CreateFolder(rt::FolderPart(path));
  return rt::WriteFileBytes(path, rt::EncodeTreeFile(items));
}

}  // namespace

bool LoadCategoryTree(rt::TreeBox& tree, rt::TableFile& table, std::string_view tree_file) {
  if (table.RecordCount() <= 0) return table.IsOpen();
  std::vector<rt::TreeFileItem> items;
  for (bool more = table.First(); more; more = table.Next()) {
    items.push_back({table.ReadText("标题"), static_cast<std::int32_t>(table.ReadInt("图片索引")),
                     static_cast<std::int32_t>(table.ReadInt("选中图片")),
                     static_cast<std::int32_t>(table.ReadInt("项目数值")), 0,
                     static_cast<std::int32_t>(table.ReadInt("层次"))});
  }
  std::string bytes;
  if (!WriteTreeFile(tree_file, items) || !rt::ReadFileBytes(tree_file, bytes) || !tree.SetItemList(bytes))
    return false;
  for (int k = 0; k < tree.Count(); ++k) {
    tree.SetValue(k, k + 1);
    tree.Collapse(k);
  }
  return true;
}

bool SaveTreeTable(rt::TableFile& table, const rt::TreeBox& tree, std::string_view tree_file,
                   const rt::TreeBox* code_tree) {
  const int count = tree.Count();
  std::vector<rt::TreeFileItem> items;
  if (!table.Begin()) return false;
  bool written = table.RemoveAll();
  for (int k = 0; written && k < count; ++k) {
    rt::TreeFileItem item{
        tree.Title(k),
        tree.Picture(k),
        tree.SelectedPicture(k),
        tree.Value(k),
        rt::TreeFilePositionCode(static_cast<std::size_t>(k), static_cast<std::size_t>(count)),
        tree.Level(k)};
    std::vector<rt::FieldValue> values = {
        {"标题", item.title},     {"图片索引", item.picture},   {"选中图片", item.selected_picture},
        {"项目数值", item.value}, {"标志", item.position_code}, {"层次", item.level}};
    if (code_tree != nullptr) values.emplace_back("编号", rt::TextToInt(code_tree->Title(k)));
    written = table.AppendBlank() && table.Write(values);
    items.push_back(std::move(item));
  }
  if (!written) {
    table.Rollback();
    return false;
  }
  return table.Commit() && WriteTreeFile(tree_file, items);
}

std::string CategoryPathOf(const rt::TreeBox& tree, int item) {
  return item < 0 ? std::string() : tree.ItemPath(item, kCategorySeparator);
}

std::string ClassPathOf(const rt::TreeBox& tree) {
  const int item = tree.Selection();
  return item < 0 ? std::string() : tree.ItemPath(item, kClassSeparator);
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
    if (selected < 0 || !tree.HasChildren(selected)) return true;
    parent = selected;
    level = tree.Level(selected) + 1;
  }
  for (int k = parent + 1; k < count; ++k) {
    if (tree.Level(k) < level) return true;
    if (tree.Parent(k) == parent && tree.Title(k) == name) return false;
  }
  return true;
}

void LoadCategoryCodes(rt::TreeBox& code_tree, rt::TableFile& categories) {
  bool more = categories.First();
  for (int k = 0; k < code_tree.Count(); ++k) {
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
  rt::GridSetRowCount(grid, 1);
  if (!staging.RemoveAll()) return false;
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", path);
  const rt::Selection goods(std::move(filter), [](const rt::TableFile& record) {
    return !ExtensionFlags::Parse(record.ReadText("扩展方式")).IsKit();
  });
  if (!staging.AppendFrom(goods_path, password, goods)) return false;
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
    for (int k = 0; k < columns; ++k) rt::GridSetCellText(grid, row, k, staging.ReadText(k + 1));
  }
  tree.SetFocus();
  return true;
}

}  // namespace tarvin
