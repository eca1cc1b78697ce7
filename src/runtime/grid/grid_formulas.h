#pragma once
// Live formulas of the grid control (see grid.h for the conventions). Results are number texts;
// a cell that holds no number counts as 0.
//
// A column sum shows the total of rows first … last of a column in that column's result row, and
// follows every later write into those rows. A column formula makes one column, in every row
// below the fixed rows, the sum or the quotient of two other columns of the same row, and follows
// every write into them; a row whose two operand cells are both empty, or a quotient by zero,
// leaves the cell empty. A column sum's result cell is left to the sum. Deleting the result row,
// all the summed rows or a column a formula uses drops the formula.
#include "runtime/grid/grid_types.h"

namespace rt {

// One sum per column; setting it again replaces it. The result row must be inside the grid.
bool GridSetColumnSum(GridHandle grid, int column, int first_row, int last_row, int result_row);
bool GridRemoveColumnSum(GridHandle grid, int column);

// One formula per target column: target = left + right ('+') or left ÷ right ('/').
bool GridSetColumnFormula(GridHandle grid, int target, int left, char op, int right);
bool GridRemoveColumnFormula(GridHandle grid, int target);

// Sums rows first … last of a column once and writes the total into a cell; returns the total.
double GridSumIntoCell(GridHandle grid, int column, int first_row, int last_row, int row, int target_column);

// Recomputes every formula and sum.
bool GridRecalculate(GridHandle grid);

}  // namespace rt
