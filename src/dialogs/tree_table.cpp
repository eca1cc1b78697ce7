/*
 * Carries trees between table records, tree-file bytes and the tree box, and follows item paths
 * through edits. Loading turns the records into bytes that go both to the disk and to the box.
 * Saving writes the file first and then the table, and puts the file back when the table fails.
 * The paths rest on item values: NumberItemPaths sets them to 1-based places, and PathChangesSince
 * uses them later to recognise items that were moved or renamed.
 */
#include "dialogs/tree_table.h"

#include <cstdint>
#include <vector>

#include "core/category_path.h"
#include "core/read_result.h"
#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"

namespace tarvin::dialogs {

namespace {

bool WriteTreeFile(std::string_view path, std::string_view bytes) {
  // The folder must exist before the file can be written. Its own result is not looked at, since a
  // folder that could not be made shows up as a failed write.
  rt::CreateFolder(rt::FolderPart(path));
  return rt::WriteFileBytes(path, bytes);
}

}  // namespace

bool LoadCategoryTree(rt::TreeBox& tree, rt::TableFile& table, std::string_view tree_file) {
  // An open table without records counts as success, a table that is not open as failure. Either
  // way neither the file nor the box is touched.
  if (table.RecordCount() <= 0) return table.IsOpen();
  std::vector<rt::TreeFileItem> items;
  for (bool more = table.First(); more; more = table.Next()) {
    // The values follow the item's field order. The position code is given as 0 instead of being
    // read from 标志; ItemsOf works it out anew when the tree is saved.
    items.push_back({table.ReadText("标题"), static_cast<std::int32_t>(table.ReadInt("图片索引")),
                     static_cast<std::int32_t>(table.ReadInt("选中图片")),
                     static_cast<std::int32_t>(table.ReadInt("项目数值")), 0,
                     static_cast<std::int32_t>(table.ReadInt("层次"))});
  }
  // The tree takes the bytes the file is written with: a folder that cannot take the file (a full
  // disk) still shows the categories read; the false result still tells the callers that check it.
  const std::string bytes = rt::EncodeTreeFile(items);
  const bool written = WriteTreeFile(tree_file, bytes);
  if (!tree.SetItemList(bytes)) return false;
  for (int k = 0; k < tree.Count(); ++k) {
    // The place replaces the stored 项目数值 in the box only, so the first item gets 1; the file just
    // written keeps the table's value.
    tree.SetValue(k, k + 1);
    tree.Collapse(k);
  }
  return written;
}

bool LoadExpandedTree(rt::TreeBox& tree, rt::TableFile& table, std::string_view tree_file) {
  // A false result also covers a box that was filled although its file could not be written; its
  // items then stay collapsed.
  if (!LoadCategoryTree(tree, table, tree_file)) return false;
  for (int k = 0; k < tree.Count(); ++k) tree.Expand(k);
  return true;
}

namespace {

// The tree's items in list order as the table and the tree file keep them.
std::vector<rt::TreeFileItem> ItemsOf(const rt::TreeBox& tree) {
  // Taken up front because each position code depends on the total as well as on the item's place.
  const int count = tree.Count();
  std::vector<rt::TreeFileItem> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k)
    items.push_back({tree.Title(k), tree.Picture(k), tree.SelectedPicture(k), tree.Value(k),
                     rt::TreeFilePositionCode(static_cast<std::size_t>(k), static_cast<std::size_t>(count)),
                     tree.Level(k)});
  return items;
}

// Empties the table, then appends until the first failed write. A failure leaves the table partly
// filled, so callers need a write group they can roll back.
bool AppendItems(rt::TableFile& table, const std::vector<rt::TreeFileItem>& items,
                 const rt::TreeBox* code_tree) {
  bool written = table.RemoveAll();
  for (std::size_t k = 0; written && k < items.size(); ++k) {
    const rt::TreeFileItem& item = items[k];
    std::vector<rt::FieldValue> values = {
        {"标题", item.title},     {"图片索引", item.picture},   {"选中图片", item.selected_picture},
        {"项目数值", item.value}, {"标志", item.position_code}, {"层次", item.level}};
    // The code tree must run parallel to the items: record k takes 编号 from the title at place k,
    // so a title "12" is stored as 12.
    if (code_tree != nullptr)
      values.emplace_back("编号", rt::TextToInt(code_tree->Title(static_cast<int>(k))));
    written = table.AppendBlank() && table.Write(values);
  }
  return written;
}

bool Refuse(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

bool WriteTreeRecords(rt::TableFile& table, const rt::TreeBox& tree, const rt::TreeBox* code_tree,
                      std::string* tree_file) {
  // `tree_file` is set only after every record is written, and from these same items, so both
  // describe one tree.
  const std::vector<rt::TreeFileItem> items = ItemsOf(tree);
  if (!AppendItems(table, items, code_tree)) return false;
  if (tree_file != nullptr) *tree_file = rt::EncodeTreeFile(items);
  return true;
}

bool SaveTreeFileAround(const rt::TreeBox& tree, std::string_view tree_file,
                        const std::function<bool(std::string& reason)>& write, std::string* error) {
  // The file first, whole; then the table. A table that does not take the items gets the file back
  // as it was, so the two never tell different trees.
  std::string before;
  // Tells a file that was missing from one that was empty: on failure the first is removed and the
  // second written back.
  const bool existed = rt::ReadFileBytes(tree_file, before);
  if (!WriteTreeFile(tree_file, rt::EncodeTreeFile(ItemsOf(tree))))
    return Refuse(error, FileUnwritten(tree_file, rt::FileLastError()));
  std::string reason;
  // Only the file is put back here; `write` must undo its own table changes before it returns
  // false.
  if (write(reason)) return true;
  if (existed)
    rt::WriteFileBytes(tree_file, before);
  else
    rt::RemoveFile(tree_file);
  return Refuse(error, reason.empty() ? "表文件无法写入" : reason);
}

bool SaveTreeTable(rt::TableFile& table, const rt::TreeBox& tree, std::string_view tree_file,
                   const rt::TreeBox* code_tree, std::string* error) {
  return SaveTreeFileAround(
      tree, tree_file,
      [&](std::string& reason) {
        // The chain stops at the first step that fails, and any failure, even of Begin, ends in
        // the rollback. The items are read from the tree a second time here, so the tree must not
        // change between the file and the table.
        if (table.Begin() && AppendItems(table, ItemsOf(tree), code_tree) && table.Commit()) return true;
        reason = TableUnwritten(table.Path());
        table.Rollback();
        return false;
      },
      error);
}

std::vector<std::string> NumberItemPaths(rt::TreeBox& tree, std::string_view separator) {
  std::vector<std::string> paths;
  for (int k = 0; k < tree.Count(); ++k) {
    tree.SetValue(k, k + 1);
    paths.push_back(tree.ItemPath(k, separator));
  }
  return paths;
}

std::vector<TreePathChange> PathChangesSince(const rt::TreeBox& tree,
                                             const std::vector<std::string>& numbered,
                                             std::string_view separator) {
  std::vector<TreePathChange> changes;
  // Every numbered path gets its entry first, with `to` empty, so an item deleted since is still
  // reported. With "A" and "B" numbered, deleting A and renaming B to C gives A to nothing and B
  // to C.
  for (const std::string& path : numbered) changes.push_back({path, {}});
  for (int k = 0; k < tree.Count(); ++k) {
    const int value = tree.Value(k);
    // Skips items added later, whose value is 0, and keeps the index below within the list.
    if (value < 1 || value > static_cast<int>(changes.size())) continue;
    TreePathChange& change = changes[static_cast<std::size_t>(value - 1)];
    // When two items carry the same value, the first in list order decides.
    if (change.to.empty()) change.to = tree.ItemPath(k, separator);
  }
  return changes;
}

std::string CategoryPathOf(const rt::TreeBox& tree, int item) {
  return item < 0 ? std::string() : tree.ItemPath(item, kCategorySeparator);
}

std::string ClassPathOf(const rt::TreeBox& tree) {
  const int item = tree.Selection();
  return item < 0 ? std::string() : tree.ItemPath(item, kClassSeparator);
}

}  // namespace tarvin::dialogs
