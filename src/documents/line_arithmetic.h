#pragma once
// The arithmetic of document lines: a line recomputed after one of its cells changed, the totals
// of the line grid, and the reconciliation hint. Amounts and quantities are doubles; every figure
// written is rounded to cents, halves away from zero, and written without float noise.
#include <string>
#include <string_view>

#include "core/typed_figure.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

// What decides a line's branch: the area, the document's type and [价格控制] 价格策略 ("2" list
// price only, "3" typed price and discount, anything else list price with discount). Every sales
// branch, a customer return's too, makes the line's 提成金额 its 提成比例 of its 金额.
struct LinePricing {
  DocumentMode mode = DocumentMode::kSales;
  int type = 0;
  std::string price_strategy;
};

// What recomputing a line came to; true only when the line was recomputed.
enum class LineOutcome {
  kRecomputed,
  kNoArithmetic,  // a type the area has no arithmetic for (智能补货, or a type outside the area)
  kOutOfRange,    // a figure read or written is past kFigureLimit (or not finite)
};
struct LineRecompute {
  LineOutcome outcome = LineOutcome::kRecomputed;
  explicit operator bool() const { return outcome == LineOutcome::kRecomputed; }
};

// Recomputes the line after `edited_column` changed: 基本数量, and by branch 单价, 基本单价, 金额,
// 利润 and 提成金额. A 换算 of 0 or empty counts as 1. The line is left unchanged unless it was
// recomputed: a figure of the line or of the result past the limit would be stored as a text
// that reads back as 0, so it is refused.
LineRecompute RecomputeLine(DocLine& line, int edited_column, const LinePricing& pricing);
// The same on row `row` of a line grid; the caller shows "没有此单据" for kNoArithmetic and
// kFigureOutOfRange for kOutOfRange.
LineRecompute RecomputeLine(rt::GridHandle grid, int row, int edited_column, const LinePricing& pricing);

// A typed figure as the arithmetic reads it (rt::TextToNumber), except that a number too large
// for a double, which that reads as 0, gives infinity.
double FigureOf(std::string_view text);
// Whether every figure the line arithmetic reads or writes on the line is in range.
bool LineFiguresInRange(const DocLine& line);

// Sums over the lines of a line grid, each rounded to the cent.
struct DocTotals {
  double list_amount = 0;  // Σ 数量 × 单价 (原始金额框)
  double amount = 0;       // Σ 金额 (小计)
  double stock_cost = 0;   // Σ 基本数量 × 基本成本 (库存成本框)
  double profit = 0;       // Σ 利润 (毛利润框)
  double commission = 0;   // Σ 提成金额 (提成总数)
};
DocTotals SumLines(rt::GridHandle grid);

// [商品单据设置] of the mode folder's zovo.ini: which parts of the hint show (a missing key shows
// its part) and the title before it.
struct HintSettings {
  bool last_number = true;   // 上次单号
  bool last_balance = true;  // 上次余额
  bool new_balance = true;   // 本次余额
  std::string title;         // 信息标题
};
HintSettings ReadHintSettings(std::string_view zovo_path);

// The reconciliation hint of types 2, 3, 4, 5, 6 and 9 ("" for the others): the party's last
// document number, its balance and the balance with this document's total.
std::string ReconciliationHint(DocumentMode mode, int type, const HintSettings& settings,
                               std::string_view last_number, std::string_view balance,
                               std::string_view total);

}  // namespace tarvin
