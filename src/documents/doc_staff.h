#pragma once
// Staff and commission data of the document window: the names the staff list offers, the goods'
// commission rates of tck\tcb.edb and the handler filter rsk\jsyg.edb that the staff picker keeps.
// Each routine opens its table with the caller's password, does its step and closes it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "runtime/table/table.h"

namespace tarvin {

// The names the staff list offers for a type: commission persons (tcyg.edb) on sales types 1–4,
// the handler filter (jsyg.edb) on the others; the whole roster (hmc.edb) when that table has no
// record or is not there yet (the staff picker makes it). Record order throughout. Failed, with no
// names, when a table that is there cannot be read: the roster offered in place of an unread
// commission list would let anyone be chosen.
ReadResult StaffCandidates(std::string_view personnel_folder, std::string_view password, int type,
                           std::vector<std::string>& names);

// 姓名 of the handler filter rsk\jsyg, as wide as the roster's.
const std::vector<rt::FieldDesc>& HandlerFilterFields();
// Replaces the records of jsyg.edb with the names, in order, in one write group; false (the
// table as it was) when it fails. A data set made without the table gets it empty first.
bool SaveHandlerNames(std::string_view path, std::string_view password,
                      const std::vector<std::string>& names);

// A goods' row of tcb.edb: its rate text and whether the rates form a colour × size matrix.
struct GoodsRate {
  std::string rates;    // 提成比例
  bool matrix = false;  // 方式
};
// The first row of the goods in the open rate table; nothing when the goods has none.
std::optional<GoodsRate> FindGoodsRate(rt::TableFile& rates, std::string_view goods_code);

}  // namespace tarvin
