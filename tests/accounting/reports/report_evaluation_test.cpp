#include "accounting/reports/report_evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarvin::ReportCells;

// A template grid of `rows` × `columns` with row 0 and column 0 as captions.
ReportCells Blank(int rows, int columns) { return ReportCells(rows, std::vector<std::string>(columns)); }

// "2|" bodies here are plain numbers, so a test sets what a term is worth.
std::string NumberTerm(std::string_view body) { return std::string(body); }

ReportCells Evaluated(ReportCells cells) {
  tarvin::EvaluateReportCells(cells, NumberTerm);
  return cells;
}

TEST(ReportEvaluation, RulesRunBeforeColumnFormulasInQueueOrder) {
  ReportCells cells = Blank(6, 4);
  cells[1][1] = "2|2";
  cells[1][2] = "1.2345";
  cells[2][1] = "2|10";
  cells[2][2] = "4";
  // Row rules into column 3: row 1 product, row 2 quotient, row 3 reads the "4|" cell of row 3 as 0.
  cells[1][3] = "3|1*2**1*×*2*3";
  cells[3][1] = "4|1*+*2*";
  cells[3][2] = "3|3*3**1*+*2*3";
  cells[4][3] = "3|2*2**1*/*2*3";
  // A later "4|" reads an earlier one; the earlier reads the later's cell as 0.
  cells[4][1] = "4|1*+*3*#5*+*5*";
  cells[5][1] = "4|3*+*3*";
  const ReportCells out = Evaluated(cells);
  EXPECT_EQ(out[1][3], "2.47") << "2 × 1.2345 rounds to cents";
  EXPECT_EQ(out[2][3], "2.5");
  EXPECT_EQ(out[3][3], "0") << "the rule read the \"4|\" cell before it was computed";
  EXPECT_EQ(out[3][2], "") << "a rule's own cell outside its result column is empty";
  EXPECT_EQ(out[3][1], "12");
  EXPECT_EQ(out[4][1], "24") << "2 + 10 + 12, and the later cell 5 read as empty";
  EXPECT_EQ(out[5][1], "12");
}

TEST(ReportEvaluation, ColumnTermsAddSubtractMultiplyAndDivide) {
  struct Case {
    std::string formula;
    std::string value;
  };
  // Column 1 holds 2, 3, 4, 0 in rows 1 to 4.
  const std::vector<Case> cases = {
      {"4|1*+*3*", "9"},
      {"4|1*+*3*2", "6"},
      {"4|1*+*3*#2*-*3*", "2"},
      {"4|1*+*1*1", "0"},
      {"4|3*+*1*", "0"},
      {"4|1*×*3*", "24"},
      {"4|1*/*2*", "0.67"},
      {"4|1*/*4*", ""},
      {"4|1*?*3*", "0"},
      // Rows outside the grid read as 0.
      {"4|1*+*40*", "9"},
  };
  for (const Case& c : cases) {
    ReportCells cells = Blank(6, 2);
    cells[1][1] = "2";
    cells[2][1] = "3";
    cells[3][1] = "4";
    cells[4][1] = "0";
    cells[5][1] = c.formula;
    EXPECT_EQ(Evaluated(cells)[5][1], c.value) << c.formula;
  }
}

TEST(ReportEvaluation, RowRulesSkipExcludedRowsAndUnknownSigns) {
  ReportCells cells = Blank(5, 4);
  for (int row = 1; row < 5; ++row) {
    cells[row][1] = std::to_string(row);
    cells[row][2] = "1";
    cells[row][3] = "x";
  }
  cells[1][3] = "3|1*4*2/3*1*+*2*3";
  ReportCells out = Evaluated(cells);
  EXPECT_EQ(out[1][3], "2");
  EXPECT_EQ(out[2][3], "x");
  EXPECT_EQ(out[4][3], "5");

  cells[1][3] = "3|1*4**1**2*3";
  out = Evaluated(cells);
  EXPECT_EQ(out[1][3], "") << "the rule's own cell is emptied";
  EXPECT_EQ(out[2][3], "x") << "an empty sign leaves the result cells";

  cells[1][3] = "3|4*1**1*+*2*3";
  EXPECT_EQ(Evaluated(cells)[2][3], "x") << "start after end computes no row";

  // Writes outside the grid do nothing; a quotient by zero writes the empty text.
  cells[1][3] = "3|1*9**1*/*9*3";
  out = Evaluated(cells);
  EXPECT_EQ(out[2][3], "");
  EXPECT_EQ(out.size(), 5u);
}

TEST(ReportEvaluation, FixedTextsLosePrefixAndAccountTermsTakeTheirValue) {
  ReportCells cells = Blank(2, 4);
  cells[0][1] = "2|7";
  cells[1][0] = "3|1*1**1*+*1*1";
  cells[1][1] = "1|资产";
  cells[1][2] = "2|1234.5";
  cells[1][3] = "负债";
  const ReportCells out = Evaluated(cells);
  EXPECT_EQ(out[0][1], "2|7") << "row 0 is never evaluated";
  EXPECT_EQ(out[1][0], "3|1*1**1*+*1*1") << "column 0 is never evaluated";
  EXPECT_EQ(out[1][1], "资产");
  EXPECT_EQ(out[1][2], "1234.5");
  EXPECT_EQ(out[1][3], "负债");
}

TEST(ReportEvaluation, DisplayPassFormatsOnlyNumbersAbove999) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"0", ""},
      {"0.0", "0.0"},
      {"999", "999"},
      {"999.5", "999.50"},
      {"1234.5", "1,234.50"},
      {"-12345", "-12345"},
      {"1234567.5", "1,234,567.50"},
      {"资产", "资产"},
      {"", ""},
      {"1000", "1,000.00"},
  };
  for (const Case& c : cases) {
    ReportCells cells = Blank(2, 2);
    cells[1][1] = c.text;
    tarvin::FormatReportForDisplay(cells);
    EXPECT_EQ(cells[1][1], c.shown) << c.text;
  }
  // A fixed text 1234.5 is formatted too, since the display pass runs on every cell.
  ReportCells cells = Blank(2, 2);
  cells[1][1] = "1|1234.5";
  tarvin::EvaluateReportCells(cells, NumberTerm);
  tarvin::FormatReportForDisplay(cells);
  EXPECT_EQ(cells[1][1], "1,234.50");
}

}  // namespace
