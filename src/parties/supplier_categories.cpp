#include "parties/supplier_categories.h"

#include <vector>

#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

bool SaveSupplierCategories(const CustomerModule& module, const rt::TreeBox& tree) {
  const int count = tree.Count();
  std::vector<rt::TreeFileItem> items;
  for (int k = 0; k < count; ++k) {
    items.push_back({tree.Title(k), tree.Picture(k), tree.SelectedPicture(k), tree.Value(k),
                     rt::TreeFilePositionCode(static_cast<std::size_t>(k), static_cast<std::size_t>(count)),
                     tree.Level(k)});
  }
  rt::TableFile table;
  if (!module.OpenTable(module.SupplierCategoryTable(), table) || !table.Begin()) return false;
  bool written = table.RemoveAll();
  for (const rt::TreeFileItem& item : items) {
    if (!written) break;
    written = table.Append(
        {item.title, item.picture, item.selected_picture, item.value, item.position_code, item.level});
  }
  const std::string file = rt::JoinPath(module.SupplierFolder(), "ysfl.dat");
  std::string old_bytes;
  const bool had_file = rt::ReadFileBytes(file, old_bytes);
  if (!written || !rt::WriteFileBytes(file, rt::EncodeTreeFile(items))) {
    table.Rollback();
    return false;
  }
  if (table.Commit()) return true;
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
  return suppliers.Count(rt::TableFilter().Equals("分类", std::string(path))) != 0;
}

}  // namespace tarvin
