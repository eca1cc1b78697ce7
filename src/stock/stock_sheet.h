#pragma once
// The stock sheet's data routines, shared by the stock sheet editor (window 13) and the stock
// navigator's sheet (window 9): the seven texts a save writes, the save into the view table and
// the goods table, the goods row refreshed from the sheet's totals, the clearing of the stock
// cells, and the two editing helpers (the formulas armed for columns 2 and 3, the single average
// price). They work on grid handles, so tests use grids without windows.
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/typed_cells.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "runtime/grid/grid_types.h"
#include "stock/goods_matrix.h"

namespace tarvin {

inline constexpr char kSheetSection[] = "二级商品库存单表编辑";
inline constexpr char kSheetDefaultWidths[] = "98,180,72,72,72,72,0,72,72,0,0,0,72";

// The sheet's two header rows, merges, texts and cell kinds: (0, 0) the horizontal caption,
// (0, 1) the vertical one, "数据编辑区" over columns 2–6, the totals' titles, and the second row
// "库存数量，库存金额，标价，货号，描述".
void BuildSheetGridHeader(rt::GridHandle sheet, std::string_view vertical_caption,
                          std::string_view horizontal_caption);
// A width the user gave column 6, 9, 10 or 11 goes back to 0: false for those.
bool SheetColumnMayWiden(int column);

// What a save writes, in the order it writes them: K<code>数量, 合计数量, K<code>金额, 合计金额,
// 价格, 总条码, 图片. Per-cell values are matrix texts with totals, the others the cells of row 2
// (merged cells of a matrix item included).
struct SheetTexts {
  std::string quantity;
  std::string total_quantity;
  std::string amount;
  std::string total_amount;
  std::string price;
  std::string article_code;
  std::string detail;
  friend bool operator==(const SheetTexts&, const SheetTexts&) = default;
};
SheetTexts SheetFieldTexts(const ExtensionFlags& flags, rt::GridHandle sheet, const MatrixCounts& counts);

// The typed cells of the data rows read before a save: 库存数量 as quantities, 库存金额 and 标价 as
// amounts, a blank cell as nothing; each kept as the number it reads as, and the average price
// worked out again from them (it followed the texts as typed, "1,200" counted as 1); and each 货号
// as its column declares it (it goes into every sold line's 货号), whoever put it there. The first
// cell refused, with its message, or none.
std::optional<dialogs::CellRefusal> ReadSheetFigures(rt::GridHandle sheet, const ExtensionFlags& flags);

// One save: the sheet, the warehouse (1-based in the module's list) and the code of the goods item
// the sheet loaded, which finds its goods record and view records.
struct SheetSaveTarget {
  rt::GridHandle sheet = 0;
  int warehouse_index = 1;
  MatrixCounts counts;
  std::string code;
  // The warehouse the sheet shows, as the window took it from its list; empty: the module's list
  // row at `warehouse_index`. Found again by its code in cksz.edb at the save, as another window may
  // have deleted it since (or deleted one before it, which moves its place).
  WarehouseListRow warehouse;
};

enum class SheetSaveOutcome {
  kSaved,
  kViewWriteFailed,   // nothing written
  kNoSuchGoods,       // nothing written
  kGoodsWriteFailed,  // nothing written
  kKit,               // a kit keeps no stock, its 合计数量 its components: nothing written
  kArticleCodeHeld,   // another goods item holds a typed article code: nothing written
  kArticleCodeTwice,  // two cells of the sheet have one article code: nothing written
  kWarehouseGone,     // the warehouse was deleted since the sheet showed it: nothing written
};
struct SheetSaveResult {
  SheetSaveOutcome outcome = SheetSaveOutcome::kSaved;
  std::string engine_error;  // a failed write's table and the engine's reason
  std::string article_code;  // kArticleCodeHeld, kArticleCodeTwice: the code
  std::string refusal;       // kArticleCodeHeld: what the goods' code check says of it; kWarehouseGone,
                             // kNoSuchGoods: the refusal naming the warehouse or the item
};
// Writes the seven texts into the first goods record whose 商品编号 equals the code and into the
// view records of the code, in one change over both tables; the flags are the stored record's.
// Once committed the module's "goods changed" signal carries the code. A code no longer stored
// writes nothing (kNoSuchGoods). The article codes the sheet gives (every cell's with codes per
// cell, else the one of row 2) are keys as 生成货号's are: a code another goods item holds, or two
// cells of the sheet have, would sell the other item or cell at a scan, so it writes nothing.
SheetSaveResult SaveStockSheet(GoodsModule& module, const SheetSaveTarget& target);

// The boxes a save ends with, in order (text, icon): the engine's text then "保存失败2" or
// "保存失败1", the gone item's refusal ("记录不存在" when the sheet loaded none), "套件不记库存，不能保存",
// the article code's or the gone warehouse's refusal, or "保存成功".
struct SheetMessage {
  std::string text;
  int icon = 0;  // 0 none, 16 error, 32 question
};
std::vector<SheetMessage> SheetSaveMessages(const SheetSaveResult& result);

// The goods list's row after a save: columns 6, 7 (the warehouse) and 8, 10 (all warehouses)
// from the sheet's totals row, 11 the average price when the total quantity is not zero.
void RefreshOpenerRow(rt::GridHandle opener, int row, rt::GridHandle sheet);

// 清空库存 / 清空表格: empties the chosen warehouse's quantities and amounts (columns 2 and 3 of the
// data rows, a merged amount included) and lowers the all-warehouse totals (7 and 8) by what was
// cleared, so the totals still equal the warehouses' sum. Other warehouses, prices, article codes
// and details stay. Nothing is stored until a save.
void ClearSheetStock(rt::GridHandle sheet, const ExtensionFlags& flags);

// 生成货号: the sheet's empty article-code cells get their default codes (FillDefaultCellCodes,
// `code` the goods item's), except a code another cell of the sheet or another goods item of the
// module's goods table has. The box text naming those, or empty when every empty cell got its code.
// Nothing is stored until a save.
std::string GenerateSheetCellCodes(GoodsModule& module, rt::GridHandle sheet, std::string_view code,
                                   bool axes_swapped, const MatrixCounts& counts);

// Before an edit of column 2 or 3: the formulas 7 = 2 + 9 and 8 = 3 + 10, so the totals follow.
void ArmSheetFormulas(rt::GridHandle sheet, int column);
// After an edit, when amounts are kept once for the item: (2, 12) = total amount ÷ total quantity
// of the totals row, to the hundredth, unless the quantity is zero.
void RecalcSheetAveragePrice(rt::GridHandle sheet, const ExtensionFlags& flags);

}  // namespace tarvin
