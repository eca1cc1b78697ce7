#include "accounting/reports/report_formula.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tarvin::CellFormulaKind;
using tarvin::FormulaRows;

// "磡" is B4 7C in GBK: its trail byte is "|".
const std::string kBarAccount = "红磡存款";

TEST(ReportFormula, BarTrailByteIsPartOfTheCharacter) {
  ASSERT_NE(kBarAccount.find('|'), std::string::npos);
  const FormulaRows rows = tarvin::SplitFormulaBody(kBarAccount + "**+*本月合计*借方*1");
  EXPECT_EQ(rows, (FormulaRows{{kBarAccount, "", "+", "本月合计", "借方", "1"}}));
  const tarvin::CellFormula centre = tarvin::ClassifyCellText("2|" + kBarAccount + "**+*本月合计*借方*1");
  EXPECT_EQ(centre.kind, CellFormulaKind::kAccount);
  const tarvin::DialogCellFormula dialog =
      tarvin::LoadCellFormula("2|" + kBarAccount + "**+*本月合计*借方*1");
  EXPECT_EQ(dialog.kind, 2);
  EXPECT_EQ(dialog.body, kBarAccount + "**+*本月合计*借方*1");
}

TEST(ReportFormula, BodiesSplitIntoRowsOfTheFirstRowsWidth) {
  struct Case {
    std::string text;
    FormulaRows rows;
  };
  const std::vector<Case> cases = {
      {"", {{""}}},
      {"#", {{""}, {""}}},
      {"a*b*c", {{"a", "b", "c"}}},
      // The second term is short: padded with empty cells to the first row's width.
      {"银行存款**+*本月合计*借方*1#现金**-*本月合计",
       {{"银行存款", "", "+", "本月合计", "借方", "1"}, {"现金", "", "-", "本月合计", "", ""}}},
      // The width is the first row's, never the widest row's.
      {"a*b#c*d*e*f", {{"a", "b"}, {"c", "d"}}},
      // The writer's trailing space is a cell of its own.
      {"现金**+*本月合计*余额* ", {{"现金", "", "+", "本月合计", "余额", " "}}},
  };
  for (const Case& c : cases) EXPECT_EQ(tarvin::SplitFormulaBody(c.text), c.rows) << c.text;
}

TEST(ReportFormula, WriterKeepsEveryCellOfEveryRow) {
  struct Case {
    FormulaRows rows;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{{"银行存款", "", "+", "本月合计", "借方", "1"}}, "2|银行存款**+*本月合计*借方*1"},
      // An empty direction code ends the row in "*": one space keeps the sixth cell.
      {{{"现金", "", "+", "本月合计", "余额", ""}, {"现金", "", "-", "上年结转", "贷方", "2"}},
       "2|现金**+*本月合计*余额* #现金**-*上年结转*贷方*2"},
      {{{""}, {""}}, "2|# "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tarvin::WriteCellFormula(2, c.rows), c.text);
    // What the writer writes, the centre's reader reads back cell for cell.
    const FormulaRows back = tarvin::SplitFormulaBody(tarvin::ClassifyCellText(c.text).body);
    EXPECT_EQ(back.size(), c.rows.size()) << c.text;
    EXPECT_EQ(back.front().size(), c.rows.front().size()) << c.text;
  }
  EXPECT_EQ(tarvin::WriteCellFormula(4, {{"5", "+", "9", "7/8"}, {"12", "-", "14", "13"}}),
            "4|5*+*9*7/8#12*-*14*13");
}

TEST(ReportFormula, DialogReadsEveryTextAsTheCentreDoes) {
  struct Case {
    std::string text;
    CellFormulaKind centre_kind;
    std::string body;
    int dialog_kind;
  };
  const std::vector<Case> cases = {
      {"资产合计", CellFormulaKind::kPlain, "资产合计", 1},
      {"1|资产合计", CellFormulaKind::kFixedText, "资产合计", 1},
      {"1|a|b", CellFormulaKind::kFixedText, "a|b", 1},
      {"2|x|y", CellFormulaKind::kAccount, "x|y", 2},
      {"3|1*5**1*+*2*3", CellFormulaKind::kRowArithmetic, "1*5**1*+*2*3", 3},
      {"4|5*+*9*7/8", CellFormulaKind::kColumnArithmetic, "5*+*9*7/8", 4},
      {"2|合计", CellFormulaKind::kAccount, "合计", 2},
      {"5|x", CellFormulaKind::kPlain, "5|x", 1},
      {"|", CellFormulaKind::kPlain, "|", 1},
  };
  for (const Case& c : cases) {
    const tarvin::CellFormula centre = tarvin::ClassifyCellText(c.text);
    EXPECT_EQ(centre.kind, c.centre_kind) << c.text;
    EXPECT_EQ(centre.body, c.body) << c.text;
    const tarvin::DialogCellFormula dialog = tarvin::LoadCellFormula(c.text);
    EXPECT_EQ(dialog.kind, c.dialog_kind) << c.text;
    EXPECT_EQ(dialog.body, c.body) << c.text;
  }
}

TEST(ReportFormula, FixedTextNeverReadsAsAFormula) {
  for (const std::string typed : {"月末余额", "2|月末余额", "1|a", "3|1", "4|", "5|x", "|"}) {
    const std::string stored = tarvin::WriteFixedText(typed);
    const tarvin::CellFormula read = tarvin::ClassifyCellText(stored);
    EXPECT_TRUE(read.kind == CellFormulaKind::kPlain || read.kind == CellFormulaKind::kFixedText) << typed;
    EXPECT_EQ(read.body, typed);
    EXPECT_EQ(tarvin::LoadCellFormula(stored).body, typed);
  }
  EXPECT_EQ(tarvin::WriteFixedText("资产合计"), "资产合计");
}

TEST(ReportFormula, NamesHoldingSeparatorsReadBackWhole) {
  const FormulaRows rows = {{"应收账款", "3#档口", "+", "本月合计", "借方", "1"},
                            {"应收账款", "A*B服饰", "+", "本月合计", "借方", "1"},
                            {"应收账款", "x|y*", "-", "本月合计", "借方", "2"},
                            {"a\x1B#", "*", "+", "本月合计", "借方", "1"},
                            {kBarAccount, "", "+", "本月合计", "借方", "1"}};
  const std::string text = tarvin::WriteCellFormula(2, rows);
  const tarvin::CellFormula centre = tarvin::ClassifyCellText(text);
  EXPECT_EQ(centre.kind, CellFormulaKind::kAccount);
  EXPECT_EQ(tarvin::SplitFormulaBody(centre.body), rows);
  EXPECT_EQ(tarvin::LoadCellFormula(text).kind, 2);
  // Names without separators are written as they always were.
  EXPECT_EQ(tarvin::WriteCellFormula(2, {rows.back()}), "2|" + kBarAccount + "**+*本月合计*借方*1");
}

TEST(ReportFormula, RulesAndTermsReadTheirCells) {
  const tarvin::RowArithmeticRule rule = tarvin::ReadRowArithmeticRule("1*9*3/4*1*+*2");
  EXPECT_EQ(rule.start_row, 1);
  EXPECT_EQ(rule.end_row, 9);
  EXPECT_TRUE(rule.excluded.Contains(3));
  EXPECT_TRUE(rule.excluded.Contains(4));
  EXPECT_FALSE(rule.excluded.Contains(5));
  EXPECT_EQ(rule.sign, "+");
  EXPECT_EQ(rule.right_column, 2);
  EXPECT_EQ(rule.result_column, 0) << "a missing 结果列 is empty, read as 0";

  const auto terms = tarvin::ReadColumnArithmeticTerms("5*+*9*7/8#12*-*14");
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_EQ(terms[0].end_row, 9);
  EXPECT_TRUE(terms[0].excluded.Contains(8));
  EXPECT_EQ(terms[1].start_row, 12);
  EXPECT_EQ(terms[1].sign, "-");
  EXPECT_EQ(terms[1].end_row, 14);
  EXPECT_TRUE(terms[1].excluded.Empty());
}

TEST(ReportFormula, StoredRulesAndTermsKeepThePlainReadingTheyWereSavedUnder) {
  // A template saved before strict typing computes as it did: what no figure reads is 0, a
  // fraction is cut, a huge end is clamped to an int, and an empty term is one more term of 0 rows.
  const struct {
    const char* body;
    std::int64_t start, end, left, result;
  } rules[] = {
      {"*9**1*+*2*3", 0, 9, 1, 3},       {"1***1*+*2*3", 1, 0, 1, 3},
      {"1*x**1*+*2*3", 1, 0, 1, 3},      {"1*9.5**1*+*2*3", 1, 9, 1, 3},
      {"1*1e3**1*+*2*3", 1, 1000, 1, 3}, {"1*9**a*+*2*3", 1, 9, 0, 3},
      {"1*9**1*+*2*3.5", 1, 9, 1, 3},    {" 1 *99999999999**1*+*2*3", 1, 2147483647, 1, 3},
  };
  for (const auto& c : rules) {
    const tarvin::RowArithmeticRule rule = tarvin::ReadRowArithmeticRule(c.body);
    EXPECT_EQ(rule.start_row, c.start) << c.body;
    EXPECT_EQ(rule.end_row, c.end) << c.body;
    EXPECT_EQ(rule.left_column, c.left) << c.body;
    EXPECT_EQ(rule.result_column, c.result) << c.body;
  }
  const auto terms = tarvin::ReadColumnArithmeticTerms("1*+*4*#*-*");
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_EQ(terms[1].start_row, 0);
  EXPECT_EQ(terms[1].end_row, 0);
  EXPECT_EQ(terms[1].sign, "-");
  // The exclusion list reads each item as stored: "1,000" was always row 1.
  const tarvin::ExcludedRows excluded("1,000/8.00000001/10.5/1e30/abc");
  EXPECT_TRUE(excluded.Contains(1));
  EXPECT_FALSE(excluded.Contains(1000));
  EXPECT_TRUE(excluded.Contains(8));
  EXPECT_FALSE(excluded.Contains(10));
  EXPECT_TRUE(excluded.Contains(0)) << "\"abc\" is 0, a row no rule reaches";
}

// Row and column numbers name rows and columns by place: an insert or a delete moves them as it
// moves the rows and columns they name.
TEST(ReportFormula, ReferencesMoveWithInsertedAndDeletedRowsAndColumns) {
  using tarvin::GridShift;
  const struct {
    const char* text;
    GridShift shift;
    int at;
    const char* shifted;
  } cases[] = {
      // A row inserted inside a range widens it; before it, moves it; after it, leaves it.
      {"4|5*+*9*7/8#12*-*14*13", GridShift::kRowInserted, 8, "4|5*+*10*7/9#13*-*15*14"},
      {"4|5*+*9* ", GridShift::kRowInserted, 5, "4|6*+*10* "},
      {"4|5*+*9* ", GridShift::kRowInserted, 10, "4|5*+*9* "},
      // A deleted row leaves the range and the exclusions; its first or last row gives way.
      {"4|5*+*9*7/8", GridShift::kRowDeleted, 7, "4|5*+*8*7"},
      {"4|5*+*9* ", GridShift::kRowDeleted, 5, "4|5*+*8* "},
      {"4|5*+*9* ", GridShift::kRowDeleted, 9, "4|5*+*8* "},
      {"4|5*+*5*", GridShift::kRowDeleted, 5, "4|5*+*4*"},
      {"4|5*+*9* ", GridShift::kColumnDeleted, 1, "4|5*+*9* "},
      // A rule's rows and its three columns.
      {"3|1*9*2/6*1*+*2*3", GridShift::kRowInserted, 2, "3|1*10*3/7*1*+*2*3"},
      {"3|1*9*2/6*1*+*2*3", GridShift::kColumnInserted, 2, "3|1*9*2/6*1*+*3*4"},
      {"3|1*9*2/6*1*+*2*3", GridShift::kColumnDeleted, 2, "3|1*9*2/6*1*+**2"},
      {"3|1*9*2/6*1*\xA1\xC1*2*3", GridShift::kRowDeleted, 6, "3|1*8*2*1*\xA1\xC1*2*3"},
      // Labels, account terms and what no number reads stay as they are.
      {"1|5*+*9", GridShift::kRowInserted, 1, "1|5*+*9"},
      {"2|银行存款**+*本月合计*借方*1", GridShift::kRowInserted, 1, "2|银行存款**+*本月合计*借方*1"},
      {"合计", GridShift::kRowDeleted, 1, "合计"},
      {"4|x*+*9*a/3", GridShift::kRowInserted, 1, "4|x*+*10*a/4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tarvin::ShiftFormulaReferences(c.text, c.shift, c.at), c.shifted) << c.text << " at " << c.at;
}

}  // namespace
