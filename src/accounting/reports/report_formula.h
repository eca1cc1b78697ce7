#pragma once
// The text of a report cell's formula, shared by its writer (the formula dialog) and its two
// readers: the report centre classifies by the two-byte prefix, the dialog splits at every "|".
// Bodies are GBK; every separator is one ASCII byte and matches only at character boundaries, so
// a "|" trail byte inside an account name never splits it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

enum class CellFormulaKind {
  kPlain = 0,             // any other text, shown unchanged
  kFixedText = 1,         // "1|": 固定文本
  kAccount = 2,           // "2|": 科目计算
  kRowArithmetic = 3,     // "3|": 表内横向计算
  kColumnArithmetic = 4,  // "4|": 表内纵向计算
};

struct CellFormula {
  CellFormulaKind kind = CellFormulaKind::kPlain;
  std::string body;  // the text behind the prefix; the whole text for kPlain
};

// The report centre's reading: the first two bytes alone decide the kind.
CellFormula ClassifyCellText(std::string_view text);

// The dialog's reading, the centre's by the prefix: kinds 1 to 4 with their bodies, and any other
// text whole as fixed text (kind 1), so the dialog shows what the statement shows.
struct DialogCellFormula {
  int kind = 1;
  std::string body;
};
DialogCellFormula LoadCellFormula(std::string_view text);

// Fixed text as the dialog stores it: as typed, or behind "1|" when it would otherwise read as a
// formula ("2|月末余额"), so no label ever computes.
std::string WriteFixedText(std::string_view text);

using FormulaRows = std::vector<std::vector<std::string>>;

// Names in a body (accounts and their details, named after parties) may hold "#", "*" or "|": the
// writer puts kFormulaEscape before each, and the reader takes the character after it as text. No
// name holds a control character, so bodies stored without it read as they always did.
inline constexpr char kFormulaEscape = '\x1B';

// A body read into rows of cells: an empty text gives one empty cell; the text is split at every
// row separator not escaped; the first row's cells give the width W; later rows are cut or padded
// to W. Cells come back without their escapes.
FormulaRows SplitFormulaBody(std::string_view text, std::string_view row_separator = "#",
                             std::string_view cell_separator = "*");

// Rows of cells as one text: cells joined by the cell separator, rows by the row separator. A row
// that ends with the cell separator (its last cell empty) gets one space, so it keeps its number
// of cells; a text that ends with the row separator gets one too.
std::string JoinTextRows(const FormulaRows& rows, std::string_view row_separator,
                         std::string_view cell_separator);
// The writer's join of a body: every cell escaped, then JoinTextRows with "#" and "*".
std::string JoinFormulaBody(const FormulaRows& rows);
// The cell text the dialog writes for kinds 2 to 4: the digit, "|" and the joined body. Fixed text
// is written as typed, without a prefix.
std::string WriteCellFormula(int kind, const FormulaRows& rows);

// Row numbers joined by "/"; a row is excluded when it lies within 1e-7 of one of them. Kept as
// the whole rows they name, so a row is looked up rather than compared with every item.
class ExcludedRows {
 public:
  ExcludedRows() = default;
  explicit ExcludedRows(std::string_view text);
  bool Contains(std::int64_t row) const;
  bool Empty() const { return rows_.empty(); }

 private:
  std::vector<std::int64_t> rows_;  // sorted, unique
};

// Stored rules and terms keep the plain reading they were saved under: every number by the plain
// text-to-number rule, truncated and clamped to an int ("abc" and an empty cell are 0, "5.5" is 5),
// so a term left empty counts for nothing and the rest of its formula still computes. Only the
// formula dialog reads what a person types strictly. The evaluation keeps every number to the
// grid's own rows and columns.

// A "3|" body: one row of seven cells, missing cells empty.
struct RowArithmeticRule {
  std::int64_t start_row = 0;  // 开始行
  std::int64_t end_row = 0;    // 结束行
  ExcludedRows excluded;
  std::int64_t left_column = 0;    // 运算列
  std::string sign;                // 符号
  std::int64_t right_column = 0;   // 被运算列
  std::int64_t result_column = 0;  // 结果列
};
RowArithmeticRule ReadRowArithmeticRule(std::string_view body);

// One term of a "4|" body: four cells, missing cells empty.
struct ColumnArithmeticTerm {
  std::int64_t start_row = 0;
  std::string sign;
  std::int64_t end_row = 0;
  ExcludedRows excluded;
};
std::vector<ColumnArithmeticTerm> ReadColumnArithmeticTerms(std::string_view body);

// A row or column of a design inserted before `at` or deleted at `at` (grid numbering).
enum class GridShift { kRowInserted, kRowDeleted, kColumnInserted, kColumnDeleted };
// A cell text with the row and column numbers its "3|" rule or "4|" terms name moved with the rows
// and columns they name, as a spreadsheet moves its references: a number at or past an inserted
// place grows by one, past a deleted one shrinks by one; a range whose first or last row was
// deleted keeps the rows left, an excluded row that was deleted leaves the list, and a column a
// rule names that was deleted is named no more (empty). Every other text, and every cell that is
// no whole number, comes back as it was.
std::string ShiftFormulaReferences(std::string_view text, GridShift shift, int at);

// The multiplication sign "×" (GBK A1 C1).
inline constexpr std::string_view kTimesSign = "\xA1\xC1";

}  // namespace tarvin
