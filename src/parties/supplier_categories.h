#pragma once
// The supplier category tree's storage: gyfl.edb (one record per item, display order) and the
// tree file ysfl.dat in the supplier folder, which the system writes but never reads back. A
// supplier names its category by path (gysz.edb 分类), so a category renamed in the tree takes its
// suppliers along when the tree is saved.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "parties/parties_entry.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

// The path each item had when the tree was loaded, by the item's value (a load gives the items 1
// to n; an item added since has 0 and no entry).
using LoadedCategoryPaths = std::map<int, std::string>;
LoadedCategoryPaths LoadedPathsOf(const rt::TreeBox& tree);

// A loaded category and where it stands in the tree now.
struct CategoryMove {
  std::string from, to;
};
std::vector<CategoryMove> CategoryMoves(const rt::TreeBox& tree, const LoadedCategoryPaths& loaded);
// The 分类 a supplier filed under `category` takes: the deepest loaded category holding it gives its
// new path, the part below kept; unchanged when none holds it.
std::string MovedCategory(std::string_view category, const std::vector<CategoryMove>& moves);

// Why `title` may not stand at `item`: blank ("分类名称不能为空"), or a sibling's title, blanks at
// the ends not counting ("名称重复！"). A supplier names its category by path, so either would make
// one path of two categories, or file a renamed category's suppliers under none. Empty when it may.
std::string CategoryTitleFault(const rt::TreeBox& tree, int item, std::string_view title);
// The first item of the tree whose title may not stand (`item` set to it), or empty.
std::string CategoryTreeFault(const rt::TreeBox& tree, int* item = nullptr);

// Writes the tree into gyfl.edb and ysfl.dat together and refiles the suppliers of every category
// that `loaded` says stood elsewhere: the tables are written in one change, the file is replaced
// whole (temporary file, then rename) before the change commits, and the old file is put back when
// the commit fails. False, all as they were, on any failure, and for a tree with a title that may
// not stand (CategoryTreeFault). `refiled` counts the suppliers moved.
bool SaveSupplierCategories(const CustomerModule& module, const rt::TreeBox& tree,
                            const LoadedCategoryPaths& loaded = {}, int* refiled = nullptr);

// Whether a supplier is filed under the path or below it (a supplier of a sub-category counts: the
// category's removal would leave it under no item). Counts as in use when gysz.edb cannot be read,
// so nothing is removed blindly.
bool CategoryInUse(const CustomerModule& module, std::string_view path);

}  // namespace tarvin
