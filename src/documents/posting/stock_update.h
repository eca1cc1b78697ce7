#pragma once
// The stock step of posting: every line of the executed document taken out of or put into the
// goods table's stock columns (K<code>数量 / K<code>金额) and its totals (合计数量 / 合计金额), one
// matrix cell for colour × size goods, the components for a kit, from one warehouse to another
// for a transfer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "documents/doc_texts.h"

namespace tarvin {

struct PostingRun;

// A matrix text with one cell changed: the text loaded as rows × columns cells (missing items
// empty, extra ones dropped), cell (row, column) (from 1) and its row's total moved by `delta`,
// then every row joined with its total and a last row of column totals (which count the change),
// each rounded by the rule of what the text holds (`rounding`: RoundQuantity or Cents). Nothing
// when the cell lies outside the matrix.
std::optional<std::string> ChangeMatrixCell(std::string_view text, int rows, int columns, int row, int column,
                                            double delta, FigureRounding rounding);

// What a warehouse holds of an item (or of one cell): pieces and value.
struct StockHeld {
  double quantity = 0;
  double value = 0;
};

// The value `quantity` pieces leaving `held` take: `priced` (their quantity at the line's cost),
// unless they are every piece it holds; then its whole value, so no value stays behind on no goods
// (3 pieces worth 32 priced at 10.67 each leave with 32, not 32.01). The one rule of every
// document that takes goods out: sales, kit components, transfers, losses, purchase returns.
double ValueLeaving(const StockHeld& held, double quantity, double priced);

// The value `quantity` pieces coming into `held` at `value` add to it: `value`, unless the stock
// was sold beyond its pieces (or holds a value on none). Then the pieces that fill the hole take
// the hole's value (what the oversold pieces left at), so the stock is left with (pieces after) ×
// the incoming cost per piece, the rest of a hole still open at the hole's own cost per piece, or
// nothing at no pieces. What `value` differs from the value added by is the oversold pieces' cost
// correction, which the incoming document's voucher books to 营业成本. The one rule of every
// document that brings goods in: purchases, stock-ins, customer returns (kit components too),
// overflows and the receiving side of a transfer.
double ValueArriving(const StockHeld& held, double quantity, double value);

// The cost per piece of what `held` holds, as line entry costs a line: its value ÷ its pieces to
// the cent, 0 when it holds none.
double AverageCost(const StockHeld& held);
// The value `quantity` pieces leaving `held` take at posting: their quantity at the stock's average
// then (AverageCost), whatever the line's 基本成本 guessed when it was typed (an order settled at
// 结账, a draft executed days later), or its whole value when they empty it (ValueLeaving). Sales,
// kit components, transfers, losses and supplier returns (whose refund may differ: the voucher
// books the difference to the cost of goods).
double ValueAtPosting(const StockHeld& held, double quantity);

// What a sales line takes out of (or a return puts into) stock: 基本数量 × 基本成本 to cents. The
// stock step and the cost voucher both use it, so the voucher's 存货 matches the goods table.
double LineStockCost(const DocLine& line);
// Σ LineStockCost over the lines.
double LinesStockCost(const std::vector<DocLine>& lines);

// The stock step through the run's change. False at the first goods number that is not in the
// goods table ("编号不存在"), kit line without components ("套餐计算失败", error icon), cell outside
// its goods' matrix or failed write. A colour × size line's or kit component's cell is found by its
// colour and size in the goods item as it is now, never by the place it was entered at; one whose
// titles the item no longer has is refused, naming the line and the title ("第2行商品“X”已没有颜色
// “红”…", "第1行套件“T”的商品“X”已没有颜色“红”…"). Kit lines' new
// 提成比例 (rate × discount, to cents) go into the run's kit_rates whatever the outcome; the caller shows
// them once the posting is committed. The value each line (each kit component) moved, by
// ValueAtPosting and ValueLeaving, or the cost of the sale lines a return is of, is noted in the run's
// moved_values beside the value it priced. Pieces a customer brings back beyond every sale into a stock that
// never had a value (no pieces, purchase or sale to cost them by) refuse the return, naming the goods.
bool UpdateStock(PostingRun& run);

}  // namespace tarvin
