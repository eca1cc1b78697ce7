#pragma once
// A goods code that history holds. An executed document's lines (sales, purchases, returns, moves,
// in every year, a kit's components among them) keep the code they were posted with, and a return
// or a statistic finds its goods by it, so a code is never given to another item once a line holds
// it: deleting an item leaves its code to its history, as parties and warehouses keep their names;
// adding an item under it, or renaming one onto it, is refused with a way forward.
#include <string>
#include <string_view>

#include "core/key_change.h"

namespace tarvin {

struct SharedContext;

// Whether an executed line of any year names the code as its goods (编号), or a kit line of an
// executed document's lines (内容 of its header) names it as the kit. A table that cannot be read is
// said (`read`), never taken for no history.
[[nodiscard]] KeyUse GoodsCodeInHistory(const SharedContext& context, std::string_view code);

// Whether an executed sale of any year (商品零售 or 商品批发) has a line of the code: of the item
// itself, of a kit as the sale's lines name it, or of a component a kit sold took out. Its pieces
// may come back at any time, matched to that sale or beyond every sale, and a return finds its goods
// item by the code the sale was posted with, which history keeps from every new item: so a sold item
// is kept and keeps its code. A table that cannot be read is said (`read`).
[[nodiscard]] KeyUse GoodsSoldInHistory(const SharedContext& context, std::string_view code);
// What a delete of a sold item is refused with, and its way forward (an item no longer sold is
// marked so in the editor).
inline constexpr std::string_view kGoodsSoldRefusal = "该商品已有销售，顾客退货时仍须按其编号入库，不能删除";
inline constexpr std::string_view kGoodsSoldWayForward = "如不再销售，请在商品录入中勾选“停售”后修改";
// What a new code for a sold item is refused with, and its way forward.
inline constexpr std::string_view kGoodsSoldRecodeRefusal =
    "该商品已有销售，顾客退货时仍须按其编号入库，不能修改编号";
inline constexpr std::string_view kGoodsSoldRecodeWayForward =
    "如需新编号，请新增一个商品，并在本商品勾选“停售”后修改";

// "编号“X”已用于历史单据，不能给其他商品使用" with its way forward on its own line.
inline constexpr std::string_view kHistoryCodeWayForward = "请另取一个编号";
std::string GoodsCodeHistoryRefusal(std::string_view code);

// The refusal of a new code for an item: GoodsCodeHistoryRefusal when history holds it, the unread
// table's reason when one cannot be read, or empty when the code is free of history.
std::string GoodsCodeHistoryFault(const SharedContext& context, std::string_view code);

}  // namespace tarvin
