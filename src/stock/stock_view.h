#pragma once
// The goods a stock list shows: the view kinds of the stock navigator and the basic-parameter
// editor, the view table lsk\lssjk.edb filled from the goods table (record n is list row n + 1),
// and the texts a list shows for a goods item's stock fields.
#include <functional>
#include <string>
#include <string_view>

#include "core/read_result.h"
#include "goods/goods_entry.h"
#include "runtime/table/table.h"

namespace tarvin {

// The view kinds: 0 every goods item, 1 basic (flag 1 "0"), 2 flag 1 "1", 3 advanced (flag 1
// "2"); kits never.
enum class StockViewKind { kAll = 0, kBasic = 1, kTwoLevel = 2, kAdvanced = 3 };
// "商品总库存表", "基本参数库存表", "二类结构库存表", "高级参数库存表".
std::string StockViewTitle(StockViewKind kind);

// Whether a goods item's 扩展方式 belongs to the view (StockGoodsCondition without the category).
bool InStockView(std::string_view flags, StockViewKind kind);
// Whether 扩展方式 splits at "|" into exactly eight flags; the lists show stock only for those.
bool HasEightFlags(std::string_view flags);

// Decides whether a goods item's 分类 lies under the chosen category (the goods windows' one
// category test); empty for a view of every category.
using CategoryTest = std::function<bool(std::string_view category_field)>;

// Empties lssjk.edb and appends, in goods-table order, every goods record of the view that the
// category test accepts. Failed, naming the table that could not be read, when emptying or
// appending fails; the view is then emptied as far as it can be.
ReadResult FillStockViewTable(GoodsModule& module, StockViewKind kind, const CategoryTest& in_category);

// What a list shows for a stock field: its grand total (the text after its last "!") when the
// goods item keeps the field per cell (flag 1 for quantities, flag 2 for amounts, not "0"), else
// the field itself; through a number and back, so an empty field shows "0".
std::string StockFieldTotal(std::string_view value, int flag_number, std::string_view flags);

// The unit a list shows: 单位 as stored, or its base unit when the item has several (flag 6).
std::string ListUnit(std::string_view units, std::string_view flags);

// The warehouse's stock pair (1-based in the module's list); nullopt for a place outside it.
std::optional<StockColumnPair> WarehousePair(const GoodsModule& module, int warehouse_index);

// The warehouses as cksz.edb holds them now, in record order; nullopt when it cannot be read or
// holds none. A list filled earlier is a copy another window may have changed (a warehouse added,
// deleted or renamed, perhaps through a module of its own): the module's list is loaded again when
// it differs, since every reader takes a warehouse's pair by its place there (WarehousePair).
std::optional<WarehouseList> StoredWarehouses(GoodsModule& module);
// The place (0-based) in `now` of the warehouse chosen at `chosen` in `shown`, found by its code:
// a delete moves every later warehouse one place on. 0, the first that stands, when it is gone.
int RechosenWarehouse(const WarehouseList& shown, int chosen, const WarehouseList& now);

}  // namespace tarvin
