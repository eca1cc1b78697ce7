/*
 * Fills, refreshes and saves a grid with one row per goods item, showing one warehouse's stock
 * beside the totals of all warehouses. The share of the other warehouses sits in two extra
 * columns, so that formulas can keep the totals right during an edit; the save works the totals
 * out again from the goods record. The header is built first, then a category is filled, and after
 * that warehouse changes, edits and saves work on the filled rows. Filling reads the view table,
 * while refreshing and saving go to the goods table and match rows by goods code. Only rows with
 * eight flags carry stock.
 */
#include "stock/basic_stock.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/money.h"
#include "goods/article_code.h"
#include "goods/goods_changes.h"
#include "goods/goods_grid_helpers.h"
#include "goods/matrix_text.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "stock/goods_matrix.h"
#include "stock/stock_view.h"

namespace tarvin {

namespace bc = basic_column;

namespace {

// Rows 0 and 1 are the header, so record 1 lands in row 2.
constexpr int kFirstDataRow = 2;
constexpr int kNumberColumns[] = {bc::kQuantity,    bc::kAmount,        bc::kTotalQuantity, bc::kTotalAmount,
                                  bc::kAverageCost, bc::kOtherQuantity, bc::kOtherAmount};

double Difference(rt::GridHandle grid, int row, int left, int right) {
  return rt::TextToNumber(rt::GridCellText(grid, row, left)) -
         rt::TextToNumber(rt::GridCellText(grid, row, right));
}

// Works from the cells, not the table, so the row's own and total figures must be set first. A
// total of 12 with 5 in this warehouse leaves 7 for the others.
void SetOthers(rt::GridHandle grid, int row) {
  rt::GridSetCellText(grid, row, bc::kOtherQuantity,
                      QuantityText(Difference(grid, row, bc::kTotalQuantity, bc::kQuantity)));
  rt::GridSetCellText(grid, row, bc::kOtherAmount,
                      MoneyText(Difference(grid, row, bc::kTotalAmount, bc::kAmount)));
}

// A row's stock figures as the goods table holds them, each shown as its rounded figure: stock an
// older build stored with noise or sub-cent shows, and is saved again, as what the other readers
// count.
void SetStockCells(rt::GridHandle grid, int row, const rt::TableFile& goods,
                   const std::optional<StockColumnPair>& pair) {
  // Without a column pair for the warehouse its own two cells are left alone, and only the totals
  // are written.
  if (pair) {
    rt::GridSetCellText(grid, row, bc::kQuantity, QuantityTextOf(goods.ReadText(pair->quantity)));
    rt::GridSetCellText(grid, row, bc::kAmount, CentsTextOf(goods.ReadText(pair->amount)));
  }
  rt::GridSetCellText(grid, row, bc::kTotalQuantity, QuantityTextOf(goods.ReadText("合计数量")));
  rt::GridSetCellText(grid, row, bc::kTotalAmount, CentsTextOf(goods.ReadText("合计金额")));
}

// Leaves out the 合计 row at the bottom. Three goods make 6 rows, so the last data row is 4; a grid
// of the header alone gives 0, which is below kFirstDataRow, and loops over the data rows do not
// run.
int LastDataRow(rt::GridHandle grid) { return rt::GridRowCount(grid) - 2; }

// The goods table's record number of every goods code, the first record of a code winning.
std::unordered_map<std::string, int> RecordsByCode(rt::TableFile& goods) {
  std::unordered_map<std::string, int> records;
  // This moves the table's current record, so callers must use Goto before they read a particular
  // row's record.
  for (bool more = goods.First(); more; more = goods.Next())
    records.emplace(goods.ReadText("商品编号"), goods.RecordNumber());
  return records;
}

}  // namespace

void BuildBasicStockHeader(rt::GridHandle grid) {
  rt::GridSetColumnCount(grid, kBasicGridColumns);
  rt::GridSetRowCount(grid, 2);
  rt::GridSetFixedRows(grid, 2);
  const char* const merged_titles[] = {"商品编号", "商品名称", "扩展", "上限", "下限", "总条码"};
  // The first six columns have one title across both header rows; merged_titles needs an entry for
  // each column up to kArticleCode.
  for (int column = 0; column <= bc::kArticleCode; ++column) {
    rt::GridMerge(grid, 0, column, 1, column);
    rt::GridSetCellText(grid, 0, column, merged_titles[column]);
  }
  // The text of this merged cell is left out here, because FillBasicStockGrid writes the title it
  // is given into it.
  rt::GridMerge(grid, 0, bc::kQuantity, 0, bc::kAmount);
  rt::GridMerge(grid, 0, bc::kTotalQuantity, 0, bc::kAverageCost);
  rt::GridSetCellText(grid, 0, bc::kTotalQuantity, "各仓库合计");
  const std::pair<int, const char*> second_row[] = {
      {bc::kQuantity, "库存数量"}, {bc::kAmount, "库存金额"},      {bc::kTotalQuantity, "库存数量"},
      {bc::kUnit, "计量单位"},     {bc::kTotalAmount, "库存金额"}, {bc::kAverageCost, "平均进价"}};
  for (const auto& [column, text] : second_row) rt::GridSetCellText(grid, 1, column, text);
  const std::pair<int, const char*> tall[] = {{bc::kPrice, "标价"}, {bc::kPicture, "图片"}};
  for (const auto& [column, text] : tall) {
    rt::GridMerge(grid, 0, column, 1, column);
    rt::GridSetCellText(grid, 0, column, text);
  }
  // These three columns have a default width of 0. They hold what the other routines need per row:
  // the detail text and the other warehouses' share of quantity and amount.
  rt::GridSetCellText(grid, 0, bc::kDetailText, "图片路径");
  rt::GridSetCellText(grid, 0, bc::kOtherQuantity, "小计数量");
  rt::GridSetCellText(grid, 0, bc::kOtherAmount, "小计金额");
  FormatGridHeader(grid, 2);
  for (int column : kNumberColumns) {
    rt::GridSetColumnKind(grid, column, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(grid, column, 2);
  }
  rt::GridSetColumnKind(grid, bc::kPicture, rt::kGridColumnPicture);
  // The average follows the totals by itself: 150 in amount over 12 in quantity shows 12.5. Unlike
  // the two total formulas, this one is never removed in this code.
  rt::GridSetColumnFormula(grid, bc::kAverageCost, bc::kTotalAmount, '/', bc::kTotalQuantity);
}

void FillBasicStockGrid(GoodsModule& module, rt::GridHandle grid, std::string_view title,
                        int warehouse_index) {
  AdjustStockGridColumns(grid);
  // An earlier edit may have armed these two formulas. They go before any cell is written, or they
  // would recompute the totals from a half-filled row.
  rt::GridRemoveColumnFormula(grid, bc::kTotalQuantity);
  rt::GridRemoveColumnFormula(grid, bc::kTotalAmount);
  // Cutting the grid back to its header drops the rows of the category shown before.
  rt::GridSetRowCount(grid, 2);
  rt::GridSetCellText(grid, 0, bc::kQuantity, title);
  rt::GridSetCellText(grid, 0, bc::kTotalQuantity, "各仓库合计");
  const std::optional<StockColumnPair> pair = WarehousePair(module, warehouse_index);
  rt::TableFile* view = module.CurrentTable(module.TableSet().view);
  const int records = view == nullptr ? 0 : view->RecordCount();
  // Two header rows, one row per record and the totals row: 3 records give 6 rows, with goods in
  // rows 2 to 4 and 合计 in row 5.
  rt::GridSetRowCount(grid, 2 + records + 1);
  std::vector<int> eight_flag_rows;
  for (int record = 1; record <= records && view->Goto(record); ++record) {
    const int row = record + 1;
    const std::string flags = view->ReadText("扩展方式");
    const std::pair<int, const char*> fields[] = {{bc::kCode, "商品编号"},
                                                  {bc::kName, "商品名称"},
                                                  {bc::kUpperLimit, "库存上限"},
                                                  {bc::kLowerLimit, "库存下限"}};
    for (const auto& [column, field] : fields) rt::GridSetCellText(grid, row, column, view->ReadText(field));
    rt::GridSetCellText(grid, row, bc::kFlags, flags);
    // Other goods keep just the texts written above. They are not put in eight_flag_rows, so they
    // also stay locked and uncoloured below.
    if (!HasEightFlags(flags)) continue;
    eight_flag_rows.push_back(row);
    SetStockCells(grid, row, *view, pair);
    rt::GridSetCellText(grid, row, bc::kPrice, CentsTextOf(view->ReadText("价格")));
    rt::GridSetCellText(grid, row, bc::kDetailText, view->ReadText("图片"));
    rt::GridSetCellText(grid, row, bc::kUnit, ListUnit(view->ReadText("单位"), flags));
    // Comes after SetStockCells, whose cells it subtracts.
    SetOthers(grid, row);
  }
  const int last = rt::GridRowCount(grid) - 1;
  rt::GridSetCellText(grid, last, bc::kCode, "合计");
  rt::GridSetColumnSum(grid, bc::kAmount, kFirstDataRow, last - 1, last);
  rt::GridSetColumnSum(grid, bc::kTotalAmount, kFirstDataRow, last - 1, last);
  const int last_column = kBasicGridColumns - 1;
  // Everything is locked first and the editable cells are opened afterwards; in the other order
  // this call would lock them again.
  rt::GridSetReadOnly(grid, kFirstDataRow, 0, last, last_column, true);
  // Only rows that show stock take typed stock: the save writes no other row.
  for (const int row : eight_flag_rows) {
    rt::GridSetBackColour(grid, row, bc::kQuantity, row, bc::kAmount, kMatrixDataColour);
    // The colour runs on to the picture column, but only the price is unlocked in this part of the
    // row.
    rt::GridSetBackColour(grid, row, bc::kPrice, row, bc::kPicture, kMatrixDataColour);
    rt::GridSetReadOnly(grid, row, bc::kQuantity, row, bc::kAmount, false);
    rt::GridSetReadOnly(grid, row, bc::kPrice, row, bc::kPrice, false);
  }
}

void RefreshBasicWarehouseColumns(GoodsModule& module, rt::GridHandle grid, int warehouse_index) {
  // Only the header is there, so no category has been filled and there is nothing to refresh.
  if (rt::GridRowCount(grid) <= 2) return;
  const std::optional<StockColumnPair> pair = WarehousePair(module, warehouse_index);
  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  // Checked before the formulas are removed, so an unknown warehouse or an unavailable goods table
  // leaves the grid as it was.
  if (goods == nullptr || !pair) return;
  // The formulas would add the old warehouse's share back while the columns are rewritten.
  rt::GridRemoveColumnFormula(grid, bc::kTotalQuantity);
  rt::GridRemoveColumnFormula(grid, bc::kTotalAmount);
  // Saves write the goods table only, so the rows are read from there, each by its code.
  const std::unordered_map<std::string, int> records = RecordsByCode(*goods);
  for (int row = kFirstDataRow; row <= LastDataRow(grid); ++row) {
    if (!HasEightFlags(rt::GridCellText(grid, row, bc::kFlags))) continue;
    const auto found = records.find(rt::GridCellText(grid, row, bc::kCode));
    if (found == records.end() || !goods->Goto(found->second)) continue;
    SetStockCells(grid, row, *goods, pair);
    // The others' share depends on the chosen warehouse: with a total of 12, moving from a
    // warehouse holding 5 to one holding 2 changes it from 7 to 10.
    SetOthers(grid, row);
  }
}

// Both formulas are armed whichever of the two columns is edited. They rely on the others' share
// already being in the row: with 7 elsewhere, typing 8 here makes the total 15. An edit in another
// column changes no formula.
void ArmBasicStockFormulas(rt::GridHandle grid, int column) {
  if (column != bc::kQuantity && column != bc::kAmount) return;
  rt::GridSetColumnFormula(grid, bc::kTotalQuantity, bc::kQuantity, '+', bc::kOtherQuantity);
  rt::GridSetColumnFormula(grid, bc::kTotalAmount, bc::kAmount, '+', bc::kOtherAmount);
}

namespace {

// With `give_code` the item, which has no 总条码 yet, is given its goods code as its scan code; a
// code typed for the item in the stock sheet stays.
// `table` stands at the row's record.
std::vector<rt::FieldValue> RowValues(const rt::TableFile& table, rt::GridHandle grid, int row,
                                      const StockColumnPair& pair, bool give_code) {
  const auto cell = [grid, row](int column) { return rt::Value(rt::GridCellText(grid, row, column)); };
  // The totals are this warehouse's figure with what the others hold at the save, rounded by their
  // rule: the others' share the grid read at its load may have changed since.
  const auto total = [&](int column, rt::FieldRef total_field, rt::FieldRef mine, FigureRounding rounding) {
    // The record must still hold its old figures when this runs, since the others' share comes
    // from them. If it holds 20 in all and 5 here, the others have 15, and a typed 8 is saved with
    // a total of 23.
    return rt::Value(StockTotalAtSave(false, rt::GridCellText(grid, row, column), table.ReadText(total_field),
                                      table.ReadText(mine), 0, 0, rounding));
  };
  // The quantity, amount and price cells go in as their text stands, so ReadBasicStockFigures
  // should have put them into number form before.
  std::vector<rt::FieldValue> values = {
      {rt::FieldRef(pair.quantity), cell(bc::kQuantity)},
      {"合计数量",
       total(bc::kQuantity, rt::FieldRef("合计数量"), rt::FieldRef(pair.quantity), RoundQuantity)},
      {rt::FieldRef(pair.amount), cell(bc::kAmount)},
      {"合计金额", total(bc::kAmount, rt::FieldRef("合计金额"), rt::FieldRef(pair.amount), Cents)},
      {"价格", cell(bc::kPrice)},
      {"图片", cell(bc::kDetailText)}};
  if (give_code)
    values.push_back(ArticleCodeValue(PlainArticleCode({}, {}, rt::GridCellText(grid, row, bc::kCode))));
  return values;
}

// Writes every saved row into one table inside one write group; `record_of` names each row's
// record (0: skip the row). A failure rolls the group back.
template <typename RecordOf>
bool WriteRows(rt::TableFile& table, rt::GridHandle grid, const StockColumnPair& pair,
               const BasicSaveOptions& options, RecordOf record_of) {
  // An item without a scan code gets its goods code, unless another item holds that code as a
  // 货号: a scan would then sell either. Asked before the write group, which reads no other record.
  std::vector<char> give_code(static_cast<std::size_t>(std::max(LastDataRow(grid) + 1, 0)), 0);
  // First pass, which only decides and writes nothing. give_code is indexed by grid row, hence its
  // size of last data row plus one. A row that cannot be judged here keeps 0 and gets no code.
  for (int row = kFirstDataRow; row <= LastDataRow(grid); ++row) {
    const int record = record_of(row);
    // A 总条码 made up of spaces counts as none, because the text is trimmed before the test.
    if (record <= 0 || !HasEightFlags(rt::GridCellText(grid, row, bc::kFlags)) || !table.Goto(record) ||
        !rt::Trim(table.ReadText("总条码")).empty())
      continue;
    const std::string code = table.ReadText("商品编号");
    give_code[static_cast<std::size_t>(row)] =
        GoodsCodeClashOf(table, code, code, GoodsCodeUse::kArticleCode) == GoodsCodeClash::kNone;
  }
  if (!table.Begin()) return false;
  // Second pass, which writes. The rows passed over are those without eight flags, the same ones
  // the grid keeps locked.
  for (int row = kFirstDataRow; row <= LastDataRow(grid); ++row) {
    if (!HasEightFlags(rt::GridCellText(grid, row, bc::kFlags))) continue;
    const int record = record_of(row);
    // A row whose code has no goods record (0) counts as not written, so it undoes the whole save
    // and is not skipped. fail_at_row counts data rows from 1, so grid row 2 is 1, and its default
    // of 0 matches no row.
    const bool written =
        record > 0 && row - 1 != options.fail_at_row && table.Goto(record) &&
        table.Write(RowValues(table, grid, row, pair, give_code[static_cast<std::size_t>(row)] != 0));
    if (!written) {
      table.Rollback();
      return false;
    }
  }
  return table.Commit();
}

}  // namespace

std::string BasicDetailRowRefusal(rt::GridHandle grid, int row) {
  // Header rows, and any row of a grid that holds only its header, get this same answer as the
  // totals row.
  if (row < kFirstDataRow || row > LastDataRow(grid)) return "合计行没有商品详情，详情未保存";
  if (!HasEightFlags(rt::GridCellText(grid, row, bc::kFlags)))
    return "该商品的扩展方式不是8项，本表不存它的库存和详情，详情未保存";
  return {};
}

// Call it before SaveBasicStock, which takes the cell texts as they are. The row test keeps the 合计
// row out, since its figures are sums and not typed.
std::optional<dialogs::CellRefusal> ReadBasicStockFigures(rt::GridHandle grid) {
  const int last = LastDataRow(grid);
  return dialogs::ReadFigureCells(grid, kFirstDataRow,
                                  {{bc::kQuantity, FigureKind::kQuantity, "库存数量", 0.0},
                                   {bc::kAmount, FigureKind::kAmount, "库存金额", 0.0},
                                   {bc::kPrice, FigureKind::kAmount, "标价", 0.0}},
                                  [last](int row, int) { return row <= last; });
}

// Nothing is written until the category, the warehouse's columns and the goods table have all been
// checked. The missing category is tested first because it has its own outcome and message.
BasicSaveOutcome SaveBasicStock(GoodsModule& module, rt::GridHandle grid, int warehouse_index,
                                bool category_loaded, const BasicSaveOptions& options) {
  if (!category_loaded) return BasicSaveOutcome::kNoCategory;
  const std::optional<StockColumnPair> pair = WarehousePair(module, warehouse_index);
  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  if (!pair || goods == nullptr) return BasicSaveOutcome::kFailed;
  // Built once for the whole save. The record numbers stay valid throughout, as the save only
  // rewrites fields of existing records.
  const std::unordered_map<std::string, int> records = RecordsByCode(*goods);
  const bool saved = WriteRows(*goods, grid, *pair, options, [&records, grid](int row) {
    const auto found = records.find(rt::GridCellText(grid, row, bc::kCode));
    // 0 stands for "no such record"; real record numbers start at 1.
    return found == records.end() ? 0 : found->second;
  });
  if (!saved) return BasicSaveOutcome::kFailed;
  // Sent only after the commit, so listeners that read the table again find the saved figures, and
  // a failed save announces nothing.
  module.GoodsChanged().Notify(RecordChange::kMany);
  return BasicSaveOutcome::kSaved;
}

// `reason` is used for a failure only; the other two outcomes have fixed texts.
std::string BasicSaveMessage(BasicSaveOutcome outcome, std::string_view reason) {
  switch (outcome) {
    case BasicSaveOutcome::kSaved:
      return "保存成功！";
    case BasicSaveOutcome::kNoCategory:
      return "请先选择分类";
    case BasicSaveOutcome::kFailed:
      return FailureText(reason, "保存失败！");
  }
  return {};
}

}  // namespace tarvin
