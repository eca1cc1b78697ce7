#pragma once
// A kit names each component's cell by its place in the component's heads (row item and column
// item, from 1: the kit's 合计数量, goods/kit_list.h), and line entry takes the cell's price, cost,
// article code, rates and titles from those places. A head deleted, added or moved shifts the
// places after it, so when an item's heads change, every kit naming the item follows in the same
// change (RewriteGoodsItem): each place goes to where its cell's titles stand now, and a plain
// kit's column titles are taken again from the item's row. A kit's cell whose titles the item no
// longer has cannot follow: the change is refused, naming the kit and the cell.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "goods/head_keys.h"
#include "goods/kit_list.h"
#include "runtime/table/table.h"

namespace tarvin {

// A kit whose component's cell the item's new heads no longer have.
struct KitCellLoss {
  std::string kit;  // the kit's name
  CellTitles cell;  // the cell's titles (size empty for a whole colour)
};

// Every kit of the table naming `code` with its places moved from the heads `before` to `after`,
// a renamed head's cells through `renamed` (CellNowAt), so a kit keeps the cell its lines follow.
// False when a record cannot be written, or when a kit's cell is gone (`lost` then says which; the
// caller's change is rolled back). Heads that keep their places, with no renames, leave the places
// as they are.
bool FollowKitCells(rt::TableFile& table, std::string_view code, const StockSnapshot& before,
                    const StockSnapshot& after, const CellNameMap& renamed, std::optional<KitCellLoss>& lost);

// The first kit of the table whose component cell of `code`, read by the item's heads `item`,
// `gone` accepts: what a head delete in the editor would leave that kit without.
std::optional<KitCellLoss> KitTakingCell(rt::TableFile& goods, std::string_view code,
                                         const StockSnapshot& item,
                                         const std::function<bool(const CellTitles&)>& gone);

// "颜色“红”尺码“S”是套件“套装”所取的组件，不能删除，请先从套件中去掉该商品".
std::string KitCellRefusal(const KitCellLoss& loss);

}  // namespace tarvin
