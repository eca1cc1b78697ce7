#pragma once
// The data routines of the basic-parameter stock editor (window 15): its 17-column grid of the
// basic goods of one category filled from the view table, another warehouse's columns, the
// formulas armed for an edit, and the save of the whole category into the goods table.
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/typed_cells.h"
#include "goods/goods_entry.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

namespace basic_column {
inline constexpr int kCode = 0;
inline constexpr int kName = 1;
inline constexpr int kFlags = 2;
inline constexpr int kUpperLimit = 3;
inline constexpr int kLowerLimit = 4;
inline constexpr int kArticleCode = 5;  // stays empty
inline constexpr int kQuantity = 6;     // the chosen warehouse
inline constexpr int kAmount = 7;
inline constexpr int kTotalQuantity = 8;  // all warehouses
inline constexpr int kUnit = 9;
inline constexpr int kTotalAmount = 10;
inline constexpr int kAverageCost = 11;  // formula 10 ÷ 8
inline constexpr int kPrice = 12;
inline constexpr int kPicture = 13;
inline constexpr int kDetailText = 14;     // 图片, the goods' detail text
inline constexpr int kOtherQuantity = 15;  // 8 − 6
inline constexpr int kOtherAmount = 16;    // 10 − 7
}  // namespace basic_column
inline constexpr int kBasicGridColumns = 17;
inline constexpr char kBasicDefaultWidths[] = "87,139,0,0,0,0,87,87,87,67,87,87,87,0,0,0,0";

// Header rows, merges, texts, cell kinds and the formula 11 = 10 ÷ 8 of the empty grid.
void BuildBasicStockHeader(rt::GridHandle grid);

// Rows 2 … from the view table (record n in row n + 1) for the warehouse (1-based), then the
// totals row "合计" with live totals of columns 7 and 10; the data rows' editable columns 6, 7
// and 12 coloured and unlocked, everything else locked. A goods item whose flags are not eight
// shows code, name, flags and limits only, all locked: the save writes no stock for it.
void FillBasicStockGrid(GoodsModule& module, rt::GridHandle grid, std::string_view title,
                        int warehouse_index);

// Another warehouse: columns 6 and 7 of every listed goods item from the goods table, and the
// totals 8 and 10 read again as well, so edits not saved are dropped together (the totals always
// equal the warehouses' sum); 15 and 16 follow.
void RefreshBasicWarehouseColumns(GoodsModule& module, rt::GridHandle grid, int warehouse_index);

// Before an edit of column 6 or 7: the formulas 8 = 6 + 15 and 10 = 7 + 16.
void ArmBasicStockFormulas(rt::GridHandle grid, int column);

// Why 保存 keeps no detail text of the grid's row (the totals row; a goods item whose flags are not
// eight, which the save passes by); empty when it keeps it.
std::string BasicDetailRowRefusal(rt::GridHandle grid, int row);

// The typed cells of the data rows read before a save: 库存数量 as quantities, 库存金额 and 标价 as
// amounts, a blank cell as nothing; each kept as the number it reads as. The first cell refused,
// with its message, or none.
std::optional<dialogs::CellRefusal> ReadBasicStockFigures(rt::GridHandle grid);

enum class BasicSaveOutcome {
  kSaved,
  kNoCategory,  // nothing loaded: nothing written
  kFailed,      // the goods table as it was
};
struct BasicSaveOptions {
  int fail_at_row = 0;  // tests: the write of this data row (from 1) fails
};
// Writes K<code>数量, 合计数量, K<code>金额, 合计金额, 价格, 图片 and, where the record has none,
// 总条码 (the goods code: a code typed in the stock sheet stays, a scan finds the item by it) of every
// listed goods item with eight flags into the goods record whose 商品编号 is the row's code, all in
// one write group, so a failure leaves the goods table as it was; the goods keep their places.
// The view table is not written: the grid holds what was saved.
BasicSaveOutcome SaveBasicStock(GoodsModule& module, rt::GridHandle grid, int warehouse_index,
                                bool category_loaded, const BasicSaveOptions& options = {});
// "保存成功！", "请先选择分类", "保存失败！" (after `reason`, the table and why, when given).
std::string BasicSaveMessage(BasicSaveOutcome outcome, std::string_view reason = {});

}  // namespace tarvin
