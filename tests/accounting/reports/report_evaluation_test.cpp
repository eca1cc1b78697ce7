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

// What one body cell holding `text` shows once computed and formatted.
std::string Displayed(const std::string& text) {
  ReportCells cells = Evaluated({{"", ""}, {"", text}});
  tarvin::FormatReportForDisplay(cells);
  return cells[1][1];
}

struct DisplayCase {
  std::string text;
  std::string shown;
};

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
  EXPECT_EQ(out[1][3], "2.47") << "2 × 1.2345 as typed, the product rounded to the cent";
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

// Sums and differences whose binary noise shows even at fifteen digits are written as their cent.
TEST(ReportEvaluation, SumsAndDifferencesOfManyFiguresAreTheirCents) {
  ReportCells cells = Blank(6, 4);
  const char* figures[] = {"87.67", "20.64", "19.94", "124.93"};
  for (int row = 1; row <= 4; ++row) cells[row][1] = figures[row - 1];
  cells[5][1] = "4|1*+*3*#4*-*4*";
  // A row rule: 128.25 less 124.93 into column 3.
  cells[4][2] = "128.25";
  cells[1][3] = "3|4*4**2*-*1*3";
  const ReportCells out = Evaluated(cells);
  EXPECT_EQ(out[5][1], "3.32");
  EXPECT_EQ(out[4][3], "3.32");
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
  const std::vector<DisplayCase> cases = {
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
  for (const DisplayCase& c : cases) {
    ReportCells cells = Blank(2, 2);
    cells[1][1] = c.text;
    tarvin::FormatReportForDisplay(cells);
    EXPECT_EQ(cells[1][1], c.shown) << c.text;
  }
  // A fixed text 1234.5 is formatted too, since the display pass runs on every cell.
  EXPECT_EQ(Displayed("1|1234.5"), "1,234.50");
}

TEST(ReportEvaluation, LabelsThatBeginWithDigitsAreNoAmounts) {
  const std::vector<DisplayCase> cases = {
      {"1001 现金", "1001 现金"}, {"2025年度", "2025年度"}, {"1,234", "1,234"},
      {"12345abc", "12345abc"},   {"inf", "inf"},           {"nan", "nan"},
      {" 2025 ", "2,025.00"},     {"1e5", "100,000.00"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Displayed("1|" + c.text), c.shown) << c.text;
}

TEST(ReportEvaluation, FiguresPastTheLimitShowInExponentFormAndNeverEndTheProgram) {
  // Up to 1e12 every figure shows whole; from there the exponent form, never a cut text or 0.00.
  const std::vector<DisplayCase> cases = {
      {"999999999999.99", "999,999,999,999.99"},
      {"1000000000000", "1E+12"},
      {"1e61", "1E+61"},
      {"1e62", "1E+62"},
      {"1.7e308", "1.7E+308"},
      {"-1e62", "-1E+62"},
      {"123456789012345678", "1.23456789012346E+17"},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(Displayed(c.text), c.shown) << c.text;
    EXPECT_EQ(Displayed("2|" + c.text), c.shown) << "as an account term's total: " << c.text;
  }
  // Rules and column formulas whose results grow past the limit, or past any double.
  ReportCells cells = Blank(4, 4);
  cells[1][1] = "1e154";
  cells[1][2] = "1e154";
  cells[1][3] = "3|1*1**1*×*2*3";
  cells[2][1] = "1e200";
  cells[2][2] = "1e200";
  cells[2][3] = "3|2*2**1*×*2*3";
  cells[3][1] = "4|1*+*2*";
  tarvin::EvaluateReportCells(cells, NumberTerm);
  tarvin::FormatReportForDisplay(cells);
  EXPECT_EQ(cells[1][3], "1E+308");
  EXPECT_EQ(cells[2][3], "") << "a product past any double is no figure";
  EXPECT_EQ(cells[3][1], "1E+200");
}

TEST(ReportEvaluation, RangesKeepToTheGridsBodyAndStoredNumbersReadAsTheyWereSaved) {
  // Column 1 holds 1 to 4 in rows 1 to 4; column 2 holds 10 each; captions in row 0 and the row
  // numbers in column 0 hold figures too, which no rule may read or write.
  const auto grid = [] {
    ReportCells cells = Blank(6, 4);
    cells[0] = {"0", "7", "7", "7"};
    for (int row = 1; row < 6; ++row) cells[row][0] = std::to_string(row);
    for (int row = 1; row < 5; ++row) {
      cells[row][1] = std::to_string(row);
      cells[row][2] = "10";
    }
    return cells;
  };
  struct Case {
    std::string formula;               // into cell (5, 3)
    std::vector<std::string> column3;  // rows 1 to 5 after evaluation
  };
  const std::vector<Case> cases = {
      {"3|1*2147483647**1*+*2*3", {"11", "12", "13", "14", "0"}},
      {"3|-2147483648*2**1*+*2*3", {"11", "12", "", "", ""}},
      {"3|0*99999999999**1*+*2*3", {"11", "12", "13", "14", "0"}},
      {"3|2*3*1/3/99999999999999*1*+*2*3", {"", "12", "", "", ""}},
      {"3|1*5**1*+*2*0", {"", "", "", "", ""}},
      // A stored number that is no whole number reads as it was saved: "abc" and "" are 0 (then
      // kept to row 1), "5.5" is 5, "1e9" is 1000000000 (then kept to the last row).
      {"3|abc*5**1*+*2*3", {"11", "12", "13", "14", "0"}},
      {"3|1*5.5**1*+*2*3", {"11", "12", "13", "14", "0"}},
      {"3|1*1e9**1*+*2*3", {"11", "12", "13", "14", "0"}},
      {"3|*5**1*+*2*3", {"11", "12", "13", "14", "0"}},
      {"3|2*x**1*+*2*3", {"", "", "", "", ""}},
      {"4|1*+*2147483647*", {"", "", "", "", "10"}},
      {"4|-5*+*2*#3*-*99999999999*", {"", "", "", "", "-4"}},
      {"4|1*+*x*", {"", "", "", "", "0"}},
      // An empty term counts for nothing: a template saved with one still gives its sum.
      {"4|1*+*4*#*-*", {"", "", "", "", "10"}},
      {"4|#1*+*4*#", {"", "", "", "", "10"}},
  };
  for (const Case& c : cases) {
    ReportCells cells = grid();
    // Column 3 reads as the column of the "4|" terms.
    if (c.formula[0] == '4') {
      for (int row = 1; row < 5; ++row) cells[row][3] = std::to_string(row);
    }
    cells[5][3] = c.formula;
    const ReportCells out = Evaluated(cells);
    std::vector<std::string> column3;
    for (int row = 1; row < 6; ++row) column3.push_back(c.formula[0] == '4' && row < 5 ? "" : out[row][3]);
    EXPECT_EQ(column3, c.column3) << c.formula;
    EXPECT_EQ(out[0], grid()[0]) << c.formula << ": the caption row is never written";
    for (int row = 1; row < 6; ++row) EXPECT_EQ(out[row][0], std::to_string(row)) << c.formula;
  }
}

TEST(ReportEvaluation, ABodyCellTypedAsAFigureCountsAsThatFigure) {
  // Read loosely "1,200" + 100 gave 101 and "１２００" + 100 gave 100.
  const struct {
    const char* typed;
    const char* sum;
  } cases[] = {
      {"1,200", "1300"},  {"１２００", "1300"}, {"￥1,200.50", "1300.5"}, {"１，２００", "1300"},
      {" 1200 ", "1300"}, {"1e3", "1100"},      {"1001 现金", "1101"},    {"现金", "100"},
      {"0,125", "100"},   {"", "100"},
  };
  for (const auto& c : cases) {
    ReportCells cells = Blank(4, 2);
    cells[1][1] = c.typed;
    cells[2][1] = "100";
    cells[3][1] = "4|1*+*2*";
    EXPECT_EQ(Evaluated(cells)[3][1], c.sum) << c.typed;
  }
}

// A figure typed in a statement cell may be a rate or a factor, which is no money: × and / use the
// figures as typed and round the result to the cent, and so do + and −. Cut to the cent first,
// 1000 × 0.125 gave 130 and 1,000,000 × 0.0003 gave 0. A product over a range rounds once, at the
// end: 0.5 × 0.333 × 3 is 0.4995, 0.5, where rounding each step gave 0.17 × 3 = 0.51.
TEST(ReportEvaluation, StatementFactorsAreUsedAsTypedAndTheResultRoundedToTheCent) {
  const struct {
    std::vector<std::string> figures;  // as typed
    const char* formula;               // in the cell below them
    const char* result;
  } cases[] = {
      {{"1000", "0.125"}, "3|1*1**1*×*2*3", "125"},   {{"1,000,000", "0.0003"}, "3|1*1**1*×*2*3", "300"},
      {{"100", "0.125"}, "3|1*1**1*/*2*3", "800"},    {{"2", "1.2345"}, "3|1*1**1*×*2*3", "2.47"},
      {{"0.125", "0.125"}, "3|1*1**1*+*2*3", "0.25"}, {{"0.125", "-0.125"}, "3|1*1**1*-*2*3", "0.25"},
      {{"1.005", "1000"}, "4|1*×*2*", "1005"},        {{"￥2.675", "1000"}, "4|1*×*2*", "2675"},
      {{"-0.125", "1000"}, "4|1*×*2*", "-125"},       {{"100", "0.125"}, "4|1*/*2*", "800"},
      {{"0.125", "0.125"}, "4|1*+*2*", "0.25"},       {{"0.5", "0.333", "3"}, "4|1*×*3*", "0.5"},
  };
  for (const auto& c : cases) {
    const int rows = static_cast<int>(c.figures.size());
    ReportCells cells = Blank(rows + 2, 4);
    // A row rule reads its operands from one row (columns 1 and 2 of row 1) and writes column 3;
    // a column formula reads the rows above it in its own column.
    const bool rule = c.formula[0] == '3';
    for (int k = 1; k <= rows; ++k) (rule ? cells[1][k] : cells[k][1]) = c.figures[k - 1];
    (rule ? cells[1][3] : cells[rows + 1][1]) = c.formula;
    const ReportCells out = Evaluated(cells);
    EXPECT_EQ(rule ? out[1][3] : out[rows + 1][1], c.result) << c.formula << " " << c.figures[0];
  }
}

TEST(ReportEvaluation, ALongExclusionListIsLookedUpNotScanned) {
  // 2,000 rows each excluded by a list of 2,000 numbers: a scan per row would compare 4 million
  // times; the lookup keeps the result and the cost to the rows.
  const int rows = 2000;
  ReportCells cells = Blank(rows + 1, 4);
  std::string excluded;
  for (int row = 1; row <= rows; row += 2) excluded += std::to_string(row) + "/";
  excluded += "8.00000001/10.5";
  for (int row = 1; row <= rows; ++row) {
    cells[row][1] = "1";
    cells[row][2] = "2";
  }
  cells[1][3] = "3|1*" + std::to_string(rows) + "*" + excluded + "*1*+*2*3";
  const ReportCells out = Evaluated(cells);
  EXPECT_EQ(out[1][3], "");
  EXPECT_EQ(out[2][3], "3");
  EXPECT_EQ(out[8][3], "") << "within 1e-7 of an excluded number";
  EXPECT_EQ(out[10][3], "3") << "10.5 excludes no row";
  EXPECT_EQ(out[rows][3], "3");
}

}  // namespace
