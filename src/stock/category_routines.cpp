/*
 * Supplies the callbacks through which a stock window works with goods categories: filling the
 * tree, turning a tree item into a path, testing a category field against a path and loading a
 * category's goods into a staging table. Both loaders leave everything as it is when the module
 * has no current table for them.
 */
#include "goods/category_path.h"
#include "goods/category_tree.h"
#include "runtime/files/files.h"
#include "stock/stock_navigator_window.h"

namespace tarvin {

CategoryRoutines GoodsCategoryRoutines() {
  CategoryRoutines routines;
  routines.load_tree = [](GoodsModule& module, rt::TreeBox& tree) {
    rt::TableFile* categories = module.CurrentTable(module.TableSet().categories);
    if (categories == nullptr) return;
    LoadCategoryTree(tree, *categories, rt::JoinPath(module.Context().program_folder, kCategoryTreeFile));
  };
  routines.path_of = [](const rt::TreeBox& tree, int item) { return CategoryPathOf(tree, item); };
  routines.in_category = [](std::string_view category_field, std::string_view path) {
    return IsInCategory(category_field, path);
  };
  routines.load_goods = [](GoodsModule& module, rt::TreeBox& tree, int, rt::GridHandle picker) {
    rt::TableFile* staging = module.CurrentTable(module.TableSet().view);
    if (staging == nullptr) return;
    // Held in a named local because the call below only gets a view of it.
    const rt::ScopedSecret password = module.TablePassword();
    LoadCategoryGoods(tree, picker, module.TableSet().goods, password.View(), *staging);
  };
  return routines;
}

}  // namespace tarvin
