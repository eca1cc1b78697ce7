#include "accounting/reports/report_evaluation.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "accounting/reports/report_formula.h"
#include "accounting/reports/report_templates.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/text/number_text.h"

namespace tarvin {
namespace {

class CellAccess {
 public:
  explicit CellAccess(ReportCells& cells) : cells_(cells) {}

  double Number(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(cells_.size()) ||
        column >= static_cast<int>(cells_[row].size())) {
      return 0;
    }
    return rt::TextToNumber(cells_[row][column]);
  }
  void Write(int row, int column, double value) {
    if (row < 0 || column < 0 || row >= static_cast<int>(cells_.size()) ||
        column >= static_cast<int>(cells_[row].size())) {
      return;
    }
    cells_[row][column] = std::isfinite(value) ? rt::NumberToText(value) : std::string();
  }

 private:
  ReportCells& cells_;
};

// Rounds to cents halves away from zero; a quotient by zero stays what it is, so it is written
// as the empty text rather than a number.
double RoundCents(double value) { return std::isfinite(value) ? rt::RoundHalfAway(value, 2) : value; }

// A row rule's result for one row; nullopt for a sign that is none of the four.
std::optional<double> Apply(std::string_view sign, double u, double v) {
  if (sign == "+") return u + v;
  if (sign == "-") return u - v;
  if (sign == kTimesSign) return RoundCents(u * v);
  if (sign == "/") return RoundCents(u / v);
  return std::nullopt;
}

void RunRowRule(CellAccess& cells, std::string_view body) {
  const RowArithmeticRule rule = ReadRowArithmeticRule(body);
  for (int row = rule.start_row; row <= rule.end_row; ++row) {
    if (IsExcludedRow(rule.excluded, row)) continue;
    const std::optional<double> result =
        Apply(rule.sign, cells.Number(row, rule.left_column), cells.Number(row, rule.right_column));
    if (result) cells.Write(row, rule.result_column, *result);
  }
}

// "+" and "-" add or subtract each included row. "×" and "/" start from the first included row
// and multiply or divide by each later one, rounding each step, so a product or quotient over a
// range means what the dialog offers it for.
double ColumnTermValue(const CellAccess& cells, const ColumnArithmeticTerm& term, int column) {
  double value = 0;
  bool first = true;
  for (int row = term.start_row; row <= term.end_row; ++row) {
    if (IsExcludedRow(term.excluded, row)) continue;
    const double w = cells.Number(row, column);
    if (term.sign == "+") {
      value += w;
    } else if (term.sign == "-") {
      value -= w;
    } else if (term.sign == kTimesSign || term.sign == "/") {
      if (first) {
        value = w;
      } else {
        value = RoundCents(term.sign == "/" ? value / w : value * w);
      }
    }
    first = false;
  }
  return value;
}

struct ColumnFormula {
  int row = 0;
  int column = 0;
  std::string body;
};

std::string GroupedAmountText(double value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", rt::RoundHalfAway(value, 2));
  std::string text = digits;
  const std::size_t point = text.find('.');
  for (std::size_t at = point; at > 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

}  // namespace

void EvaluateReportCells(ReportCells& cells, const AccountTermRoutine& account_term) {
  std::vector<std::string> row_rules;
  std::vector<ColumnFormula> column_formulas;
  for (std::size_t row = 1; row < cells.size(); ++row) {
    for (std::size_t column = 1; column < cells[row].size(); ++column) {
      std::string& cell = cells[row][column];
      CellFormula formula = ClassifyCellText(cell);
      switch (formula.kind) {
        case CellFormulaKind::kPlain:
          break;
        case CellFormulaKind::kFixedText:
          cell = std::move(formula.body);
          break;
        case CellFormulaKind::kAccount:
          cell = account_term(formula.body);
          break;
        case CellFormulaKind::kRowArithmetic:
          row_rules.push_back(std::move(formula.body));
          cell.clear();
          break;
        case CellFormulaKind::kColumnArithmetic:
          column_formulas.push_back(
              {static_cast<int>(row), static_cast<int>(column), std::move(formula.body)});
          cell.clear();
          break;
      }
    }
  }
  CellAccess access(cells);
  for (const std::string& body : row_rules) RunRowRule(access, body);
  for (const ColumnFormula& formula : column_formulas) {
    double total = 0;
    for (const ColumnArithmeticTerm& term : ReadColumnArithmeticTerms(formula.body)) {
      total += ColumnTermValue(access, term, formula.column);
    }
    access.Write(formula.row, formula.column, total);
  }
}

void FormatReportForDisplay(ReportCells& cells) {
  for (std::size_t row = 1; row < cells.size(); ++row) {
    for (std::size_t column = 1; column < cells[row].size(); ++column) {
      std::string& cell = cells[row][column];
      if (cell == "0") {
        cell.clear();
        continue;
      }
      const double value = rt::TextToNumber(cell);
      if (std::isfinite(value) && value - 999 > 1e-7) cell = GroupedAmountText(value);
    }
  }
}

bool EvaluateReport(const AccountingModule& module, rt::GridHandle grid, std::string_view name,
                    ReportSource source, ReportPeriod period) {
  const std::string path = ReportTemplatePath(module, name);
  if (path.empty() || !rt::FileExists(path) || !rt::GridLoadFile(grid, path)) {
    rt::GridClear(grid);
    rt::GridSetRowCount(grid, 1);
    rt::GridSetColumnCount(grid, 2);
  }
  rt::GridSetColumnWidth(grid, 0, 0);

  const int rows = rt::GridRowCount(grid);
  const int columns = rt::GridColumnCount(grid);
  ReportCells cells(rows, std::vector<std::string>(columns));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) cells[row][column] = rt::GridCellText(grid, row, column);
  }
  const std::optional<AccountFigures> figures = AccountFigures::Load(module, source, period);
  if (!figures) return false;
  EvaluateReportCells(cells, [&](std::string_view body) { return figures->ComputeAccountTerm(body); });
  FormatReportForDisplay(cells);
  for (int row = 1; row < rows; ++row) {
    for (int column = 1; column < columns; ++column) {
      if (rt::GridCellText(grid, row, column) != cells[row][column]) {
        rt::GridSetCellText(grid, row, column, cells[row][column]);
      }
    }
  }
  return true;
}

}  // namespace tarvin
