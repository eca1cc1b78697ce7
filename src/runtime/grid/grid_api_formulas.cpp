// Public grid calls: live formulas.
#include "runtime/grid/grid_formulas.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

using grid::GridModel;
using grid::WithGrid;

bool GridSetColumnSum(GridHandle grid, int column, int first_row, int last_row, int result_row) {
  return WithGrid(grid, false,
                  [&](GridModel& g) { return g.SetColumnSum(column, first_row, last_row, result_row); });
}
bool GridRemoveColumnSum(GridHandle grid, int column) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.RemoveColumnSum(column); });
}
bool GridSetColumnFormula(GridHandle grid, int target, int left, char op, int right) {
  // Only these two operators get through, which limits what the cast below can produce. The cast
  // carries the character's code over unchanged, so FormulaOp's values have to be those
  // characters. Supporting another operator means widening this test too.
  if (op != '+' && op != '/') return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    return g.SetColumnFormula(target, left, static_cast<grid::FormulaOp>(op), right);
  });
}
bool GridRemoveColumnFormula(GridHandle grid, int target) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.RemoveColumnFormula(target); });
}
// Returns the sum itself, not a success flag. The fallback is 0.0, so a zero result can also be a
// genuine total.
double GridSumIntoCell(GridHandle grid, int column, int first_row, int last_row, int row, int target_column) {
  return WithGrid(grid, 0.0, [&](GridModel& g) {
    return g.SumIntoCell(column, first_row, last_row, row, target_column);
  });
}
bool GridRecalculate(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) {
    // Recalculate's outcome isn't reported; true means only that the model was reached.
    g.Recalculate();
    return true;
  });
}

}  // namespace rt
