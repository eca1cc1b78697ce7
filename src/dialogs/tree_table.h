#pragma once
// Trees stored flat in a table, one record per item in list order (标题, 图片索引, 选中图片,
// 项目数值, 标志, 层次 and, for a code tree, 编号), shown in the run time's tree box through its
// tree-file bytes; and the paths of a tree's items. Each routine makes no message; the callers
// decide what a failure means to the user.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/tree_box.h"
#include "runtime/table/table.h"

namespace tarvin::dialogs {

// Fills the tree box from the table through the tree file (written anew, then read back whole):
// each item gets its 1-based place as its value and comes in collapsed. A table without records
// leaves the box as it was. False when the file cannot be written or read back, or the table not
// read; the box then keeps its items.
bool LoadCategoryTree(rt::TreeBox& tree, rt::TableFile& table, std::string_view tree_file);
// LoadCategoryTree with every item expanded afterwards: the personnel, payroll, system,
// statistics and commission windows open their trees in full.
bool LoadExpandedTree(rt::TreeBox& tree, rt::TableFile& table, std::string_view tree_file);

// Rewrites the tree file and the table from the tree box, in list order: title, pictures, value,
// position code, level and, with a code tree (the category editor's hidden twin), 编号 from the
// twin's title at the same place. Both or neither: the file is written first as a whole file, then
// the table is emptied and refilled in one write group; when the table fails the file is put back
// as it was. False with the reason in `error` ("无法写入 <the file or the table>（<why>）"),
// everything as before.
bool SaveTreeTable(rt::TableFile& table, const rt::TreeBox& tree, std::string_view tree_file,
                   const rt::TreeBox* code_tree = nullptr, std::string* error = nullptr);
// The same for a table written in a change of the caller's: the file first, whole, then `write`
// (which writes the records with WriteTreeRecords, and whatever goes with them, and commits, or
// gives its reason); when it fails the file is put back as it was.
bool SaveTreeFileAround(const rt::TreeBox& tree, std::string_view tree_file,
                        const std::function<bool(std::string& reason)>& write, std::string* error = nullptr);
// The table part of SaveTreeTable for a table the caller already writes in a group or a change:
// empties it and appends the items. False at the first failed write (the caller rolls back);
// `tree_file`, when given, receives the items' tree-file bytes.
bool WriteTreeRecords(rt::TableFile& table, const rt::TreeBox& tree, const rt::TreeBox* code_tree = nullptr,
                      std::string* tree_file = nullptr);

// An item's path when its tree was loaded (`from`) and now (`to`, empty for an item deleted since).
struct TreePathChange {
  std::string from;
  std::string to;
  friend bool operator==(const TreePathChange&, const TreePathChange&) = default;
};
// Numbers the items by their places (values 1, 2, …, as LoadCategoryTree leaves them) and gives
// their paths in that order: what PathChangesSince compares with. Items added later have value 0.
std::vector<std::string> NumberItemPaths(rt::TreeBox& tree, std::string_view separator);
// For each path numbered (value n is `numbered[n - 1]`): the path now of the item with that value,
// found in the list, or empty when the item is gone.
std::vector<TreePathChange> PathChangesSince(const rt::TreeBox& tree,
                                             const std::vector<std::string>& numbered,
                                             std::string_view separator);

// The category path of an item (titles joined by "\"); empty for no item.
std::string CategoryPathOf(const rt::TreeBox& tree, int item);
// The class path of the selected item (titles joined by "/"); empty when none is selected.
std::string ClassPathOf(const rt::TreeBox& tree);

}  // namespace tarvin::dialogs
