#pragma once
// The writes that follow the category tree: goods refiled when a category is renamed, deleted or
// gets its first child, the goods of a deleted top-level category removed, everything emptied by
// 清空重填, and the re-categorisation window's moves and repairs. A goods item is in a category when
// its 分类 is the category's path or lies below it (IsInCategory), never a sibling that merely
// begins with the same title. Each routine changes spkc.edb and the commission rows of the goods it
// touches (tck\tcb.edb) as one change across the files: all of it is written or none.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

class GoodsModule;

struct CategoryWriteResult {
  bool done = false;
  std::string table_error;  // the table engine's text of a failure
  int goods_changed = 0;    // goods records refiled or removed
};

// Every goods item in the category of `old_path` gets `new_path` in place of that leading path,
// keeping the part below it; an empty `old_path` refiles nothing.
CategoryWriteResult RefileGoodsByPrefix(GoodsModule& module, std::string_view old_path,
                                        std::string_view new_path);
// Every goods item whose 分类 equals `old_path` (the empty text too) gets `new_path`.
CategoryWriteResult RefileGoodsExact(GoodsModule& module, std::string_view old_path,
                                     std::string_view new_path);
// Whether a goods item lies in the category.
bool CategoryHasGoods(GoodsModule& module, std::string_view path);
// Deletes every goods item in the category, and their commission rows; refused, naming the item,
// while a kit outside holds one of them, one holds stock (pieces or a value), another holder of its
// code keeps it, or one was sold (KeptForReturns, goods/goods_history.h): nothing is deleted then.
CategoryWriteResult DeleteGoodsOfCategory(GoodsModule& module, std::string_view path);
// Empties the category table, the goods table and the commission table together; refused as a
// category's delete is, over every goods item.
CategoryWriteResult ClearCategoriesAndGoods(GoodsModule& module);

// One goods item as the re-categorisation list shows it.
struct ListedGoods {
  std::string code;
  std::string name;
  friend bool operator==(const ListedGoods&, const ListedGoods&) = default;
};

// Stages every goods item in the category (kits included), all fields, in the module's staging
// table, and lists them in its record order. False when the staging table cannot be emptied or
// filled (nothing is listed).
bool StageCategoryGoods(GoodsModule& module, std::string_view path, std::vector<ListedGoods>& listed);

// Where a test makes the adjustment fail.
enum class AdjustmentFault { kNone, kAppend };

// 执行调整: the goods of `current_path` whose staging records are ticked (1-based; found by their
// codes) get `target_path`; the goods of the category, as stored at the adjustment (what other
// windows changed, added or deleted since the staging included), are removed from spkc.edb and
// appended again (they end up at the end of the table), with the moved goods' commission rows
// following. A failure leaves every table as it was.
CategoryWriteResult AdjustStagedGoods(GoodsModule& module, std::string_view current_path,
                                      const std::vector<int>& ticked_records, std::string_view target_path,
                                      AdjustmentFault fault = AdjustmentFault::kNone);

// The goods whose 分类 is none of the leaf paths exactly, in table order.
std::vector<ListedGoods> ListMisfiledGoods(GoodsModule& module, const std::vector<std::string>& leaf_paths);
// For each code, the first goods item with it (and its commission rows) gets `target_path`; an
// unknown code changes nothing.
CategoryWriteResult RepairGoodsCategory(GoodsModule& module, const std::vector<std::string>& codes,
                                        std::string_view target_path);

}  // namespace tarvin
