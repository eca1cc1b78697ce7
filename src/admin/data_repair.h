#pragma once
// The data repair pass of 数据修复, without its window: the customer table's three indexes made
// anew, then every goods record's 扩展方式, 表头 and stock matrices checked and mended, spkc's
// writes and the item's commission rows in tck\tcb.edb (which keep 扩展方式 and 表头 in step, and
// lose per-cell rates when the item is made plain) in one change, and each mended flag listed in the error
// text and appended to the GBK repair log 数据修复错误记录.txt (CR LF line ends) of the program folder. A
// change that fails lists no mend.
#include <string>
#include <vector>

#include "core/shared_context.h"

namespace tarvin {

inline constexpr char kRepairLogName[] = "数据修复错误记录.txt";

// The fields of one goods record the pass reads and writes. `stock` holds each warehouse's
// quantity and amount texts in warehouse order (q1, a1, q2, a2, …); when the stock columns could
// not be matched to the warehouses it is empty and `stock_known` false, and the stock is left.
struct GoodsRepairRecord {
  std::string code;
  std::string name;
  std::string flags;
  std::string header;
  std::vector<std::string> stock;
  std::string total_quantity;
  std::string total_amount;
  bool stock_known = true;
  friend bool operator==(const GoodsRepairRecord&, const GoodsRepairRecord&) = default;
};

// Mends the record in place and gives its error lines, each beginning with CR LF:
// - 扩展方式: spaces removed, cut or padded to eight flags; with flag 1 "0" flags 2 to 4 become
//   "0"; any flag other than "0", "1", "2" becomes "0" with one error line.
// - 表头 without row or column items: emptied (a plain item's "&", no items at all, stays as the
//   goods editor stores it), flags 1 to 5 "0", and every stock text that held a matrix becomes
//   the sum of its cells (its totals row and column left out: older builds left them never
//   computed, and the cells are the truth), so no quantity is lost; 合计数量 and 合计金额 become
//   the sums over the warehouses, and one line lists the record. When the record was a
//   matrix and its stock is not known, 表头 and the flags stay as they are (a plain record would
//   read its matrix texts as other quantities) and one line reports the record. A record the goods
//   windows read as a matrix (any flag 1 but "0"; they write "2") counts as one here, and so does
//   one whose flag 1 the pass turns to "0" under a full header: its cells are summed the same way.
// - flag 1 "1": each quantity matrix (each amount matrix too with flag 2 "1") cut or padded to
//   the header's rows and columns with its row and column totals computed again; 合计数量 and
//   合计金额 the sums over the warehouses (合计金额 a plain sum when amounts are not per cell).
// 价格, 总条码 and 图片 are left as they are. A record changed without a line of its own above gets
// one ("商品数据已修复"), so the box and the log list every record the pass rewrote.
std::string RepairGoodsRecord(GoodsRepairRecord& record);

struct RepairOutcome {
  bool completed = false;  // false when a table could not be opened or spkc not written
  std::string errors;      // the error lines of the pass (empty: none found)
  std::string failure;     // what stopped the pass, or, once it completed, why its log was not written
};

// RepairData's work: customers, goods, then the log block (CR LF, the time, CR LF, the error
// lines) appended when there were errors; nothing is written to the log for a clean pass.
RepairOutcome RunDataRepair(const SharedContext& context);

}  // namespace tarvin
