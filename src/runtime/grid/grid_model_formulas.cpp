// Live formulas of the grid model.
#include <algorithm>
#include <cmath>

#include "runtime/grid/grid_model.h"
#include "runtime/text/number_text.h"

namespace rt::grid {

bool GridModel::SetColumnSum(int column, int first_row, int last_row, int result_row) {
  if (!InGrid(result_row, column) || first_row < 0) return false;
  // Spans are kept within the row limit; a reversed span is an empty one just before first_row.
  first_row = std::min(first_row, kMaxRows);
  // Must follow the line above, as std::clamp needs its lower bound not to exceed the upper one.
  // Rows 5 to 2 are stored as 5 to 4, which ColumnTotal adds up to 0.
  last_row = std::clamp(last_row, first_row - 1, kMaxRows);
  formulas_.SetSum(column, ColumnSum{first_row, last_row, result_row});
  dirty_sums_.insert(column);
  return true;
}

bool GridModel::RemoveColumnSum(int column) {
  // Drops the pending mark along with the sum. The total last written stays in its cell as
  // ordinary text.
  dirty_sums_.erase(column);
  return formulas_.RemoveSum(column);
}

bool GridModel::SetColumnFormula(int target, int left, FormulaOp op, int right) {
  const int columns = ColumnCount();
  if (target < 0 || left < 0 || right < 0 || target >= columns || left >= columns || right >= columns)
    return false;
  if (op != FormulaOp::kAdd && op != FormulaOp::kDivide) return false;
  formulas_.SetFormula(target, RowFormula{left, op, right});
  // Fills existing rows at once; fixed rows are left out because they hold headings rather than
  // results.
  for (int row = EffectiveFixedRows(); row < RowCount(); ++row) EvaluateRowFormulas(row);
  return true;
}

bool GridModel::RemoveColumnFormula(int target) { return formulas_.RemoveFormula(target); }

// Sums are only marked here and wait for Settle, while row formulas run at once. A write in a
// fixed row can still count towards a sum but starts no row formula.
void GridModel::AfterWrite(int row, int column) {
  if (formulas_.Empty()) return;
  MarkSummed(row, column);
  if (row >= EffectiveFixedRows() && formulas_.IsOperand(column)) EvaluateRowFormulas(row);
}

void GridModel::MarkSummed(int row, int column) {
  if (formulas_.IsSummed(row, column)) dirty_sums_.insert(column);
}

void GridModel::MarkAllSumsDirty() {
  for (const auto& [column, sum] : formulas_.Sums()) dirty_sums_.insert(column);
}

std::string GridModel::FormulaValue(int row, const RowFormula& formula) {
  const std::string_view left_text = ReadableText(row, formula.left);
  const std::string_view right_text = ReadableText(row, formula.right);
  // Two empty operands give an empty result, so unused rows do not fill up with zeros.
  if (left_text.empty() && right_text.empty()) return {};
  const double left = TextToNumber(left_text);
  const double right = TextToNumber(right_text);
  double value = 0;
  if (formula.op == FormulaOp::kAdd) {
    value = left + right;
  } else {
    // A quotient by zero leaves the cell empty rather than showing inf or nan.
    if (right == 0) return {};
    value = left / right;
  }
  // Adding 1e308 and 1e308 overflows to infinity, which is stored as an empty text.
  return std::isfinite(value) ? NumberToText(value) : std::string();
}

void GridModel::EvaluateRowFormulas(int row) {
  // A formula may read another's result; repeat until the row is settled (a cycle stops after
  // one round per formula).
  const std::size_t rounds = formulas_.Formulas().size();
  for (std::size_t round = 0; round < rounds; ++round) {
    bool changed = false;
    for (const auto& [target, formula] : formulas_.Formulas()) {
      // A sum's result cell belongs to the column sum, and a covered cell takes no text, so a
      // formula leaves both alone.
      if (formulas_.IsSumCell(row, target) || merges_.IsCovered(row, target)) continue;
      if (CellValueKind(row, target) != kGridValueText) continue;
      const std::string value = FormulaValue(row, formula);
      // Skipping an equal text is what lets the rounds end early, and it keeps untouched sums from
      // being marked. If column 2 reads column 4 and is visited first, round one uses the old
      // value and round two puts it right.
      if (StoredText(row, target) == value) continue;
      StoreText(row, target, value);
      MarkSummed(row, target);
      changed = true;
    }
    if (!changed) break;
  }
}

double GridModel::ColumnTotal(int column, int first_row, int last_row, int skip_row) {
  double total = 0;
  last_row = std::min(last_row, RowCount() - 1);
  for (int row = std::max(first_row, 0); row <= last_row; ++row) {
    // Leaving out skip_row keeps a result cell inside its own span from adding its previous total.
    // A skip_row of -1 leaves out no row.
    if (row == skip_row || merges_.IsCovered(row, column)) continue;
    total += TextToNumber(ReadableText(row, column));
  }
  return total;
}

void GridModel::Settle() {
  // Row formulas of a result row may feed another sum, so go round again; a circle of sums and
  // formulas stops after one round per sum.
  for (std::size_t round = 0; !dirty_sums_.empty() && round <= formulas_.Sums().size(); ++round) {
    // Works on a separate set, because EvaluateRowFormulas below may mark further columns, which
    // then belong to the next round.
    const std::set<int> dirty = std::move(dirty_sums_);
    dirty_sums_.clear();
    std::set<int> result_rows;
    for (int column : dirty) {
      auto it = formulas_.Sums().find(column);
      if (it == formulas_.Sums().end()) continue;
      const ColumnSum sum = it->second;
      if (!InGrid(sum.result_row, column) || merges_.IsCovered(sum.result_row, column)) continue;
      const double total = ColumnTotal(column, sum.first_row, sum.last_row, sum.result_row);
      // A result cell that held a logical value or picture becomes text, so that the total can be
      // read from it.
      SetValueKind(sum.result_row, column, kGridValueText);
      StoreText(sum.result_row, column, NumberToText(total));
      result_rows.insert(sum.result_row);
    }
    // Runs once all totals of the round are stored, so a formula that reads two sums of the same
    // row sees both new values.
    for (int row : result_rows) {
      if (row >= EffectiveFixedRows()) EvaluateRowFormulas(row);
    }
  }
  // Marks left over by a circle are dropped; otherwise each later call would go round the circle
  // again.
  dirty_sums_.clear();
}

double GridModel::SumIntoCell(int column, int first_row, int last_row, int row, int target_column) {
  if (column < 0 || column >= ColumnCount() || !InGrid(row, target_column)) return 0;
  // The summed column may itself hold the result of a pending sum, so that has to be current
  // first.
  Settle();
  const double total = ColumnTotal(column, first_row, last_row, -1);
  SetCellText(row, target_column, NumberToText(total));
  return total;
}

// Row formulas go first because sums may add up their results; Settle then reruns the formulas of
// the result rows.
void GridModel::Recalculate() {
  for (int row = EffectiveFixedRows(); row < RowCount(); ++row) EvaluateRowFormulas(row);
  MarkAllSumsDirty();
  Settle();
}

}  // namespace rt::grid
