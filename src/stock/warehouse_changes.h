#pragma once
// Adding, renaming and deleting warehouses (cksz.edb), each with the goods-table rebuild it needs.
// These are the commands of the warehouse window without the window: each checks, changes the
// warehouse table through the module's tables, rebuilds the goods table and says how it went; the
// window shows the message that goes with the outcome. A rebuild that fails undoes the warehouse
// change, so the goods table's pairs always match the warehouse records.
#include <functional>
#include <string>
#include <string_view>

#include "core/text_limits.h"
#include "goods/goods_entry.h"
#include "stock/goods_table_rebuild.h"

namespace tarvin {

enum class WarehouseOutcome {
  kAdded,
  kRenamed,
  kDeleted,
  kEmptyName,         // "内容不能为空"
  kBadCode,           // the code is not a whole number from 401 to 499
  kDuplicateCode,     // "编号重复，请修改"
  kDuplicateName,     // "仓库名称重复，请修改"
  kAddFailed,         // "添加失败"
  kRenameFailed,      // "修改失败"
  kDefaultWarehouse,  // "默认仓库不能删除"
  kHasBalance,        // "该仓库尚有余额，只有仓库余额为0时才能删除仓库"
  kDeleteFailed,      // "删除失败"
  kBackupFailed,      // "备份失败": the rebuild could not back the goods table up
  kCreateFailed,      // "创建失败": the rebuild could not make the new goods table
  kViewFailed,        // "保存失败": the goods table was rebuilt, its view tables could not be made
  kTooLong,  // a name or keeper longer than its field: "仓库名称不能超过40个字节，请修改"
};

// The message box that reports an outcome: its text and its icon flags (kBoxQuestion, kBoxCritical
// or kBoxInformation). Adding and deleting succeed silently: empty text.
struct WarehouseMessage {
  std::string text;
  int flags = 0;
};
WarehouseMessage MessageOf(WarehouseOutcome outcome);

struct WarehouseChangeResult {
  WarehouseOutcome outcome = WarehouseOutcome::kAdded;
  // The table engine's error text when the new goods table could not be made.
  std::string table_error;
  TextLimit too_long;  // the text that does not fit (kTooLong only)
};
// The message of a result: MessageOf its outcome, naming the field and its limit for kTooLong.
WarehouseMessage MessageOf(const WarehouseChangeResult& result);

// The first free code for a new record of the current table's field, from `low`: `low` in an empty
// table; otherwise the first number from the smallest code up that no record holds, or the number
// after the largest (NumberAfter). Empty when that would pass `high`, even with lower codes free.
std::string NextFreeCode(rt::TableFile& table, std::string_view field, int low, int high);

// Appends the warehouse and rebuilds the goods table with its pair; a failed rebuild removes the
// record again. The code must be a typed whole number from 401 to 499, unused, and the name
// unused; name and keeper must fit their fields (checked before the duplicates).
WarehouseChangeResult AddWarehouse(GoodsModule& module, std::string_view code, std::string_view name,
                                   std::string_view keeper,
                                   const std::function<bool(RebuildStep)>& fail_at = {});

// Writes a new name and keeper into warehouse record `record` (from 1) and reloads the warehouse
// list. The code stays, so the goods table needs no rebuild; names are not tested for duplicates.
// A name or keeper longer than its field is refused, and so is an empty name (the boxes are empty after an
// addition, and the row under the cursor would lose its name).
WarehouseChangeResult RenameWarehouse(GoodsModule& module, int record, std::string_view name,
                                      std::string_view keeper);

// Deletes the warehouse of that code when no goods item has a balance in it, then rebuilds the
// goods table without its pair. The warehouse table is backed up to ckszbk.edb first and put back
// when the rebuild fails. 401 cannot be deleted.
WarehouseChangeResult DeleteWarehouse(GoodsModule& module, std::string_view code,
                                      const std::function<bool(RebuildStep)>& fail_at = {});

// True when a goods record holds a balance in the warehouse: a quantity other than 0 in any cell of
// its K<code>数量 (cells that cancel out included); kits hold none.
bool WarehouseHasBalance(rt::TableFile& goods, std::string_view code);

}  // namespace tarvin
