/*
 * Moves a goods item's stock between its table record and the grid. LoadGoodsMatrix reads one
 * record, sizes the grid, writes the labels and then fills the columns, either one cell per row or
 * one cell merged over all data rows, as the item's flags say; ColumnToMatrixText turns a grid
 * column back into matrix text. Row sizing, labels and columns depend on each other in that order,
 * because the labels hide rows and the column writer blanks hidden ones. Each matrix cell has its
 * own grid row, running through the columns of one row item before the next.
 */
#include "stock/goods_matrix.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/money.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace mc = matrix_column;

namespace {

// Rows 0 and 1 are headers; the data rows end just above the last grid row, which holds the
// totals.
constexpr int kMatrixFirstDataRow = 2;
// SetupTotalRow and ClearColumnTotals share this list, so each sum that is set is also removed.
constexpr int kTotalledColumns[] = {mc::kQuantity, mc::kAmount, mc::kTotalQuantity, mc::kTotalAmount};

double CellNumber(rt::GridHandle grid, int row, int column) {
  return rt::TextToNumber(rt::GridCellText(grid, row, column));
}

int LastRow(rt::GridHandle grid) { return rt::GridRowCount(grid) - 1; }

// The rule a column's figures follow: quantities, or money (amounts and the price); none for
// codes, descriptions and pictures.
FigureRounding RoundingOf(int column) {
  if (column == mc::kQuantity || column == mc::kTotalQuantity || column == mc::kOtherQuantity)
    return RoundQuantity;
  if (column == mc::kAmount || column == mc::kTotalAmount || column == mc::kOtherAmount ||
      column == mc::kPrice || column == mc::kAverageCost)
    return Cents;
  // Callers must test for null before they round.
  return nullptr;
}

// A value kept once for the whole item: one cell merged over the data rows.
void WriteMerged(rt::GridHandle grid, int column, const std::string& text) {
  // The range stops one row above the last to spare the totals row, so the grid must have its
  // final row count before this runs. The text goes into the top cell of the merged range.
  rt::GridMerge(grid, kMatrixFirstDataRow, column, LastRow(grid) - 1, column);
  rt::GridSetCellText(grid, kMatrixFirstDataRow, column, text);
}

}  // namespace

// The reverse of WriteMatrixColumn: cell (i, j) is read from grid row 2 + i * columns + j, so in a
// 2 by 3 matrix cell (1, 2) comes from row 7. The counts must be those of the item now in the
// grid, or rows would be read into the wrong cells. Negative counts are taken as 0.
std::string ColumnToMatrixText(rt::GridHandle grid, int column, bool with_totals,
                               const MatrixCounts& counts) {
  const int rows = std::max(static_cast<int>(rt::TextToNumber(counts.row_items)), 0);
  const int columns = std::max(static_cast<int>(rt::TextToNumber(counts.column_items)), 0);
  const auto r = static_cast<std::size_t>(rows);
  const auto c = static_cast<std::size_t>(columns);
  const std::size_t extra = with_totals ? 1 : 0;
  TextGrid cells(r + extra, std::vector<std::string>(c + extra));
  // One row and one column more than the matrix: the extra column holds row sums, the extra row
  // column sums, and the corner the grand total.
  std::vector<std::vector<double>> sums(r + 1, std::vector<double>(c + 1, 0));
  int row = kMatrixFirstDataRow;
  for (std::size_t i = 0; i < r; ++i) {
    for (std::size_t j = 0; j < c; ++j, ++row) {
      cells[i][j] = rt::GridCellText(grid, row, column);
      const double value = rt::TextToNumber(cells[i][j]);
      sums[i][c] += value;
      sums[r][j] += value;
      sums[r][c] += value;
    }
  }
  if (with_totals) {
    // Codes and descriptions follow no rounding rule: their sums are written as the numbers they are.
    const FigureRounding rounding = RoundingOf(column);
    const auto text = [&](double sum) {
      return rounding ? FigureText(sum, rounding) : rt::NumberToText(sum);
    };
    for (std::size_t i = 0; i < r; ++i) cells[i][c] = text(sums[i][c]);
    // The loop runs to c inclusive to write the corner too. Cells 1, 2 and 3, 4 give the row sums
    // 3 and 7 and the bottom row 4, 6, 10.
    for (std::size_t j = 0; j <= c; ++j) cells[r][j] = text(sums[r][j]);
  }
  return JoinText2D(cells, kMatrixRowSeparator, kMatrixCellSeparator);
}

std::string SumAllWarehouses(const rt::TableFile& record, StockValue value, const WarehouseList& warehouses,
                             int rows, int columns) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < warehouses.size(); ++i) {
    // Column pairs are looked up with a position counted from 1, the same counting as
    // warehouse_index in LoadGoodsMatrix.
    const std::optional<StockColumnPair> pair =
        StockColumnPairOf(warehouses[i].code, static_cast<int>(i) + 1);
    // A warehouse without a column pair contributes an empty text instead of reading a field.
    texts.push_back(!pair ? std::string()
                          : record.ReadText(value == StockValue::kQuantity ? pair->quantity : pair->amount));
  }
  return SumMatrixTexts(texts, rows, columns, value == StockValue::kQuantity ? RoundQuantity : Cents);
}

void WriteMatrixColumn(rt::GridHandle grid, std::string_view text, int column, bool recompute, int rows,
                       int columns) {
  // An item without cells has no data rows, and writing from row 2 on would hit its totals row.
  if (rows <= 0 || columns <= 0) return;
  const TextGrid cells = SplitText2D(text, kMatrixRowSeparator, kMatrixCellSeparator, rows, columns);
  // A stock cell or price an older build stored with noise or sub-cent shows, and is saved again,
  // as its rounded figure; codes and descriptions stay as stored.
  const FigureRounding rounding = RoundingOf(column);
  int row = kMatrixFirstDataRow;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j, ++row) {
      // FillMatrixLabels gives rows with an empty label a height of 0. Their cells are written
      // blank here, whatever the stored text holds, so the labels must be in place first.
      const bool visible = rt::GridRowHeight(grid, row) > 0;
      const std::string& cell = cells[i][j];
      rt::GridSetCellText(grid, row, column,
                          !visible   ? std::string()
                          : rounding ? StoredFigureText(cell, rounding)
                                     : cell);
      // Other warehouses' share = total - chosen warehouse: a total of 10 with 4 here leaves 6.
      // Both differences are taken from what the grid holds at that moment, so they are final only
      // after the total and the warehouse column have both been written.
      if (!recompute) continue;
      rt::GridSetCellText(
          grid, row, mc::kOtherQuantity,
          QuantityText(CellNumber(grid, row, mc::kTotalQuantity) - CellNumber(grid, row, mc::kQuantity)));
      rt::GridSetCellText(
          grid, row, mc::kOtherAmount,
          MoneyText(CellNumber(grid, row, mc::kTotalAmount) - CellNumber(grid, row, mc::kAmount)));
    }
  }
}

// Writes a row item's label once, on the first of its rows, and a cell name on each row. Swapping
// the axes only exchanges the two label columns; the order of the rows stays the same. An empty
// label in either column hides its row.
void FillMatrixLabels(rt::GridHandle grid, bool axes_swapped, const MatrixHeader& header,
                      const TextGrid& names) {
  const int item_column = axes_swapped ? 1 : 0;
  const int name_column = axes_swapped ? 0 : 1;
  std::size_t widest[2] = {0, 0};
  const auto label = [&](int row, int column, const std::string& text) {
    rt::GridSetCellText(grid, row, column, text);
    widest[column] = std::max(widest[column], text.size());
    if (text.empty()) rt::GridSetRowHeight(grid, row, 0);
  };
  int row = kMatrixFirstDataRow;
  for (int i = 0; i < header.RowCount(); ++i) {
    for (int j = 0; j < header.ColumnCount(); ++j, ++row) {
      if (j == 0) label(row, item_column, header.row_items[static_cast<std::size_t>(i)]);
      label(row, name_column, names[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
  }
  // Widths are measured in bytes, not characters. A longest label of 10 bytes gives 80 pixels, or
  // 75 with swapped axes; one of 4 bytes gives 32 and is raised to the minimum of 50.
  const double pixels_per_byte = axes_swapped ? 7.5 : 8;
  for (int column = 0; column < 2; ++column) {
    const int width = static_cast<int>(static_cast<double>(widest[column]) * pixels_per_byte);
    rt::GridSetColumnWidth(grid, column, std::max(width, 50));
  }
}

// The sums run from row 2 to the row above the last, with the last row as their target, so this
// has to follow the final row count.
void SetupTotalRow(rt::GridHandle grid) {
  const int last = LastRow(grid);
  rt::GridMerge(grid, last, 0, last, 1);
  rt::GridSetCellText(grid, last, 0, "合计");
  for (int column : kTotalledColumns) rt::GridSetColumnSum(grid, column, kMatrixFirstDataRow, last - 1, last);
}

void ClearColumnTotals(rt::GridHandle grid) {
  for (int column : kTotalledColumns) rt::GridRemoveColumnSum(grid, column);
}

// Replaces the grid's contents with one record and leaves the table positioned on it. The steps
// first undo what the previous load tied to its own rows, then build the new rows, and set the
// locks last. warehouse_index counts from 1.
GoodsMatrixLoad LoadGoodsMatrix(const GoodsModule& module, rt::TableFile& table, int record,
                                rt::GridHandle grid, bool axes_swapped, int warehouse_index) {
  // The previous load locked its totals row. It is unlocked while its position is still known,
  // since the same row number may be a data row for the new item.
  if (rt::GridRowCount(grid) > 2) {
    const int last = LastRow(grid);
    rt::GridSetReadOnly(grid, last, 0, last, rt::GridColumnCount(grid) - 1, false);
  }
  ClearColumnTotals(grid);
  // The formulas an edit armed would add the last item's share into the new item's totals.
  for (int column : {mc::kTotalQuantity, mc::kTotalAmount, mc::kAverageCost})
    rt::GridRemoveColumnFormula(grid, column);
  table.Goto(record);
  // Cutting back to the two header rows drops the previous item's data before new rows are added.
  rt::GridSetRowCount(grid, 2);

  const ExtensionFlags flags = ExtensionFlags::Parse(table.ReadText("扩展方式"));
  const std::string header_text = table.ReadText("表头");
  const MatrixHeader header = ParseMatrixHeader(header_text);
  const int rows = header.RowCount();
  const int columns = header.ColumnCount();
  // The counts go back as texts, the form in which ColumnToMatrixText reads them.
  GoodsMatrixLoad load{{std::to_string(rows), std::to_string(columns)}, {}, {}};

  const WarehouseList& warehouses = module.Warehouses();
  std::optional<StockColumnPair> pair;
  // Index 0 (no warehouse chosen) or one past the list leaves the pair unset, and the warehouse's
  // quantity and amount are then taken as empty texts.
  if (warehouse_index >= 1 && static_cast<std::size_t>(warehouse_index) <= warehouses.size())
    pair = StockColumnPairOf(warehouses[static_cast<std::size_t>(warehouse_index) - 1].code, warehouse_index);
  const std::string quantity = pair ? table.ReadText(pair->quantity) : std::string();
  const std::string amount = pair ? table.ReadText(pair->amount) : std::string();

  if (!flags.IsMatrix()) {
    // A plain item uses two header rows, one data row and a totals row. The totals row gets height
    // 0 and the label columns width 0, as they would only repeat the single data row.
    rt::GridSetRowCount(grid, 4);
    rt::GridSetRowHeight(grid, 3, 0);
    rt::GridSetColumnWidth(grid, 0, 0);
    rt::GridSetColumnWidth(grid, 1, 0);
    SetupTotalRow(grid);
    // A plain item's stock and price, stored with noise or sub-cent by an older build, show as
    // their rounded figures.
    const std::pair<int, std::string> cells[] = {
        {0, "综合"},
        {1, "综合"},
        {mc::kQuantity, QuantityTextOf(quantity)},
        {mc::kAmount, CentsTextOf(amount)},
        {mc::kTotalQuantity, QuantityTextOf(table.ReadText("合计数量"))},
        {mc::kTotalAmount, CentsTextOf(table.ReadText("合计金额"))},
        {mc::kPrice, CentsTextOf(table.ReadText("价格"))},
        {mc::kArticleCode, table.ReadText("总条码")},
        {mc::kDetailText, table.ReadText("图片")},
    };
    for (const auto& [column, text] : cells) rt::GridSetCellText(grid, kMatrixFirstDataRow, column, text);
    // The other warehouses' share, as for a matrix item: the formulas armed for an edit of
    // columns 2 and 3 add it back, so the totals keep the other warehouses' stock.
    rt::GridSetCellText(grid, kMatrixFirstDataRow, mc::kOtherQuantity,
                        QuantityText(CellNumber(grid, kMatrixFirstDataRow, mc::kTotalQuantity) -
                                     CellNumber(grid, kMatrixFirstDataRow, mc::kQuantity)));
    rt::GridSetCellText(grid, kMatrixFirstDataRow, mc::kOtherAmount,
                        MoneyText(CellNumber(grid, kMatrixFirstDataRow, mc::kTotalAmount) -
                                  CellNumber(grid, kMatrixFirstDataRow, mc::kAmount)));
  } else {
    rt::GridSetCellText(grid, 0, axes_swapped ? 1 : 0, module.VerticalAxisCaption());
    rt::GridSetCellText(grid, 0, axes_swapped ? 0 : 1, module.HorizontalAxisCaption());
    // Two header rows and one totals row are added to the cells: a 2 by 3 matrix has 9 rows, with
    // data in rows 2 to 7 and totals in row 8.
    rt::GridSetRowCount(grid, rows * columns + 3);
    // Only with an amount in each cell can each row divide its own total amount by its total
    // quantity; otherwise one average is worked out further down.
    if (flags.AmountsPerCell())
      rt::GridSetColumnFormula(grid, mc::kAverageCost, mc::kTotalAmount, '/', mc::kTotalQuantity);
    SetupTotalRow(grid);
    FillMatrixLabels(grid, axes_swapped, header, MatrixCellNames(flags, header_text, table.ReadText("内容")));
    // Values kept once for the item stand in a cell merged over the data rows; an item without
    // cells has none.
    const bool has_cells = rows > 0 && columns > 0;
    const auto per_cell_or_merged = [&](bool per_cell, int column, const std::string& text) {
      if (per_cell) {
        WriteMatrixColumn(grid, text, column, false, rows, columns);
      } else if (has_cells) {
        const FigureRounding rounding = RoundingOf(column);
        WriteMerged(grid, column, rounding ? StoredFigureText(text, rounding) : text);
      }
    };
    // The chosen warehouse goes first and the sum over all warehouses second; the second call
    // recomputes the difference with both figures present.
    WriteMatrixColumn(grid, quantity, mc::kQuantity, true, rows, columns);
    WriteMatrixColumn(grid, SumAllWarehouses(table, StockValue::kQuantity, warehouses, rows, columns),
                      mc::kTotalQuantity, true, rows, columns);
    if (flags.AmountsPerCell()) {
      WriteMatrixColumn(grid, amount, mc::kAmount, true, rows, columns);
      WriteMatrixColumn(grid, SumAllWarehouses(table, StockValue::kAmount, warehouses, rows, columns),
                        mc::kTotalAmount, true, rows, columns);
    } else if (has_cells) {
      const int last = LastRow(grid);
      // With one amount for the whole item there are no cells to add up, so the total is read from
      // the record's own field.
      const std::string total_amount = CentsTextOf(table.ReadText("合计金额"));
      WriteMerged(grid, mc::kAmount, CentsTextOf(amount));
      WriteMerged(grid, mc::kTotalAmount, total_amount);
      // The merge is made now with an empty text; the difference is filled in below, once both
      // amounts can be read from the grid.
      WriteMerged(grid, mc::kOtherAmount, {});
      WriteMerged(grid, mc::kAverageCost, {});
      // WriteMerged stops above the totals row, so that row is given the item's amounts directly.
      rt::GridSetCellText(grid, last, mc::kAmount, CentsTextOf(amount));
      rt::GridSetCellText(grid, last, mc::kTotalAmount, total_amount);
      rt::GridSetCellText(grid, kMatrixFirstDataRow, mc::kOtherAmount,
                          MoneyText(CellNumber(grid, kMatrixFirstDataRow, mc::kTotalAmount) -
                                    CellNumber(grid, kMatrixFirstDataRow, mc::kAmount)));
    }
    per_cell_or_merged(flags.PricesPerCell(), mc::kPrice, table.ReadText("价格"));
    per_cell_or_merged(flags.CodesPerCell(), mc::kArticleCode, table.ReadText("总条码"));
    per_cell_or_merged(flags.DescriptionsPerCell(), mc::kDetailText, table.ReadText("图片"));
    if (!flags.DescriptionsPerCell() && has_cells) WriteMerged(grid, mc::kPicture, {});
  }

  const int last = LastRow(grid);
  const int last_column = rt::GridColumnCount(grid) - 1;
  // This range includes the totals row, which is locked again further down; that lock has to come
  // after this line.
  rt::GridSetReadOnly(grid, kMatrixFirstDataRow, mc::kQuantity, last, mc::kAmount, false);
  rt::GridSetReadOnly(grid, kMatrixFirstDataRow, mc::kPicture, last, mc::kPicture, true);
  // One average for the whole item, from the figures in the totals row: an amount of 50 over a
  // quantity of 4 gives 12.5. A quantity within 1e-7 of zero is skipped to avoid dividing by it,
  // and the cell stays as it was.
  if (!flags.AmountsPerCell()) {
    const double total_quantity = CellNumber(grid, last, mc::kTotalQuantity);
    if (std::abs(total_quantity) > 1e-7) {
      rt::GridSetCellText(grid, kMatrixFirstDataRow, mc::kAverageCost,
                          MoneyText(CellNumber(grid, last, mc::kTotalAmount) / total_quantity));
    }
  }
  rt::GridSetReadOnly(grid, kMatrixFirstDataRow, mc::kTotalQuantity, last - 1, mc::kAverageCost, true);
  rt::GridSetBackColour(grid, kMatrixFirstDataRow, mc::kQuantity, last - 1, mc::kPicture, kMatrixDataColour);
  // Locking the totals row is the last change to the grid, as the calls above set the lock state
  // of overlapping ranges.
  if (rt::GridRowCount(grid) > 2) rt::GridSetReadOnly(grid, last, 0, last, last_column, true);

  load.code = table.ReadText("商品编号");
  load.name = table.ReadText("商品名称");
  return load;
}

}  // namespace tarvin
