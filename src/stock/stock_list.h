#pragma once
// The stock navigator's goods list 库存总表 (window 9): its 12-column header and its fill from the
// view table, one row per goods item of the view (record n in row n + 1) with the chosen
// warehouse's and all warehouses' totals, and a totals row.
#include <string_view>

#include "goods/goods_entry.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

namespace stock_list_column {
inline constexpr int kCode = 0, kName = 1, kFlags = 2, kUpperLimit = 3, kLowerLimit = 4, kArticleCode = 5,
                     kQuantity = 6, kAmount = 7, kTotalQuantity = 8, kUnit = 9, kTotalAmount = 10,
                     kAverageCost = 11;
}
inline constexpr int kStockListColumns = 12;
inline constexpr char kStockListDefaultWidths[] = "87,123,0,0,0,0,87,87,87,67,87,87";

// Two header rows with their merges and texts, the number columns and the formula 11 = 10 ÷ 8.
void BuildNavigatorHeader(rt::GridHandle grid, std::string_view view_title);

// Fills the list from the view table for the warehouse (1-based): columns 0–4 from the record,
// the stock columns for goods with eight flags, the totals row "合计" with live totals of 7 and
// 10, rows coloured by their limits when asked and columns 6–7 of the data rows tinted.
void FillStockNavigator(GoodsModule& module, rt::GridHandle grid, std::string_view title, int warehouse_index,
                        bool mark_limits);

// Another warehouse: columns 6 and 7 of every listed goods item from its fields.
// Both refreshes read each row's item by the code the row shows (FindListedGoods).
void RefreshWarehouseColumns(GoodsModule& module, rt::GridHandle grid, int warehouse_index);

// A write of the goods table: the stock columns (6, 7, 8 and 10) of the rows of the code, or of
// every row for an empty code, read again from their items' records. The totals row follows.
void RefreshStockRows(GoodsModule& module, rt::GridHandle grid, int warehouse_index, std::string_view code);

// The record a stock sheet loads for a list row: the view's record of the row while it holds the
// item the row shows (its 商品编号), else that item's record found by its code in the view or the
// goods table, since the goods table's rebuild for a warehouse added or deleted leaves the view empty
// under a list that still shows its items. The table is the one `record` (1-based) is in; null when
// no table holds the item.
struct ListedGoodsRecord {
  rt::TableFile* table = nullptr;
  int record = 0;
};
ListedGoodsRecord FindListedGoods(GoodsModule& module, rt::GridHandle list, int row);

// Every cell's text of a stock sheet, row by row: what a window compares with what it loaded to
// know whether figures typed there are not saved yet.
std::vector<std::string> SheetCellTexts(rt::GridHandle sheet);
// What a stock sheet says as it loads its item again because another window wrote the item while
// figures typed there were not saved.
std::string SavedElsewhereText(std::string_view code);

}  // namespace tarvin
