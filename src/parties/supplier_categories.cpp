/*
 * Stores an edited supplier category tree and rewrites the category paths in the supplier records
 * to match. Paths noted at load are keyed by item value; comparing them with the tree gives a list
 * of moves, and each supplier's path goes through that list once. A save checks the titles, fills
 * both tables in one uncommitted change, replaces the tree file and only then commits, so an
 * earlier failure rolls the tables back.
 */
#include "parties/supplier_categories.h"

#include <vector>

#include "core/category_path.h"
#include "core/key_holders.h"
#include "goods/category_tree.h"
#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kCategoryField = "分类";

// Gives every supplier the category the moves put its own at; false when a write fails.
bool RefileSuppliers(rt::TableFile& suppliers, const std::vector<CategoryMove>& moves, int& refiled) {
  for (bool more = suppliers.First(); more; more = suppliers.Next()) {
    const std::string category = suppliers.ReadText(kCategoryField);
    const std::string moved = MovedCategory(category, moves);
    // Suppliers whose path stays the same are neither written nor counted.
    if (moved == category) continue;
    if (!suppliers.Write(kCategoryField, rt::Value(moved))) return false;
    ++refiled;
  }
  return true;
}

}  // namespace

LoadedCategoryPaths LoadedPathsOf(const rt::TreeBox& tree) {
  LoadedCategoryPaths paths;
  for (int k = 0; k < tree.Count(); ++k)
    if (tree.Value(k) > 0) paths.emplace(tree.Value(k), tree.ItemPath(k));
  return paths;
}

// Items that kept their path are listed too, with `from` equal to `to`. Items whose value has no
// entry in `loaded` are skipped, as they have no earlier path to move from.
std::vector<CategoryMove> CategoryMoves(const rt::TreeBox& tree, const LoadedCategoryPaths& loaded) {
  std::vector<CategoryMove> moves;
  for (int k = 0; k < tree.Count(); ++k) {
    const auto found = loaded.find(tree.Value(k));
    // An empty path would hold every supplier.
    if (found != loaded.end() && !found->second.empty()) moves.push_back({found->second, tree.ItemPath(k)});
  }
  return moves;
}

std::string MovedCategory(std::string_view category, const std::vector<CategoryMove>& moves) {
  const CategoryMove* deepest = nullptr;
  for (const CategoryMove& move : moves) {
    if (category.empty() || !IsInCategory(category, move.from)) continue;
    // The matching paths all hold the same category, so the longest is the deepest. Writing / for
    // the separator, A/B/x with the moves A to C and A/B to C/D becomes C/D/x, not C/B/x.
    if (deepest == nullptr || move.from.size() > deepest->from.size()) deepest = &move;
  }
  if (deepest == nullptr) return std::string(category);
  return deepest->to + std::string(category.substr(deepest->from.size()));
}

std::string CategoryTitleFault(const rt::TreeBox& tree, int item, std::string_view title) {
  if (rt::IsBlank(title)) return std::string(kEmptyCategoryTitleMessage);
  // Only items under the same parent are compared, and `item` itself is left out, so a title may
  // be kept or used again elsewhere.
  for (int k = 0; k < tree.Count(); ++k)
    if (k != item && tree.Parent(k) == tree.Parent(item) && SameKeyName(tree.Title(k), title))
      return "名称重复！";
  return {};
}

std::string CategoryTreeFault(const rt::TreeBox& tree, int* item) {
  for (int k = 0; k < tree.Count(); ++k) {
    std::string fault = CategoryTitleFault(tree, k, tree.Title(k));
    if (fault.empty()) continue;
    if (item != nullptr) *item = k;
    return fault;
  }
  return {};
}

bool SaveSupplierCategories(const CustomerModule& module, const rt::TreeBox& tree,
                            const LoadedCategoryPaths& loaded, int* refiled) {
  if (!CategoryTreeFault(tree).empty()) return false;
  const int count = tree.Count();
  std::vector<rt::TreeFileItem> items;
  for (int k = 0; k < count; ++k) {
    items.push_back({tree.Title(k), tree.Picture(k), tree.SelectedPicture(k), tree.Value(k),
                     rt::TreeFilePositionCode(static_cast<std::size_t>(k), static_cast<std::size_t>(count)),
                     tree.Level(k)});
  }
  const std::string categories_path = module.SupplierCategoryTable();
  const std::string suppliers_path = module.SupplierTable();
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{categories_path, password.View()}, {suppliers_path, password.View()}})) return false;
  rt::TableFile& table = change.Table(categories_path);
  // The table is emptied and refilled in tree order; the first failed write ends the loop and
  // leaves `written` false for the rollback below.
  bool written = table.RemoveAll();
  for (const rt::TreeFileItem& item : items) {
    if (!written) break;
    written = table.Append(
        {item.title, item.picture, item.selected_picture, item.value, item.position_code, item.level});
  }
  int moved = 0;
  written = written && RefileSuppliers(change.Table(suppliers_path), CategoryMoves(tree, loaded), moved);
  const std::string file = rt::JoinPath(module.SupplierFolder(), "ysfl.dat");
  std::string old_bytes;
  // Read before the file is replaced: the file is no part of the table change, so a rollback
  // cannot restore it.
  const bool had_file = rt::ReadFileBytes(file, old_bytes);
  if (!written || !rt::WriteFileBytes(file, rt::EncodeTreeFile(items))) {
    change.Rollback();
    return false;
  }
  if (change.Commit()) {
    if (refiled != nullptr) *refiled = moved;
    // Sent after the commit, so listeners that read the table find the new paths.
    if (moved > 0) module.PartyChanged(PartyKind::kSuppliers).Notify(RecordChange::kMany);
    return true;
  }
  if (had_file) {
    rt::WriteFileBytes(file, old_bytes);
  } else {
    rt::RemoveFile(file);
  }
  return false;
}

bool CategoryInUse(const CustomerModule& module, std::string_view path) {
  rt::TableFile suppliers;
  if (!module.OpenTable(module.SupplierTable(), suppliers)) return true;
  // An item titled blank at the top holds only the suppliers filed under that blank path.
  if (path.empty()) return suppliers.Count(rt::TableFilter().Equals(kCategoryField, std::string())) != 0;
  rt::TableFilter filter;
  AddCategoryTerm(filter, kCategoryField, path);
  // First and Next move the cursor before each Find, so the search goes on past the last hit.
  // IsInCategory has the final say on every record the filter finds.
  for (bool found = suppliers.First() && suppliers.Find(filter); found;
       found = suppliers.Next() && suppliers.Find(filter)) {
    if (IsInCategory(suppliers.ReadText(kCategoryField), path)) return true;
  }
  return false;
}

}  // namespace tarvin
