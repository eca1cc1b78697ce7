#pragma once
// Adding, renaming and deleting warehouses (cksz.edb), each with the goods-table rebuild it needs.
// These are the commands of the warehouse window without the window: each checks, changes the
// warehouse table through the module's tables, rebuilds the goods table and says how it went; the
// window shows the message that goes with the outcome. An addition or a delete commits in the
// change that puts the rebuilt goods table in place, so the goods table's pairs always match the
// warehouse records.
#include <functional>
#include <string>
#include <string_view>

#include "core/key_holders.h"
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
  kHasBalance,  // a holder keeps the warehouse: "该仓库尚有余额，只有仓库余额为0时才能删除仓库", or what
                // holds it
  kDeleteFailed,  // "删除失败"
  kBackupFailed,  // "备份失败": the rebuild could not back the goods table up
  kCreateFailed,  // "创建失败": the rebuild could not make the new goods table
  kViewFailed,    // "保存失败": the goods table was rebuilt, its view tables could not be made
  kTooLong,       // a name or keeper longer than its field: "仓库名称不能超过40个字节，请修改"
  kHeld,          // a rename the warehouse's holders cannot take: the refusal says why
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
  // A failure's table and why ("无法写入 spk\spkc.edb（…）"), said before its word.
  std::string table_error;
  TextLimit too_long;  // the text that does not fit (kTooLong only)
  // What holds the warehouse (kHasBalance, kHeld); for kDuplicateName by a deleted warehouse's
  // history, the whole message with what keeps the name.
  std::string refusal;
};
// The message of a result: MessageOf its outcome, naming the field and its limit for kTooLong and
// what holds the warehouse for a refusal that says it.
WarehouseMessage MessageOf(const WarehouseChangeResult& result);

// The first free code for a new record of the current table's field, from `low`: `low` in an empty
// table; otherwise the first number from the smallest code up that no record holds, or the number
// after the largest (NumberAfter). Empty when that would pass `high`, even with lower codes free.
std::string NextFreeCode(rt::TableFile& table, std::string_view field, int low, int high);

// Appends the warehouse and rebuilds the goods table with its pair; a failed rebuild removes the
// record again. The code must be a typed whole number from 401 to 499, unused, and the name
// unused (blanks at its ends not counting); name and keeper must fit their fields (checked before
// the duplicates).
WarehouseChangeResult AddWarehouse(GoodsModule& module, std::string_view code, std::string_view name,
                                   std::string_view keeper,
                                   const std::function<bool(RebuildStep)>& fail_at = {});

// Writes a new name and keeper into the warehouse of that code and reloads the warehouse list. The
// code stays, so the goods table needs no rebuild. A new name goes through the key holders' routine:
// the books' detail 存货\<name> of every unit, with its voucher lines and balances, takes it in the
// same change; a name another warehouse holds (blanks at the ends not counting) is refused
// (kDuplicateName), as an addition is. A name or keeper longer than its field is refused, and so is
// an empty name (the boxes are empty after an addition, and the row under the cursor would lose its
// name).
WarehouseChangeResult RenameWarehouse(GoodsModule& module, std::string_view code, std::string_view name,
                                      std::string_view keeper);

// Deletes the warehouse of that code through the key holders' routine, refused (kHasBalance, with
// what holds it) while any goods item holds stock in it (a quantity in any cell, cells that cancel
// out included, or a value without pieces) or its detail 存货\<name> has voucher lines or balances;
// its record, the detail's records and the goods table rebuilt without its pair go in one change,
// so a failed rebuild, or a kill at any step, leaves all of them as they were or all changed.
// 401 cannot be deleted.
WarehouseChangeResult DeleteWarehouse(GoodsModule& module, std::string_view code,
                                      const std::function<bool(RebuildStep)>& fail_at = {});

// Declares the warehouse window's rename and delete as the paths that change a warehouse, and how a
// sweep adds one.
void RegisterStockKeyHolders(KeyHolderRegistry& registry);

}  // namespace tarvin
