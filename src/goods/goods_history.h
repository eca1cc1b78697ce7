#pragma once
// A goods code that history holds. An executed document's lines (sales, purchases, returns, moves,
// in every year, a kit's components among them) keep the code they were posted with, and a return
// or a statistic finds its goods by it, so a code is never given to another item once a line holds
// it: deleting an item leaves its code to its history, as parties and warehouses keep their names;
// adding an item under it, or renaming one onto it, is refused with a way forward.
#include <functional>
#include <set>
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

// The codes among `codes` that an executed sale of any year names as GoodsSoldInHistory says, read
// in one pass over the sales; a table that cannot be read is said (`read`).
struct SoldGoods {
  std::set<std::string, std::less<>> codes;
  ReadResult read = ReadResult::Loaded();
};
[[nodiscard]] SoldGoods SoldGoodsAmong(const SharedContext& context,
                                       const std::set<std::string, std::less<>>& codes);

// How a path removes goods: an item deleted, an item given a new code, a category deleted with its
// goods, every goods item emptied with the categories (清空重填).
enum class GoodsRemoval { kDelete, kRecode, kWithCategory, kEveryItem };
// What a delete of a category's goods among which some were sold is refused with, after the
// items' codes ("商品“S001”、“S002”"), and its way forward; the same for 清空重填.
inline constexpr std::string_view kSoldGoodsOfCategoryRefusal =
    "已有销售，顾客退货时仍须按其编号入库，不能随分类删除";
inline constexpr std::string_view kSoldGoodsOfCategoryWayForward =
    "请先用“调整分类”将其移到其他分类，再删除本分类；如不再销售，请在商品录入中勾选“停售”";
inline constexpr std::string_view kSoldGoodsClearRefusal = "已有销售，顾客退货时仍须按其编号入库，不能清空";
inline constexpr std::string_view kSoldGoodsClearWayForward =
    "请先用“调整分类”把已售商品移到保留的分类，再逐个删除其他分类；不再销售的请勾选“停售”";
// The one guard of every path that deletes goods records or gives one a new code: a sold item is
// kept, under its code, for the returns of its sales. `held` with the refusal and its way forward
// in `said` when one of the codes was sold; a sales table that cannot be read keeps them all
// (`read`, its reason in `said`).
struct GoodsKept {
  bool held = false;
  ReadResult read = ReadResult::Loaded();
  std::string said;
  bool Keeps() const { return held || !read; }
};
[[nodiscard]] GoodsKept KeptForReturns(const SharedContext& context,
                                       const std::set<std::string, std::less<>>& codes, GoodsRemoval removal);

// "编号“X”已用于历史单据，不能给其他商品使用" with its way forward on its own line.
inline constexpr std::string_view kHistoryCodeWayForward = "请另取一个编号";
std::string GoodsCodeHistoryRefusal(std::string_view code);

// The refusal of a new code for an item: GoodsCodeHistoryRefusal when history holds it, the unread
// table's reason when one cannot be read, or empty when the code is free of history.
std::string GoodsCodeHistoryFault(const SharedContext& context, std::string_view code);

}  // namespace tarvin
