/*
 * Builds, fills and refreshes the stock list grid, and finds the goods record behind one of its
 * rows. The fill walks the view table and leaves record n in row n + 1, a layout that the row walk
 * and the lookup use as their first guess. Both refreshes share that walk and rewrite stock
 * columns in place, without changing the rows. They take a record's figure through StockFieldTotal
 * with the item's flags and skip goods that fail HasEightFlags. The header has to be built before
 * the fill, which writes its titles into the merged header cells.
 */
#include "stock/stock_list.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "goods/goods_grid_helpers.h"
#include "goods/goods_lookup.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/table/table.h"
#include "stock/goods_matrix.h"
#include "stock/stock_view.h"

namespace tarvin {

namespace sc = stock_list_column;

namespace {

// Rows 0 and 1 are the header, so a list row's record number in the view is row - 1: row 2 shows
// record 1.
constexpr int kListFirstDataRow = 2;

void SetWarehouseColumns(rt::GridHandle grid, int row, const rt::TableFile& record,
                         const StockColumnPair& pair, const std::string& flags) {
  rt::GridSetCellText(grid, row, sc::kQuantity, StockFieldTotal(record.ReadText(pair.quantity), 1, flags));
  rt::GridSetCellText(grid, row, sc::kAmount, StockFieldTotal(record.ReadText(pair.amount), 2, flags));
}

// The chosen warehouse's and all warehouses' stock of a goods item with eight flags.
void SetStockColumns(rt::GridHandle grid, int row, const rt::TableFile& record,
                     const std::optional<StockColumnPair>& pair, const std::string& flags) {
  // With no pair for the warehouse, columns 6 and 7 keep what they show. The totals over all
  // warehouses do not depend on the choice and are still written.
  if (pair) SetWarehouseColumns(grid, row, record, *pair, flags);
  rt::GridSetCellText(grid, row, sc::kTotalQuantity, StockFieldTotal(record.ReadText("合计数量"), 1, flags));
  rt::GridSetCellText(grid, row, sc::kTotalAmount, StockFieldTotal(record.ReadText("合计金额"), 2, flags));
}

// Each listed goods row (those showing `code`, or every one for an empty code) with its item's
// record, found by the code the row shows (FindListedGoods): a rebuild of the goods table leaves
// the view empty under the list. A notice may come from inside a writer that goes on with the
// module's current table and the goods table's cursor, so both are put back.
template <typename Each>
void ForEachListedRecord(GoodsModule& module, rt::GridHandle grid, std::string_view code, const Each& each) {
  // Remembered before the CurrentTable calls below, so that what is put back at the end is the
  // caller's table and not one chosen here.
  const std::string current = module.Tables().Current().Path();
  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  const int goods_record = goods != nullptr ? goods->RecordNumber() : 0;
  // The last grid row holds the totals. With 3 items the grid has 6 rows, the data in rows 2 to 4
  // and the totals in row 5; a list cut to its header gives 0 and the loop does not run.
  const int last_data_row = rt::GridRowCount(grid) - 2;
  // Once the view no longer holds a row's item, every row is looked up by code: one pass over the
  // goods table, not one search per row.
  std::optional<std::unordered_map<std::string, int>> goods_by_code;
  for (int row = kListFirstDataRow; row <= last_data_row; ++row) {
    const std::string shown = rt::GridCellText(grid, row, sc::kCode);
    if (!code.empty() && shown != code) continue;
    rt::TableFile* view = module.CurrentTable(module.TableSet().view);
    // The position alone proves nothing after a rebuild, so the record counts only while it still
    // carries the code shown. The view's cursor stays on the last record tried; only the goods
    // table's is put back.
    if (view != nullptr && view->Goto(row - 1) && view->ReadText("商品编号") == shown) {
      each(row, *view);
      continue;
    }
    if (goods == nullptr) continue;
    // Built at the first row the view cannot answer and kept for the rows after it, so a refresh
    // that finds its items by position does not pay for the pass.
    if (!goods_by_code) {
      goods_by_code.emplace();
      // emplace leaves a key that is already there, so of two records with the same code the first
      // in table order is used.
      for (bool more = goods->First(); more; more = goods->Next())
        goods_by_code->emplace(goods->ReadText("商品编号"), goods->RecordNumber());
    }
    const auto found = goods_by_code->find(shown);
    // An item found in neither table leaves its row's old figures standing.
    if (found != goods_by_code->end() && goods->Goto(found->second)) each(row, *goods);
  }
  // Both the pass above and the Goto calls moved this cursor, so it is restored after the last row
  // and not inside the loop.
  if (goods != nullptr) goods->Goto(goods_record);
  if (!current.empty()) module.Tables().MakeCurrent(current);
}

}  // namespace

// Columns 0 to 5 have one caption each over both header rows. Columns 6 to 7 and 8 to 11 are two
// groups merged only across row 0, which leaves row 1 free for the captions of their columns.
void BuildNavigatorHeader(rt::GridHandle grid, std::string_view view_title) {
  rt::GridSetColumnCount(grid, kStockListColumns);
  rt::GridSetRowCount(grid, 2);
  rt::GridSetFixedRows(grid, 2);
  const char* const merged[] = {"编号", "名称", "扩展", "上限", "下限", "总条码"};
  for (int column = 0; column <= sc::kArticleCode; ++column) {
    rt::GridMerge(grid, 0, column, 1, column);
    rt::GridSetCellText(grid, 0, column, merged[column]);
  }
  rt::GridMerge(grid, 0, sc::kQuantity, 0, sc::kAmount);
  rt::GridSetCellText(grid, 0, sc::kQuantity, view_title);
  rt::GridMerge(grid, 0, sc::kTotalQuantity, 0, sc::kAverageCost);
  rt::GridSetCellText(grid, 0, sc::kTotalQuantity, "各仓库合计");
  const std::pair<int, const char*> second_row[] = {
      {sc::kQuantity, "库存数量"}, {sc::kAmount, "库存金额"},      {sc::kTotalQuantity, "库存数量"},
      {sc::kUnit, "计量单位"},     {sc::kTotalAmount, "库存金额"}, {sc::kAverageCost, "平均进价"}};
  for (const auto& [column, text] : second_row) rt::GridSetCellText(grid, 1, column, text);
  FormatGridHeader(grid, 2);
  for (int column : {sc::kAmount, sc::kTotalQuantity, sc::kTotalAmount, sc::kAverageCost}) {
    rt::GridSetColumnKind(grid, column, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(grid, column, 2);
  }
  // The grid works this column out itself, so the fill and the refreshes write no text there: a
  // total amount of 300 and a total quantity of 12 show 25.00.
  rt::GridSetColumnFormula(grid, sc::kAverageCost, sc::kTotalAmount, '/', sc::kTotalQuantity);
}

void FillStockNavigator(GoodsModule& module, rt::GridHandle grid, std::string_view title, int warehouse_index,
                        bool mark_limits) {
  AdjustStockGridColumns(grid);
  // Cutting the grid to its header first drops the rows of the earlier list before the new ones
  // are added.
  rt::GridSetRowCount(grid, 2);
  rt::GridSetCellText(grid, 0, sc::kQuantity, title);
  rt::GridSetCellText(grid, 0, sc::kTotalQuantity, "各仓库合计");
  const std::optional<StockColumnPair> pair = WarehousePair(module, warehouse_index);
  rt::TableFile* view = module.CurrentTable(module.TableSet().view);
  const int records = view == nullptr ? 0 : view->RecordCount();
  // Header, records and totals row: 5 records make 8 rows with the totals in row 7. A missing view
  // table counts as 0 records and leaves 3 rows.
  rt::GridSetRowCount(grid, 2 + records + 1);
  int row = kListFirstDataRow;
  for (bool more = records > 0 && view->First(); more; more = view->Next(), ++row) {
    const std::string flags = view->ReadText("扩展方式");
    rt::GridSetCellText(grid, row, sc::kCode, view->ReadText("商品编号"));
    rt::GridSetCellText(grid, row, sc::kName, view->ReadText("商品名称"));
    rt::GridSetCellText(grid, row, sc::kFlags, flags);
    rt::GridSetCellText(grid, row, sc::kUpperLimit, view->ReadText("库存上限"));
    rt::GridSetCellText(grid, row, sc::kLowerLimit, view->ReadText("库存下限"));
    // Such goods still show code, name, flags and limits; their stock and unit cells stay blank.
    if (!HasEightFlags(flags)) continue;
    SetStockColumns(grid, row, *view, pair, flags);
    rt::GridSetCellText(grid, row, sc::kUnit, ListUnit(view->ReadText("单位"), flags));
  }
  const int last = rt::GridRowCount(grid) - 1;
  rt::GridSetCellText(grid, last, sc::kCode, "合计");
  // Comes after the loop because it is given the limit and total quantity columns, which the loop
  // has just filled.
  if (mark_limits) MarkStockLimitRows(sc::kUpperLimit, sc::kLowerLimit, sc::kTotalQuantity, grid);
  rt::GridSetColumnSum(grid, sc::kAmount, kListFirstDataRow, last - 1, last);
  rt::GridSetColumnSum(grid, sc::kTotalAmount, kListFirstDataRow, last - 1, last);
  // Without records last is 2, and last - 1 would be header row 1, so nothing is tinted.
  if (last - 1 >= kListFirstDataRow)
    rt::GridSetBackColour(grid, kListFirstDataRow, sc::kQuantity, last - 1, sc::kAmount, kMatrixDataColour);
}

void RefreshWarehouseColumns(GoodsModule& module, rt::GridHandle grid, int warehouse_index) {
  const std::optional<StockColumnPair> pair = WarehousePair(module, warehouse_index);
  // Only the chosen warehouse's columns are written here, so without a pair there is nothing to do
  // and the rows are not walked.
  if (!pair) return;
  ForEachListedRecord(module, grid, {}, [&](int row, const rt::TableFile& record) {
    const std::string flags = record.ReadText("扩展方式");
    if (HasEightFlags(flags)) SetWarehouseColumns(grid, row, record, *pair, flags);
  });
}

void RefreshStockRows(GoodsModule& module, rt::GridHandle grid, int warehouse_index, std::string_view code) {
  // Unlike RefreshWarehouseColumns this goes on without a pair, since a write may have changed the
  // totals over all warehouses too.
  const std::optional<StockColumnPair> pair = WarehousePair(module, warehouse_index);
  ForEachListedRecord(module, grid, code, [&](int row, const rt::TableFile& record) {
    const std::string flags = record.ReadText("扩展方式");
    if (HasEightFlags(flags)) SetStockColumns(grid, row, record, pair, flags);
  });
}

// Row 5 is first tried as view record 4 and accepted if the code matches. Otherwise the code is
// searched in the view and then in the goods table, so a view record wins where both hold the
// item. A header row or an item in neither gives the default result with a null table.
ListedGoodsRecord FindListedGoods(GoodsModule& module, rt::GridHandle list, int row) {
  if (row < kListFirstDataRow) return {};
  const std::string code = rt::GridCellText(list, row, sc::kCode);
  const GoodsTableSet& tables = module.TableSet();
  rt::TableFile* view = module.CurrentTable(tables.view);
  if (view != nullptr && view->Goto(row - 1) && view->ReadText("商品编号") == code) return {view, row - 1};
  for (const std::string* path : {&tables.view, &tables.goods}) {
    rt::TableFile* table = module.CurrentTable(*path);
    if (table == nullptr) continue;
    if (const int record = FindGoodsByCode(*table, code); record > 0) return {table, record};
  }
  return {};
}

// Header cells are included, so a header text changed after the texts were taken counts as a
// difference as well.
std::vector<std::string> SheetCellTexts(rt::GridHandle sheet) {
  std::vector<std::string> cells;
  for (int row = 0; row < rt::GridRowCount(sheet); ++row)
    for (int column = 0; column < rt::GridColumnCount(sheet); ++column)
      cells.push_back(rt::GridCellText(sheet, row, column));
  return cells;
}

std::string SavedElsewhereText(std::string_view code) {
  return "商品“" + std::string(code) + "”已在其他窗口保存，本窗口尚未保存的库存将放弃，商品重新读入";
}

}  // namespace tarvin
