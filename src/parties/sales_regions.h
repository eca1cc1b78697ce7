#pragma once
// Sales regions (fqsz.edb) and the per-region commission rates they keep in step: the 提成比例 of
// every record of tck\tcb.edb holds one item per region in fqsz.edb's record order, items joined
// by "/" as the goods windows write them. A region add or delete changes fqsz.edb and tcb.edb in
// one change, so the lists never lose step with the regions.
#include <string>
#include <string_view>

#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "parties/parties_entry.h"

namespace tarvin {

inline constexpr int kFirstRegionNumber = 10001;
inline constexpr int kLastRegionNumber = 19999;

// A rate list with one more (empty) item at the end, and with item k (from 1) removed (unchanged
// when it has fewer items). Split and joined as the goods windows write the lists.
std::string RateListAppendItem(std::string_view list);
std::string RateListRemoveItem(std::string_view list, int k);

// The number 新建 proposes, always whole: 10001 on an empty table; else the first number from the
// smallest to the largest that no region has, or the largest + 1. Empty when that passes 19999
// (the window then says "编号已满，请另外分类") or the table cannot be read: then `unread`, when
// given, receives the file and the reason ("无法读取 khk\fqsz.edb（…）"), else it is emptied.
std::string RegionNextNumber(const CustomerModule& module, std::string* unread = nullptr);

enum class RegionOutcome {
  kDone,
  kEmptyName,    // "内容不能为空"
  kNameTooLong,  // "名称不能超过30个字节，请修改" (RegionNameLimit)
  kBadNumber,    // the typed number is no number (RegionNumberRefusal)
  kNumberTaken,  // "编号重复，请修改"
  kNameTaken,    // "名称重复，请修改"
  kNotFound,     // modify "修改失败", delete "删除失败"
  kHeld,         // delete: customers are in the region (RegionHeldRefusal)
  kWriteFailed,  // add "添加失败", modify "修改失败", delete "删除失败"
};

// An outcome and, for kWriteFailed, the table and the engine's reason ("无法写入 tck\tcb.edb（…）"),
// for the window to say after its own word.
struct RegionResult {
  RegionOutcome outcome = RegionOutcome::kDone;
  std::string reason;
  bool operator==(RegionOutcome other) const { return outcome == other; }
};

// The region name's field width, as the refusal names it.
TextLimit RegionNameLimit();
// The typed region number read as a whole number ("10,002" and "１０００２" are 10002; "10001.5"
// is refused, as 新建 would go on from it to 10002.5), and the refusal of one that does not read.
TypedFigure ReadRegionNumber(std::string_view number);
std::string RegionNumberRefusal(std::string_view number);

// Test hook: fail the commission table's write.
enum class RegionFault { kNone, kCommissionTable };

// Appends the region and one empty rate to every commission list. A typed number that is no
// number and a name longer than its field are refused, by both the add and the modify, before any
// duplicate check.
RegionResult RegionAdd(const CustomerModule& module, std::string_view number, std::string_view name,
                       RegionFault fault = RegionFault::kNone);
// Rewrites the first region numbered `old_number` (numbers equal within 1e-7); an empty name and
// a new number or name another region has are refused. The rate lists keep their positions; the
// customers of the region take its new name in the same change.
RegionResult RegionModify(const CustomerModule& module, std::string_view old_number, std::string_view number,
                          std::string_view name);
// Deletes the first region numbered `number` and, from every rate list, the item at that region's
// place in the table. Refused (kHeld, nothing changed) while a customer's 所属区域 names it: the
// customer would keep a region no list offers, and its sales no rate.
RegionResult RegionDelete(const CustomerModule& module, std::string_view number,
                          RegionFault fault = RegionFault::kNone);

// What a delete of the region named `name` says while customers are in it, with its way forward.
std::string RegionHeldRefusal(std::string_view name);

// The commission table: <program folder>\tck\tcb.edb.
std::string CommissionTablePath(const CustomerModule& module);

}  // namespace tarvin
