#pragma once
// Rebuilding the goods table when the warehouses change: spkc.edb gets exactly one stock column
// pair per warehouse record of cksz.edb, in its record order, and keeps every goods record.
//
// The goods table is never changed in place. It is backed up to spkcbk.edb (with its memo
// companion), the new table is made beside it from that backup (the table as it is now), the
// record count is checked and a new warehouse's pair is set up, and only then does the new file
// replace the old one. Any failure leaves spkc.edb as it was (restoring it from the backup if the
// replacement was under way) and undoes the warehouse change through the caller's routine.
#include <functional>
#include <string>
#include <string_view>

#include "goods/goods_entry.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

// The steps a rebuild takes, in order (tests make one fail).
enum class RebuildStep {
  kBackup,            // spkc.edb and its companion copied to spkcbk
  kFieldList,         // the fields from cksz.edb's codes
  kCreate,            // the new, empty, keyed table beside the old one
  kCopyBack,          // every record of the backup appended, fields matched by name
  kCountCheck,        // as many records as the backup holds
  kInitColumns,       // a new warehouse's pair shaped after each goods item's totals
  kReplaceTable,      // the new table renamed over spkc.edb
  kReplaceCompanion,  // its memo companion renamed over spkc.edt
};

enum class RebuildResult {
  kDone,
  kBackupFailed,  // "备份失败": nothing was changed
  kCreateFailed,  // "创建失败": the goods table is as it was
  kViewFailed,    // "保存失败": the goods table is rebuilt, its view tables could not be made again
};

struct RebuildOptions {
  // The code of the warehouse added (its pair is set up); empty after a deletion.
  std::string added_code;
  // Undoes the warehouse change when the rebuild fails; runs while every goods table is closed.
  std::function<void()> undo_warehouse_change;
  // For tests: answers true to make that step fail.
  std::function<bool(RebuildStep)> fail_at;
  // The addition's own write to the warehouse table (cksz.edb), made in the change that puts the
  // new goods table in place: the list and the goods table's pairs commit together, so a run
  // killed between them never leaves a warehouse listed without its pair. The field list then
  // takes `added_code` after the listed codes. None: the warehouse table is as the list stands.
  std::function<bool(rt::TableFile& warehouses)> write_warehouses;
};

struct RebuildOutcome {
  RebuildResult result = RebuildResult::kDone;
  // The table engine's error text when the new table or the view tables could not be made (shown
  // before "创建失败" or "保存失败").
  std::string table_error;
};

// Closes the module's tables, rebuilds, and opens them again. On success the view table lssjk is
// made again with the new fields and the warehouse list is reloaded. Shows the busy cursor while
// it works; shows no message.
RebuildOutcome RebuildGoodsTable(GoodsModule& module, const RebuildOptions& options);

// Sets up warehouse `code`'s pair in every goods record: its quantity and amount take the shape of
// 合计数量 and 合计金额 with every cell empty (EmptyMatrixLike), so a matrix goods item starts with
// empty cells and a plain one with empty values. Kits, whose 合计数量 holds their composition and
// which keep no stock, get empty values. The pair must be blank before (it was just added). False
// when a record cannot be read or written; inside a write group (as the rebuild runs it) nothing
// is then kept.
bool InitNewWarehouseColumns(rt::TableFile& goods, std::string_view code);

}  // namespace tarvin
