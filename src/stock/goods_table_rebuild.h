#pragma once
// Rebuilding the goods table when the warehouses change: spkc.edb gets exactly one stock column
// pair per warehouse record of cksz.edb, in its record order, and keeps every goods record.
//
// The goods table is never changed in place. It is backed up to spkcbk.edb (with its memo
// companion); then, inside one journaled change together with the warehouse change itself, the new
// table is made beside it from that backup (the table as it is now), the record count is checked,
// a new warehouse's pair is set up, and the new file replaces the old one. A failure, or a kill at
// any step, leaves the warehouse records and the goods table's pairs both as before or both as
// after: every reader takes warehouse i's figures from the pair at place i, and a list and a table
// out of step would show one warehouse's stock under another.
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
  // The code of the warehouse added (its pair is set up); empty otherwise.
  std::string added_code;
  // The code of the warehouse deleted in `in_change`: its pair goes although the warehouse table
  // still lists it while the new table is made.
  std::string removed_code;
  // For tests: answers true to make that step fail.
  std::function<bool(RebuildStep)> fail_at;
  // The addition's own write to the warehouse table (cksz.edb), made in the change that puts the
  // new goods table in place. The field list then takes `added_code` after the listed codes.
  std::function<bool(rt::TableFile& warehouses)> write_warehouses;
  // A change of the caller's that the rebuild joins (a delete's, which removes the record and its
  // holders' records): it opens a change with a journal in the program folder, runs
  // `put_in_place` in it (false rolls the change back) and says whether the change committed.
  // None: the rebuild opens its own change, with the warehouse table when `write_warehouses` is set.
  using PutInPlace = std::function<bool(rt::TableChange& change)>;
  std::function<bool(const PutInPlace& put_in_place)> in_change;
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
