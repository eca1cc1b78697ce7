#pragma once
// The matrix grid: the 13-column grid in which the stock sheet editor and the stock navigator show
// one goods item with one row per matrix cell, and the routines that move per-cell texts between
// the goods record and it. The owner builds the grid's header, cell kinds and its two editing
// formulas; these routines fill and read the body.
//
// Rows 0 and 1 are the header, rows 2 … N + 1 the N = Rn × Cn cells in row-major order (cell (i, j)
// is row 2 + (i − 1) × Cn + j − 1), and the last row the totals row 合计. A cell without a name is
// a hidden row (height 0).
#include <string>
#include <string_view>

#include "goods/goods_entry.h"
#include "goods/matrix_text.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table.h"

namespace tarvin {

// Columns of the matrix grid.
namespace matrix_column {
inline constexpr int kQuantity = 2;       // K<code>数量 of the chosen warehouse
inline constexpr int kAmount = 3;         // K<code>金额
inline constexpr int kPrice = 4;          // 价格
inline constexpr int kArticleCode = 5;    // 总条码
inline constexpr int kPicture = 6;        // stays empty
inline constexpr int kTotalQuantity = 7;  // all warehouses
inline constexpr int kTotalAmount = 8;    // all warehouses
inline constexpr int kOtherQuantity = 9;  // column 7 − column 2
inline constexpr int kOtherAmount = 10;   // column 8 − column 3
inline constexpr int kDetailText = 11;    // 图片
inline constexpr int kAverageCost = 12;   // column 8 / column 7
}  // namespace matrix_column
inline constexpr int kMatrixGridColumns = 13;
// The background of the editable data cells, RGB(254, 247, 222).
inline constexpr std::uint32_t kMatrixDataColour = 0xDEF7FE;

// Rn and Cn of the last load as decimal texts (RowItemCountText, ColumnItemCountText).
struct MatrixCounts {
  std::string row_items;
  std::string column_items;
  friend bool operator==(const MatrixCounts&, const MatrixCounts&) = default;
};

// One column of the data rows as a per-cell text. With totals: Rn + 1 rows of Cn + 1 cells with row
// sums, column sums and the grand total; without: Rn rows of Cn cells.
std::string ColumnToMatrixText(rt::GridHandle grid, int column, bool with_totals, const MatrixCounts& counts);

enum class StockValue { kQuantity, kAmount };
// The per-cell sum of K<code>数量 (or 金额) of the current record over every warehouse of the list,
// with totals (a code that is not a warehouse code reads as empty).
std::string SumAllWarehouses(const rt::TableFile& record, StockValue value, const WarehouseList& warehouses,
                             int rows, int columns);

// Writes a per-cell text into a column, cell by cell from row 2; hidden rows get an empty text.
// Stock quantities and amounts (columns 2, 3, 7 and 8) are written to two decimals.
// With `recompute` each row's columns 9 and 10 become 7 − 2 and 8 − 3. Nothing when Rn or Cn is 0.
void WriteMatrixColumn(rt::GridHandle grid, std::string_view text, int column, bool recompute, int rows,
                       int columns);

// Labels of the data rows: the row item on its first cell and the cell's name (the two label
// columns exchanged when the axes are swapped); an empty label hides its row. Each label column
// gets the width of its widest label (8 pixels a byte, 7.5 when swapped), at least 50.
void FillMatrixLabels(rt::GridHandle grid, bool axes_swapped, const MatrixHeader& header,
                      const TextGrid& names);

// "合计" in the last row's merged label cells, and live totals of columns 2, 3, 7 and 8 into it;
// ClearColumnTotals removes those totals.
void SetupTotalRow(rt::GridHandle grid);
void ClearColumnTotals(rt::GridHandle grid);

// Loads goods record `record` of the table into the matrix grid for warehouse `warehouse_index`
// (1-based into the warehouse list): plain goods as one row "综合", matrix goods one row per cell,
// with the warehouse's values, the all-warehouse totals, prices, article codes and detail texts
// per cell or merged over the data rows, then locks what the user may not edit. Shows nothing.
struct GoodsMatrixLoad {
  MatrixCounts counts;
  std::string code;  // 商品编号
  std::string name;  // 商品名称
};
GoodsMatrixLoad LoadGoodsMatrix(const GoodsModule& module, rt::TableFile& table, int record,
                                rt::GridHandle grid, bool axes_swapped, int warehouse_index);

}  // namespace tarvin
