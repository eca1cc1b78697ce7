#pragma once
// The live formulas of a grid: column sums (rows first … last of a column shown in a result row
// of the same column) and row-wise column formulas (in every row below the fixed rows, one column
// is the sum or the quotient of two others). Structure changes move them; a formula that loses
// its result cell, an operand column or all its rows is dropped, so none ever reads out of range.
#include <map>
#include <vector>

namespace rt::grid {

struct ColumnSum {
  int first_row = 0;
  int last_row = -1;
  int result_row = 0;
  friend bool operator==(const ColumnSum&, const ColumnSum&) = default;
};

enum class FormulaOp : char { kAdd = '+', kDivide = '/' };

struct RowFormula {
  int left = 0;
  FormulaOp op = FormulaOp::kAdd;
  int right = 0;
  friend bool operator==(const RowFormula&, const RowFormula&) = default;
};

class FormulaSet {
 public:
  // One sum per column and one formula per target column; setting again replaces.
  void SetSum(int column, const ColumnSum& sum) { sums_[column] = sum; }
  bool RemoveSum(int column) { return sums_.erase(column) != 0; }
  void SetFormula(int target, const RowFormula& formula) { formulas_[target] = formula; }
  bool RemoveFormula(int target) { return formulas_.erase(target) != 0; }
  void Clear();

  const std::map<int, ColumnSum>& Sums() const { return sums_; }
  const std::map<int, RowFormula>& Formulas() const { return formulas_; }
  bool Empty() const { return sums_.empty() && formulas_.empty(); }

  // True when the cell shows a column sum (row formulas leave such cells alone).
  bool IsSumCell(int row, int column) const;
  // True when some row formula reads the column.
  bool IsOperand(int column) const;
  // True when some column sum adds up this cell.
  bool IsSummed(int row, int column) const;
  bool IsResultRow(int row) const;

  void InsertRows(int at, int count);
  void EraseRow(int row);
  void InsertColumns(int at, int count);
  void EraseColumn(int column);
  void Clip(int rows, int columns);

 private:
  std::map<int, ColumnSum> sums_;
  std::map<int, RowFormula> formulas_;
};

}  // namespace rt::grid
