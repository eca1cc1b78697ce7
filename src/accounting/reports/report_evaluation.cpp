#include "accounting/reports/report_evaluation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "accounting/reports/report_formula.h"
#include "accounting/reports/report_templates.h"
#include "core/money.h"
#include "core/typed_figure.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/text/number_text.h"

namespace tarvin {
namespace {

// Every figure a rule makes is its cent, sums as well as products. A quotient by zero stays what it is, so it
// is written as the empty text; past the figure limit a double holds no cents, and scaling it by 100 could
// overflow, so it stays as it is too.
double RoundCents(double value) { return FigureInRange(value) ? Cents(value) : value; }

// The grid's texts as numbers. Only the body (rows and columns from 1) is read and written: row 0
// holds the captions and column 0 the row numbers, and neither is ever evaluated.
// A cell typed by hand in the editor holds what a person typed, "1,200" or "１２００"; read
// loosely those were 1 and 0. A typed figure is taken with the decimals typed: it may be a rate or
// a factor (0.125, 0.0003), which is no money, and cut to the cent it would turn 1000 × 0.125 into
// 130. Only what a rule or formula works out is money, rounded to the cent as a result.
double CellNumber(std::string_view text) {
  if (const TypedFigure figure = ReadTypedFigure(text, FigureKind::kPrice)) return *figure;
  return rt::TextToNumber(text);
}

class CellAccess {
 public:
  explicit CellAccess(ReportCells& cells) : cells_(cells) {}

  double Number(std::int64_t row, std::int64_t column) const {
    return InBody(row, column) ? CellNumber(cells_[row][column]) : 0;
  }
  void Write(std::int64_t row, std::int64_t column, double value) {
    if (InBody(row, column))
      cells_[row][column] = std::isfinite(value) ? rt::NumberToText(value) : std::string();
  }
  // The body rows of [first, last]: empty when they do not meet.
  std::pair<int, int> BodyRows(std::int64_t first, std::int64_t last) const {
    const std::int64_t rows = static_cast<std::int64_t>(cells_.size());
    return {static_cast<int>(std::clamp<std::int64_t>(first, 1, rows)),
            static_cast<int>(std::clamp<std::int64_t>(last, 0, rows - 1))};
  }

 private:
  bool InBody(std::int64_t row, std::int64_t column) const {
    return row >= 1 && column >= 1 && row < static_cast<std::int64_t>(cells_.size()) &&
           column < static_cast<std::int64_t>(cells_[row].size());
  }
  ReportCells& cells_;
};

// A row rule's result for one row; nullopt for a sign that is none of the four.
std::optional<double> Apply(std::string_view sign, double u, double v) {
  if (sign == "+") return RoundCents(u + v);
  if (sign == "-") return RoundCents(u - v);
  if (sign == kTimesSign) return RoundCents(u * v);
  if (sign == "/") return RoundCents(u / v);
  return std::nullopt;
}

void RunRowRule(CellAccess& cells, std::string_view body) {
  const RowArithmeticRule rule = ReadRowArithmeticRule(body);
  const auto [first, last] = cells.BodyRows(rule.start_row, rule.end_row);
  for (int row = first; row <= last; ++row) {
    if (rule.excluded.Contains(row)) continue;
    const std::optional<double> result =
        Apply(rule.sign, cells.Number(row, rule.left_column), cells.Number(row, rule.right_column));
    if (result) cells.Write(row, rule.result_column, *result);
  }
}

// "+" and "-" add or subtract each included row. "×" and "/" start from the first included row
// and multiply or divide by each later one, so a product or quotient over a range means what the
// dialog offers it for. Only the term's value is rounded: a step rounded to the cent would cut the
// factors of the next one.
double ColumnTermValue(const CellAccess& cells, const ColumnArithmeticTerm& term, int column) {
  double value = 0;
  bool first = true;
  const auto [from, to] = cells.BodyRows(term.start_row, term.end_row);
  for (int row = from; row <= to; ++row) {
    if (term.excluded.Contains(row)) continue;
    const double w = cells.Number(row, column);
    if (term.sign == "+") {
      value += w;
    } else if (term.sign == "-") {
      value -= w;
    } else if (term.sign == kTimesSign || term.sign == "/") {
      if (first) {
        value = w;
      } else {
        value = term.sign == "/" ? value / w : value * w;
      }
    }
    first = false;
  }
  return RoundCents(value);
}

struct ColumnFormula {
  int row = 0;
  int column = 0;
  std::string body;
};

// A text that is wholly one number: blanks around, then a sign, digits, a point and an exponent
// as the run time writes numbers. "1001 现金" and "2025年度" are labels, not numbers.
std::optional<double> ReadPlainNumber(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(" \t") + 1;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  // from_chars would read "inf" and "nan" too; a number starts with a digit, a point or a minus.
  if (!(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.' || *first == '-'))
    return std::nullopt;
  double value = 0;
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Past the figure limit a figure shows in exponent form with up to 15 significant digits
// ("1E+62", "1.7E+308"): a fixed form would run to hundreds of digits of float noise.
std::string ExponentText(double value) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  std::string text(buffer, error == std::errc() ? end : buffer);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + "E" + text.substr(e + 1);
}

// Two decimals and thousands separators; only for figures below the limit, whose text is short.
std::string GroupedAmountText(double value) {
  std::string text = MoneyText(value);
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += ".00";
  } else if (text.size() - point == 2) {
    text += '0';
  }
  const std::size_t digits_begin = text[0] == '-' ? 1 : 0;
  for (std::size_t at = point; at > digits_begin + 3; at -= 3) text.insert(at - 3, ",");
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
    for (const ColumnArithmeticTerm& term : ReadColumnArithmeticTerms(formula.body))
      total += ColumnTermValue(access, term, formula.column);
    access.Write(formula.row, formula.column, RoundCents(total));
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
      const std::optional<double> value = ReadPlainNumber(cell);
      if (!value) continue;
      if (!FigureInRange(*value)) {
        cell = ExponentText(*value);
      } else if (*value - 999 > 1e-7) {
        cell = GroupedAmountText(*value);
      }
    }
  }
}

namespace {

void EmptyStatement(rt::GridHandle grid) {
  rt::GridClear(grid);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetColumnWidth(grid, 0, 0);
}

}  // namespace

ReadResult EvaluateReport(const AccountingModule& module, rt::GridHandle grid, std::string_view name,
                          ReportSource source, ReportPeriod period) {
  const std::string path = ReportTemplatePath(module, name);
  const bool designed = !path.empty() && rt::FileExists(path);
  if (!designed || !rt::GridLoadFile(grid, path)) {
    EmptyStatement(grid);
    if (designed) return FileUnread(path, rt::GridFileLastError());
  }
  rt::GridSetColumnWidth(grid, 0, 0);

  const int rows = rt::GridRowCount(grid);
  const int columns = rt::GridColumnCount(grid);
  ReportCells cells(rows, std::vector<std::string>(columns));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) cells[row][column] = rt::GridCellText(grid, row, column);
  }
  std::string unread;
  const std::optional<AccountFigures> figures = AccountFigures::Load(module, source, period, &unread);
  if (!figures) {
    // Formulas shown as they are would read as a statement.
    const ReadResult failed = TableUnread(unread);
    EmptyStatement(grid);
    return failed;
  }
  EvaluateReportCells(cells, [&](std::string_view body) { return figures->ComputeAccountTerm(body); });
  FormatReportForDisplay(cells);
  for (int row = 1; row < rows; ++row) {
    for (int column = 1; column < columns; ++column) {
      if (rt::GridCellText(grid, row, column) != cells[row][column]) {
        rt::GridSetCellText(grid, row, column, cells[row][column]);
      }
    }
  }
  return ReadResult::Loaded();
}

std::vector<rt::FileStamp> StatementStamps(const AccountingModule& module, std::string_view name,
                                           ReportSource source) {
  const std::string source_path =
      source == ReportSource::kSummaryJournal ? module.UnitTable("zzk.edb") : module.VoucherTablePath();
  return {rt::FileStampOf(ReportTemplatePath(module, name)), rt::FileStampOf(source_path),
          rt::FileStampOf(module.UnitTable("bb.edb")), rt::FileStampOf(module.UnitTable("mxbb.edb"))};
}

}  // namespace tarvin
