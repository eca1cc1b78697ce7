#include "dialogs/tree_table.h"

#include <cstdint>
#include <vector>

#include "core/category_path.h"
#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"

namespace tarvin::dialogs {

namespace {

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

bool WriteTreeRecords(rt::TableFile& table, const rt::TreeBox& tree, const rt::TreeBox* code_tree,
                      std::string* tree_file) {
  const int count = tree.Count();
  std::vector<rt::TreeFileItem> items;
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
  if (written && tree_file != nullptr) *tree_file = rt::EncodeTreeFile(items);
  return written;
}

bool SaveTreeTable(rt::TableFile& table, const rt::TreeBox& tree, std::string_view tree_file,
                   const rt::TreeBox* code_tree) {
  std::string bytes;
  if (!table.Begin()) return false;
  if (!WriteTreeRecords(table, tree, code_tree, &bytes)) {
    table.Rollback();
    return false;
  }
  if (!table.Commit()) return false;
  rt::CreateFolder(rt::FolderPart(tree_file));
  return rt::WriteFileBytes(tree_file, bytes);
}

std::string CategoryPathOf(const rt::TreeBox& tree, int item) {
  return item < 0 ? std::string() : tree.ItemPath(item, kCategorySeparator);
}

std::string ClassPathOf(const rt::TreeBox& tree) {
  const int item = tree.Selection();
  return item < 0 ? std::string() : tree.ItemPath(item, kClassSeparator);
}

}  // namespace tarvin::dialogs
