// The lines of the document window: arithmetic, totals, the reconciliation hint, the document
// discount in every line, and the texts of the lines and the header.
#include <cmath>
#include <vector>

#include "core/money.h"
#include "documents/line_arithmetic.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/money_capitals.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

LinePricing PricingOf(const DocumentState& s) {
  return {s.setup.Mode(), s.identity.Type(), s.setup.Settings().price_strategy};
}

}  // namespace

bool DocumentWindow::SayLineOutcome(LineOutcome outcome) {
  switch (outcome) {
    case LineOutcome::kRecomputed:
      return true;
    case LineOutcome::kNoArithmetic:
      ShowMessage("没有此单据", rt::kBoxQuestion);
      return true;
    case LineOutcome::kOutOfRange:
      // A typed 1e999 or a product past the limit would be stored as a number that reads back
      // wrong.
      ShowMessage(kFigureOutOfRange, rt::kBoxCritical);
      return false;
  }
  return false;
}

bool DocumentWindow::RecomputeDocLine(rt::GridHandle grid, int row, int edited_column) {
  return SayLineOutcome(RecomputeLine(grid, row, edited_column, PricingOf(State())).outcome);
}

void DocumentWindow::SumDocLines() {
  const DocTotals totals = SumLines(物流高级表.Grid());
  SetBottomCell(0, 1, rt::MoneyToCapitals(totals.amount));
  const std::string subtotal = MoneyText(totals.amount);
  SetBottomCell(0, 3, subtotal);
  提成总数.SetText(MoneyText(totals.commission));
  原始金额框.SetText(MoneyText(totals.list_amount));
  库存成本框.SetText(MoneyText(totals.stock_cost));
  毛利润框.SetText(MoneyText(totals.profit));
  应收金额.SetText(subtotal);
  现收金额.SetText(subtotal);
}

void DocumentWindow::BuildReconciliationHint() {
  const DocumentState& s = State();
  if (s.setup.Mode() == DocumentMode::kSales) {
    const double profit = SumLines(物流高级表.Grid()).profit;
    毛利润框.SetText(MoneyText(profit));
    库存成本框.SetText(MoneyText(rt::TextToNumber(BottomCell(0, 3)) - profit));
  }
  // An executed document keeps the hint it was posted with: the party's balance now already holds
  // the document, and its reprint would count it twice.
  if (ViewingExecuted()) return;
  SetBottomCell(
      2, 1,
      ReconciliationHint(s.setup.Mode(), s.identity.Type(), ReadHintSettings(module_.ModeSettingsPath()),
                         上次单据框.Text(), 已挂金额标签.Caption(), BottomCell(0, 3)));
}

bool DocumentWindow::ApplyDiscountToLines() {
  const rt::GridHandle grid = 物流高级表.Grid();
  // An empty cell is no discount, as line entry reads it; read as 0 it would zero every line.
  const std::string cell = BottomCell(1, 3);
  const std::string discount = cell.empty() ? "1" : cell;
  const LinePricing pricing = PricingOf(State());
  const int rows = rt::GridRowCount(grid);
  // Every line is recomputed before any is written: a line past the limit leaves them all.
  std::vector<DocLine> lines;
  for (int r = 1; r < rows; ++r) {
    DocLine& line = lines.emplace_back(GridLine(grid, r));
    line[line_col::kDiscount] = discount;
    // Recomputed as after an edit of the discount: a typed price stays (only a colour, size or
    // unit change resets it under strategy "3").
    const LineOutcome outcome = RecomputeLine(line, line_col::kDiscount, pricing).outcome;
    if (outcome != LineOutcome::kRecomputed) return SayLineOutcome(outcome);
  }
  for (int r = 1; r < rows; ++r) SetGridLine(grid, r, lines[static_cast<std::size_t>(r - 1)]);
  return true;
}

bool DocumentWindow::LinesCarryDiscount(double discount) {
  const rt::GridHandle grid = 物流高级表.Grid();
  for (int r = 1; r < rt::GridRowCount(grid); ++r)
    if (std::abs(rt::TextToNumber(rt::GridCellText(grid, r, line_col::kDiscount)) - discount) > 1e-7)
      return false;
  return true;
}

void DocumentWindow::SerializeDocLines() {
  State().draft.SetContent(tarvin::SerializeDocLines(物流高级表.Grid()));
}

void DocumentWindow::FillLinesFromContent() {
  tarvin::FillLinesFromContent(物流高级表.Grid(), State().draft.Content());
}

std::string DocumentWindow::BuildDocHeaderText() {
  const DocumentState& s = State();
  DocHeader header;
  header.type_index = rt::IntToText(单据类型框.ListIndex());
  header.party = HeaderCell(1, 1);
  // A transfer's or an overflow's draft keeps the code of the warehouse in its party cell.
  header.party_code = HasCounterpartWarehouse(s.identity.Type()) ? s.choice.Counterpart() : QueryCell(0, 1);
  header.warehouse = HeaderCell(2, 1);
  header.staff = HeaderCell(1, 3);
  header.maker = BottomCell(1, 5);
  header.remark = BottomCell(3, 1);
  header.discount = BottomCell(1, 3);
  header.warehouse_code = s.choice.Warehouse();
  header.date = HeaderCell(0, 5);
  header.association = HeaderCell(2, 3);
  header.freight = BottomCell(0, 5);
  return tarvin::BuildDocHeaderText(header);
}

std::string DocumentWindow::SplitCommission(std::string_view rate_list) {
  const DocumentState& s = State();
  return tarvin::SplitCommission(rate_list,
                                 CommissionRegion{&s.setup.SalesRegions(), QueryCell(1, 5), HeaderCell(2, 3),
                                                  s.setup.Associations().reduction});
}

}  // namespace tarvin
