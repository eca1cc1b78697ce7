/*
 * Moves stock figures between an editable grid and the goods and view tables. Rows 0 and 1 are
 * headers, data starts at row 2 and the last row holds the totals. For a save the caller first
 * runs ReadSheetFigures over the typed cells; SaveStockSheet then finds the warehouse and the
 * goods item, checks the article codes, turns the grid into field texts and writes both tables in
 * one change. The extension flags decide, column by column, whether a value stands once in row 2
 * or in each matrix cell. The other routines change only grids, so nothing they do is stored until
 * a save.
 */
#include "stock/stock_sheet.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "core/entry_fields.h"
#include "core/gone_record.h"
#include "core/key_holders.h"
#include "core/money.h"
#include "core/read_result.h"
#include "goods/article_code.h"
#include "goods/goods_changes.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "stock/stock_view.h"

namespace tarvin {

namespace mc = matrix_column;

namespace {

// The row under the two header rows. It is also where a value kept once for the whole item stands,
// as a merged range keeps its text in its top-left cell.
constexpr int kSheetFirstDataRow = 2;
constexpr std::string_view kChooseWarehouseToSave = "请重新选择仓库后再保存";

double SheetCellNumber(rt::GridHandle grid, int row, int column) {
  return rt::TextToNumber(rt::GridCellText(grid, row, column));
}

// With a value per cell the whole column is joined into one matrix text, its total included;
// otherwise row 2 alone holds the value.
std::string Column(bool per_cell, rt::GridHandle sheet, int column, const MatrixCounts& counts) {
  return per_cell ? ColumnToMatrixText(sheet, column, true, counts)
                  : rt::GridCellText(sheet, kSheetFirstDataRow, column);
}

// A total the grid's formula made (this warehouse's stock plus the others'), rounded by its rule.
std::string TotalColumn(bool per_cell, rt::GridHandle sheet, int column, const MatrixCounts& counts) {
  const std::string text = Column(per_cell, sheet, column, counts);
  // A matrix text is not a single number, so the rounding below applies only to a value kept once.
  if (per_cell) return text;
  return column == mc::kTotalQuantity ? QuantityTextOf(text) : CentsTextOf(text);
}

// The article codes the sheet gives its goods item, in cell order, blank cells left out.
std::vector<std::string> SheetArticleCodes(const ExtensionFlags& flags, rt::GridHandle sheet,
                                           const MatrixCounts& counts) {
  // Without codes per cell only row 2 is read. With them the data rows are the product of the two
  // axes: 3 row items and 4 column items give 12 cells, rows 2 to 13.
  int cells = 1;
  if (flags.CodesPerCell()) {
    // A negative count is taken as 0, which makes the product 0 and leaves the list empty.
    const int rows = std::max(static_cast<int>(rt::TextToNumber(counts.row_items)), 0);
    const int columns = std::max(static_cast<int>(rt::TextToNumber(counts.column_items)), 0);
    cells = rows * columns;
  }
  std::vector<std::string> codes;
  for (int row = kSheetFirstDataRow; row < kSheetFirstDataRow + cells; ++row) {
    std::string code = rt::GridCellText(sheet, row, mc::kArticleCode);
    // Trimming only decides whether the cell is blank; the code goes on as typed, its spaces kept.
    if (!rt::Trim(code).empty()) codes.push_back(std::move(code));
  }
  return codes;
}

// The first of the codes that two cells give or that another goods item holds; none when each is
// the item's alone.
std::optional<SheetSaveResult> RefusedArticleCode(rt::TableFile& goods, const std::vector<std::string>& codes,
                                                  std::string_view own_code) {
  std::set<std::string> seen;
  for (const std::string& code : codes) {
    // The codes are taken in cell order and each is checked for a repeat before the table is
    // searched. For A, B, A with B held by another item, the answer is B's clash, since B is met
    // before the second A.
    if (!seen.insert(code).second) return SheetSaveResult{SheetSaveOutcome::kArticleCodeTwice, {}, code};
    // The item's own code is passed along so that its own stored record doesn't count as a clash.
    // The search moves the goods table's cursor, so the caller must find its item again.
    if (const GoodsCodeClash clash = GoodsCodeClashOf(goods, code, own_code, GoodsCodeUse::kArticleCode);
        clash != GoodsCodeClash::kNone)
      return SheetSaveResult{SheetSaveOutcome::kArticleCodeHeld,
                             {},
                             code,
                             GoodsCodeClashRefusal(code, clash, GoodsCodeUse::kArticleCode)};
  }
  return std::nullopt;
}

// One list serves both the view and the goods table, so both take the same fields. Only the
// quantity and amount field names vary, with the warehouse; the other fields are shared by all
// warehouses.
std::vector<rt::FieldValue> SheetValues(const StockColumnPair& pair, const SheetTexts& texts) {
  return {{rt::FieldRef(pair.quantity), rt::Value(texts.quantity)},
          {"合计数量", rt::Value(texts.total_quantity)},
          {rt::FieldRef(pair.amount), rt::Value(texts.amount)},
          {"合计金额", rt::Value(texts.total_amount)},
          {"价格", rt::Value(texts.price)},
          ArticleCodeValue(texts.article_code),
          {"图片", rt::Value(texts.detail)}};
}

}  // namespace

// Leaves the sheet with just its two fixed header rows, so data rows of an earlier item don't
// stay; the load adds the new ones.
void BuildSheetGridHeader(rt::GridHandle sheet, std::string_view vertical_caption,
                          std::string_view horizontal_caption) {
  rt::GridSetColumnCount(sheet, kMatrixGridColumns);
  rt::GridSetRowCount(sheet, 2);
  rt::GridSetFixedRows(sheet, 2);
  rt::GridSetFixedColumns(sheet, 2);
  // These columns have no title in the second header row, so their two header cells become one.
  for (int column : {0, 1, mc::kTotalQuantity, mc::kTotalAmount, mc::kAverageCost})
    rt::GridMerge(sheet, 0, column, 1, column);
  // The five edit columns share one title above their own titles. The window later writes the
  // chosen warehouse's name into this merged cell.
  rt::GridMerge(sheet, 0, mc::kQuantity, 0, mc::kPicture);
  rt::GridSetCellText(sheet, 0, 0, horizontal_caption);
  rt::GridSetCellText(sheet, 0, 1, vertical_caption);
  const std::pair<int, const char*> titles[] = {
      {mc::kQuantity, "数据编辑区"},    {mc::kTotalQuantity, "合计数量"}, {mc::kTotalAmount, "合计金额"},
      {mc::kOtherQuantity, "其他数量"}, {mc::kOtherAmount, "其他金额"},   {mc::kDetailText, "图片文本"},
      {mc::kAverageCost, "平均进价"}};
  for (const auto& [column, text] : titles) rt::GridSetCellText(sheet, 0, column, text);
  // The titles go in by offset from kQuantity, so quantity, amount, price, article code and
  // picture must stay consecutive columns in this order.
  const char* const second_row[] = {"库存数量", "库存金额", "标价", "货号", "描述"};
  for (int i = 0; i < 5; ++i) rt::GridSetCellText(sheet, 1, mc::kQuantity + i, second_row[i]);
  // The totals and the hidden other-warehouse columns are numeric too, as the formulas add them to
  // the typed figures.
  for (int column : {mc::kQuantity, mc::kAmount, mc::kPrice, mc::kTotalQuantity, mc::kTotalAmount,
                     mc::kOtherQuantity, mc::kOtherAmount, mc::kAverageCost}) {
    rt::GridSetColumnKind(sheet, column, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(sheet, column, 2);
  }
  rt::GridSetColumnKind(sheet, mc::kArticleCode, rt::kGridColumnText);
  // The cells' article codes are joined into the goods' 总条码, and each goes into a sold line's
  // 货号 and 内容 and a kit's texts.
  rt::FieldDeclaration codes = BindFields({{"spk\\spkc", BuildGoodsFieldList(), "总条码"}});
  codes.label = "货号";
  rt::GridSetColumnMaxLength(sheet, mc::kArticleCode, codes.Limit());
  // ReadSheetFigures takes this binding back from the grid to check every typed code, so the
  // length limit and that check rest on one declaration.
  rt::GridSetColumnFieldBinding(sheet, mc::kArticleCode, codes);
  rt::GridSetColumnKind(sheet, mc::kPicture, rt::kGridColumnPicture);
  FormatGridHeader(sheet, 2);
}

bool SheetColumnMayWiden(int column) {
  return column != mc::kPicture && column != mc::kOtherQuantity && column != mc::kOtherAmount &&
         column != mc::kDetailText;
}

// Each column follows its own flag. With Flag(1) at '1' and amounts kept once, the quantity is a
// matrix text while the amount is the cell of row 2. The values fill SheetTexts by position, so
// their order must match its members. SaveStockSheet replaces both totals afterwards.
SheetTexts SheetFieldTexts(const ExtensionFlags& flags, rt::GridHandle sheet, const MatrixCounts& counts) {
  const bool matrix = flags.Flag(1) == '1' || flags.Flag(1) == '2';
  return {Column(matrix, sheet, mc::kQuantity, counts),
          TotalColumn(matrix, sheet, mc::kTotalQuantity, counts),
          Column(flags.AmountsPerCell(), sheet, mc::kAmount, counts),
          TotalColumn(flags.AmountsPerCell(), sheet, mc::kTotalAmount, counts),
          Column(flags.PricesPerCell(), sheet, mc::kPrice, counts),
          Column(flags.CodesPerCell(), sheet, mc::kArticleCode, counts),
          Column(flags.DescriptionsPerCell(), sheet, mc::kDetailText, counts)};
}

// Relies on the last row being the totals row, which is left out of both checks. Figures are
// checked before article codes, so a sheet with faults in both reports the figure first.
std::optional<dialogs::CellRefusal> ReadSheetFigures(rt::GridHandle sheet, const ExtensionFlags& flags) {
  const int totals_row = rt::GridRowCount(sheet) - 1;
  std::optional<dialogs::CellRefusal> refusal =
      dialogs::ReadFigureCells(sheet, kSheetFirstDataRow,
                               {{mc::kQuantity, FigureKind::kQuantity, "库存数量", 0.0},
                                {mc::kAmount, FigureKind::kAmount, "库存金额", 0.0},
                                {mc::kPrice, FigureKind::kAmount, "标价", 0.0}},
                               [totals_row](int row, int) { return row < totals_row; });
  if (refusal) return refusal;
  const rt::FieldDeclaration codes = rt::GridColumnFieldBinding(sheet, mc::kArticleCode);
  for (int row = kSheetFirstDataRow; row < totals_row; ++row) {
    std::string fault = EntryTextFault(codes, rt::GridCellText(sheet, row, mc::kArticleCode));
    if (!fault.empty()) return dialogs::CellRefusal{row, mc::kArticleCode, std::move(fault)};
  }
  // Comes after the checks, because the cells hold their normalized numbers only then; a refusal
  // returns earlier and leaves the average as it was.
  RecalcSheetAveragePrice(sheet, flags);
  return std::nullopt;
}

// Checks everything before the first write: the warehouse, the goods item, its kind and its
// article codes. The warehouse and the item are looked up again in the tables, because the sheet
// may have been open while another window changed them. Success is the default outcome, so the
// final empty result means saved.
SheetSaveResult SaveStockSheet(GoodsModule& module, const SheetSaveTarget& target) {
  WarehouseListRow shown = target.warehouse;
  if (shown.code.empty()) {
    const WarehouseList& list = module.Warehouses();
    // The test for less than 1 must come first: a negative index cast to size_t would turn into a
    // huge number.
    if (target.warehouse_index < 1 || static_cast<std::size_t>(target.warehouse_index) > list.size())
      return {SheetSaveOutcome::kViewWriteFailed, "仓库不存在"};
    shown = list[static_cast<std::size_t>(target.warehouse_index) - 1];
  }
  const GoodsTableSet& set = module.TableSet();
  // Both tables are written through this one change, and every return above Commit leaves it
  // uncommitted. That keeps the view and the goods table from being stored with different stock.
  rt::TableChange change;
  std::optional<StockColumnPair> pair;
  {
    // The block bounds the life of the password: opening the tables and reading the warehouses
    // need it, nothing later does.
    const rt::ScopedSecret password = module.TablePassword();
    if (!change.Open({{set.goods, password.View()}, {set.view, password.View()}}))
      return {SheetSaveOutcome::kGoodsWriteFailed, TablesUnopened({set.goods, set.view}, password.View())};
    // The warehouse as stored now, by its code: the sheet's copy may be of one deleted since.
    rt::TableFile warehouses;
    const std::optional<std::vector<rt::FieldRow>> rows =
        warehouses.Open(set.warehouses, password.View()) ? warehouses.ReadFields({"编号"}) : std::nullopt;
    if (!rows) return {SheetSaveOutcome::kViewWriteFailed, TableUnread(set.warehouses).Reason()};
    // The column pair depends on the warehouse's place as well as its code, so the place comes
    // from the table as it is now. A match at index 2 is passed on as place 3. The loop stops at
    // the first match.
    for (std::size_t place = 0; place < rows->size() && !pair; ++place)
      if ((*rows)[place].values[0].ToText() == shown.code)
        pair = StockColumnPairOf(shown.code, static_cast<int>(place) + 1);
  }
  if (!pair) {
    SheetSaveResult gone{SheetSaveOutcome::kWarehouseGone};
    gone.refusal = WithWayForward(GoneRecordRefusal("仓库", shown.name), kChooseWarehouseToSave);
    return gone;
  }
  rt::TableFile& goods = change.Table(set.goods);
  // An item deleted, or given another code, since the sheet loaded it.
  if (target.code.empty() || FindGoodsByCode(goods, target.code) == 0) {
    SheetSaveResult gone{SheetSaveOutcome::kNoSuchGoods};
    if (!target.code.empty()) gone.refusal = GoneRecordRefusal("商品", target.code);
    return gone;
  }
  // Read while the cursor stands on the item just found; the opener's copy of the flags could be
  // older than the record.
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (flags.IsKit()) return {SheetSaveOutcome::kKit, {}};
  if (std::optional<SheetSaveResult> refused =
          RefusedArticleCode(goods, SheetArticleCodes(flags, target.sheet, target.counts), target.code))
    return *refused;
  // The look-ups moved the cursor off the item.
  if (FindGoodsByCode(goods, target.code) == 0) return {SheetSaveOutcome::kNoSuchGoods, {}};
  SheetTexts texts = SheetFieldTexts(flags, target.sheet, target.counts);
  const bool matrix = flags.Flag(1) == '1' || flags.Flag(1) == '2';
  const int rows = static_cast<int>(rt::TextToNumber(target.counts.row_items));
  const int columns = static_cast<int>(rt::TextToNumber(target.counts.column_items));
  // The totals taken from the grid are replaced by ones worked out from the stored total and this
  // warehouse's stored figure. They therefore start from the record as it is now, not as it was
  // when the sheet loaded it. The cursor must still be on the item here.
  texts.total_quantity = StockTotalAtSave(matrix, texts.quantity, goods.ReadText("合计数量"),
                                          goods.ReadText(pair->quantity), rows, columns, RoundQuantity);
  texts.total_amount = StockTotalAtSave(flags.AmountsPerCell(), texts.amount, goods.ReadText("合计金额"),
                                        goods.ReadText(pair->amount), rows, columns, Cents);
  const std::vector<rt::FieldValue> values = SheetValues(*pair, texts);
  rt::TableFile& view = change.Table(set.view);
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", target.code);
  // Every view record of the code is written, and having none is no failure. Next moves off the
  // record just written before the search goes on; without it the same record could be found
  // again.
  for (bool found = view.First() && view.Find(of_code); found; found = view.Next() && view.Find(of_code))
    if (!view.Write(values)) return {SheetSaveOutcome::kViewWriteFailed, TableUnwritten(set.view)};
  if (!goods.Write(values)) return {SheetSaveOutcome::kGoodsWriteFailed, TableUnwritten(set.goods)};
  if (!change.Commit()) return {SheetSaveOutcome::kGoodsWriteFailed, TableUnwritten(set.goods)};
  // Sent only after the commit, because listeners answer by reading the tables again and would
  // otherwise see the old figures.
  module.GoodsChanged().Notify(RecordChange::kWritten, target.code);
  return {};
}

// Maps each outcome to its box. The two write failures end in different digits, which tells the
// view table's step from the goods table's.
std::vector<SheetMessage> SheetSaveMessages(const SheetSaveResult& result) {
  switch (result.outcome) {
    case SheetSaveOutcome::kSaved:
      return {{"保存成功", 32}};
    case SheetSaveOutcome::kViewWriteFailed:
      return {{FailureText(result.engine_error, "保存失败2"), 16}};
    case SheetSaveOutcome::kNoSuchGoods:
      // The refusal is empty when the sheet had no code, and when the item can't be found again
      // after the article codes were checked.
      return {{result.refusal.empty() ? std::string("记录不存在") : result.refusal, 0}};
    case SheetSaveOutcome::kKit:
      return {{"套件不记库存，不能保存", 16}};
    case SheetSaveOutcome::kArticleCodeHeld:
      return {{result.refusal.empty() ? ArticleCodeHeldRefusal(result.article_code) : result.refusal, 16}};
    case SheetSaveOutcome::kWarehouseGone:
      // Needs no fallback text: SaveStockSheet fills in the refusal wherever it returns this
      // outcome.
      return {{result.refusal, 16}};
    case SheetSaveOutcome::kArticleCodeTwice:
      return {{"货号“" + result.article_code + "”在表中重复，请修改", 16}};
    case SheetSaveOutcome::kGoodsWriteFailed:
      return {{FailureText(result.engine_error, "保存失败1"), 16}};
  }
  return {};
}

// Copies from the totals row, so the opener's row shows sums even for a matrix item with many data
// rows.
void RefreshOpenerRow(rt::GridHandle opener, int row, rt::GridHandle sheet) {
  const int last = rt::GridRowCount(sheet) - 1;
  const auto take = [&](int opener_column, int sheet_column) {
    rt::GridSetCellText(opener, row, opener_column, rt::GridCellText(sheet, last, sheet_column));
  };
  take(6, mc::kQuantity);
  take(7, mc::kAmount);
  take(8, mc::kTotalQuantity);
  take(10, mc::kTotalAmount);
  const double quantity = SheetCellNumber(sheet, last, mc::kTotalQuantity);
  // A total this close to zero counts as zero: the division is skipped and column 11 keeps its
  // earlier text.
  if (std::abs(quantity) > 1e-7)
    rt::GridSetCellText(opener, row, 11,
                        MoneyText(SheetCellNumber(sheet, last, mc::kTotalAmount) / quantity));
}

// Takes the cleared figure off the total instead of emptying the total, as the rest belongs to
// other warehouses. With 5 here and a total of 12, the quantity becomes blank and the total 7.
void ClearSheetStock(rt::GridHandle sheet, const ExtensionFlags& flags) {
  const int last = rt::GridRowCount(sheet) - 1;
  // A value merged over the data rows stands in the range's top-left cell; the covered cells read
  // empty, so lowering every row by its own cleared value lowers the merged total once.
  const std::pair<int, int> cleared_into[] = {{mc::kQuantity, mc::kTotalQuantity},
                                              {mc::kAmount, mc::kTotalAmount}};
  for (int row = kSheetFirstDataRow; row < last; ++row) {
    for (const auto& [column, total_column] : cleared_into) {
      const std::string text = rt::GridCellText(sheet, row, column);
      if (text.empty()) continue;
      const double cleared = rt::TextToNumber(text);
      // A cell holding zero leaves the total's text untouched, but is still blanked below.
      if (cleared != 0) {
        const double left = SheetCellNumber(sheet, row, total_column) - cleared;
        rt::GridSetCellText(sheet, row, total_column,
                            total_column == mc::kTotalQuantity ? QuantityText(left) : MoneyText(left));
      }
      rt::GridSetCellText(sheet, row, column, {});
    }
  }
  RecalcSheetAveragePrice(sheet, flags);
}

std::string GenerateSheetCellCodes(GoodsModule& module, rt::GridHandle sheet, std::string_view code,
                                   bool axes_swapped, const MatrixCounts& counts) {
  // The goods table may be unavailable. Then no code counts as held elsewhere, and codes are still
  // generated.
  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  // A scan finds the first goods item that holds a code: one that another item has already would
  // sell that item, or this cell, by chance.
  const auto held_elsewhere = [&](std::string_view cell_code) {
    return goods != nullptr &&
           GoodsCodeClashOf(*goods, cell_code, code, GoodsCodeUse::kArticleCode) != GoodsCodeClash::kNone;
  };
  return RefusedCellCodesText(FillDefaultCellCodes(sheet, matrix_column::kArticleCode, code, axes_swapped,
                                                   counts.row_items, counts.column_items, held_elsewhere));
}

// An edit of either column arms both formulas; editing any other column changes no total. With 5
// here and 7 elsewhere the total is 12, and typing 8 makes it 15.
void ArmSheetFormulas(rt::GridHandle sheet, int column) {
  if (column != mc::kQuantity && column != mc::kAmount) return;
  rt::GridSetColumnFormula(sheet, mc::kTotalQuantity, mc::kQuantity, '+', mc::kOtherQuantity);
  rt::GridSetColumnFormula(sheet, mc::kTotalAmount, mc::kAmount, '+', mc::kOtherAmount);
}

void RecalcSheetAveragePrice(rt::GridHandle sheet, const ExtensionFlags& flags) {
  // With any other flag value the amounts aren't kept once for the item, so there is no single
  // average to write.
  if (flags.Flag(2) != '0') return;
  const int last = rt::GridRowCount(sheet) - 1;
  const double quantity = SheetCellNumber(sheet, last, mc::kTotalQuantity);
  // Avoids dividing by zero or by a rounding remainder; the average shown before stays.
  if (std::abs(quantity) <= 1e-7) return;
  // The figures come from the totals row but the result goes into row 2. An amount of 250 over a
  // quantity of 20 gives 12.50.
  rt::GridSetCellText(sheet, kSheetFirstDataRow, mc::kAverageCost,
                      MoneyText(SheetCellNumber(sheet, last, mc::kTotalAmount) / quantity));
}

}  // namespace tarvin
