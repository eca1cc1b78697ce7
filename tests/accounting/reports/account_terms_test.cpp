#include "accounting/reports/account_terms.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/reports/report_evaluation.h"
#include "books_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"

namespace {

using tarvin::ReportSource;

const tarvin::ReportPeriod kMarch2024{2024, 3};

// 银行存款 in 2024 up to March: 100 in January, 50 / 20 in March, 1000 after March, 7 in 2023;
// a voucher-window detail line 工行 30 in March under its header line, which books the 30 to
// 银行存款 as well (80 debited in March); the December 2023 opening 501 / 102; the detail's
// December opening 40. 实收资本 is each voucher's other side.
class AccountTerms : public reports_test::BooksFixture {
 protected:
  AccountTerms() {
    Line(2024, 1, "银行存款", "银行存款", "", 100, 0);
    Line(2024, 3, "银行存款", "银行存款", "", 50, 20);
    Line(2024, 4, "银行存款", "银行存款", "", 1000, 0);
    Line(2023, 3, "银行存款", "银行存款", "", 7, 0);
    Line(2024, 3, "", "银行存款", "工行", 30, 0);
    Balance(2023, 12, "银行存款", 501, 102);
    Balance(2023, 11, "银行存款", 9000, 0);
    DetailBalance(2023, 12, "银行存款", "工行", 40, 0);
  }

  std::string Compute(ReportSource source, const std::string& body) {
    const auto figures = tarvin::AccountFigures::Load(module, source, kMarch2024);
    EXPECT_TRUE(figures.has_value());
    return figures ? figures->ComputeAccountTerm(body) : "?";
  }
};

TEST_F(AccountTerms, TermsCombineLeftToRightFromEachSource) {
  struct Case {
    std::string body;
    std::string vouchers;  // 数据来源 凭证
    std::string journal;   // 数据来源 总分类账, an empty zzk.edb
  };
  const std::string month_debit = "银行存款**+*本月合计*借方*1";
  const std::vector<Case> cases = {
      {month_debit, "80", "0"},
      {"银行存款**+*本年累计*余额*1", "559", "399"},
      {"银行存款**+*本年累计*借方*1", "681", "501"},
      {"银行存款**+*上年结转*借方*1", "501", "501"},
      {"银行存款**+*上年结转*贷方*2", "102", "102"},
      {"银行存款**+*本月合计*余额*2", "-60", "0"},
      {"银行存款**+*本月合计*余额* ", "-60", "0"},
      {month_debit + "#" + month_debit + "#银行存款**×*上年结转*贷方*2", "16320", "0"},
      {"银行存款**×*本月合计*借方*1", "0", "0"},
      {"银行存款**-*本月合计*借方*1", "-80", "0"},
      {month_debit + "#银行存款***本月合计*借方*1", "80", "0"},
      {"银行存款**+*下月*借方*1", "0", "0"},
      {"银行存款**+*上年结转*合计*1", "0", "0"},
      {month_debit + "#现金**/*本月合计*借方*1", "", ""},
      {"银行存款**+*本月合计*借方", "", ""},
      {"银行存款**+*本月合计*借方*1*", "", ""},
      {"", "", ""},
      // Detail terms match the voucher window's detail line through 核算科目; the journal has
      // no detail account, so only the balance table counts there.
      {"银行存款*工行*+*本月合计*借方*1", "30", "0"},
      {"银行存款*工行*+*本年累计*余额*1", "70", "40"},
      {"银行存款*工行*+*上年结转*借方*1", "40", "40"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compute(ReportSource::kVouchers, c.body), c.vouchers) << c.body;
    EXPECT_EQ(Compute(ReportSource::kSummaryJournal, c.body), c.journal) << c.body;
  }
}

TEST_F(AccountTerms, JournalMovementsCountForGeneralTerms) {
  Journal(2024, 3, "银行存款", 60, 10);
  Journal(2024, 2, "银行存款", 5, 0);
  EXPECT_EQ(Compute(ReportSource::kSummaryJournal, "银行存款**+*本月合计*借方*1"), "60");
  EXPECT_EQ(Compute(ReportSource::kSummaryJournal, "银行存款**+*本年累计*余额*1"), "454");
}

// Books read in part would show figures that are not the books': a table of the source that is
// missing gives no figures, and names itself.
TEST_F(AccountTerms, AMissingTableGivesNoFiguresAndIsNamed) {
  for (const auto& [source, table] : {std::pair{ReportSource::kSummaryJournal, "zzk.edb"},
                                      std::pair{ReportSource::kVouchers, "mxbb.edb"}}) {
    ASSERT_TRUE(rt::RemoveFile(module.UnitTable(table)));
    std::string unread;
    EXPECT_FALSE(tarvin::AccountFigures::Load(module, source, kMarch2024, &unread)) << table;
    EXPECT_EQ(unread, module.UnitTable(table));
  }
}

// A 4 × 4 template over 银行存款 saved as grf\资产负债表.egd.
TEST_F(AccountTerms, StatementComputesFromEitherSource) {
  const rt::GridHandle design = rt::CreateGrid();
  rt::GridSetRowCount(design, 4);
  rt::GridSetColumnCount(design, 4);
  rt::GridSetCellText(design, 0, 1, "本月");
  rt::GridSetCellText(design, 1, 1, "2|银行存款**+*本月合计*借方*1");
  rt::GridSetCellText(design, 1, 2, "2|银行存款**+*本年累计*余额*1");
  rt::GridSetCellText(design, 1, 3, "3|1*2**1*+*2*3");
  rt::GridSetCellText(design, 2, 1, "2|银行存款**+*上年结转*贷方*2");
  rt::GridSetCellText(design, 2, 2, "2|银行存款*工行*+*本年累计*余额*1");
  for (int column = 1; column < 4; ++column) rt::GridSetCellText(design, 3, column, "4|1*+*2*");
  const std::string path = rt::JoinPath(module.ProgramArea("grf"), "资产负债表.egd");
  ASSERT_TRUE(rt::GridSaveFile(design, path));
  std::string saved;
  ASSERT_TRUE(rt::ReadFileBytes(path, saved));

  const auto shown = [&](ReportSource source) {
    const rt::GridHandle grid = rt::CreateGrid();
    EXPECT_TRUE(tarvin::EvaluateReport(module, grid, "资产负债表", source, kMarch2024));
    std::vector<std::string> cells;
    for (int row = 0; row < rt::GridRowCount(grid); ++row) {
      std::string line;
      for (int column = 1; column < rt::GridColumnCount(grid); ++column)
        line += rt::GridCellText(grid, row, column) + ";";
      cells.push_back(line);
    }
    EXPECT_EQ(rt::GridColumnWidth(grid, 0), 0);
    rt::DestroyGrid(grid);
    return cells;
  };
  EXPECT_EQ(shown(ReportSource::kVouchers),
            (std::vector<std::string>{"本月;;;", "80;559;639;", "102;70;172;", "182;629;811;"}));
  EXPECT_EQ(shown(ReportSource::kSummaryJournal),
            (std::vector<std::string>{"本月;;;", ";399;399;", "102;40;142;", "102;439;541;"}));
  std::string after;
  ASSERT_TRUE(rt::ReadFileBytes(path, after));
  EXPECT_EQ(after, saved) << "the template file is never changed";
  rt::DestroyGrid(design);
}

// A detail renamed in 科目设置 after a design named it: the design is shared by every unit and
// keeps the old name, so its cell says which term it no longer finds instead of a blank that reads
// as no movement; a design naming the new name shows the figure the rename carried.
TEST_F(AccountTerms, ACellNamingARenamedDetailSaysWhichTermItNoLongerFinds) {
  MakeTable(module.UnitTable("zzkm.edb"), tarvin::GeneralAccountFields());
  MakeTable(module.UnitTable("slkm.edb"), tarvin::DetailAccountFields());
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  ASSERT_TRUE(tarvin::AddFirstLevelAccount(module, {"银行存款", "真", "yhck", "1002"}).done);
  ASSERT_TRUE(tarvin::AddThreeColumnDetail(module, "银行存款", "工行", false).done);
  const auto shown = [&](const std::string& detail) {
    const rt::GridHandle design = rt::CreateGrid();
    rt::GridSetRowCount(design, 2);
    rt::GridSetColumnCount(design, 2);
    rt::GridSetCellText(design, 1, 1, "2|银行存款*" + detail + "*+*本年累计*余额*1");
    EXPECT_TRUE(rt::GridSaveFile(design, rt::JoinPath(module.ProgramArea("grf"), "资产负债表.egd")));
    EXPECT_TRUE(tarvin::EvaluateReport(module, design, "资产负债表", ReportSource::kVouchers, kMarch2024));
    const std::string cell = rt::GridCellText(design, 1, 1);
    rt::DestroyGrid(design);
    return cell;
  };
  EXPECT_EQ(shown("工行"), "70");
  const tarvin::ChartOutcome renamed =
      tarvin::RenameThreeColumnDetail(module, "银行存款", "工行", "工商银行");
  ASSERT_TRUE(renamed.done) << renamed.message;
  EXPECT_EQ(shown("工行"), "找不到明细科目“银行存款\\工行”");
  EXPECT_EQ(shown("工商银行"), "70");
}

// A first-level account renamed in 科目设置 (its voucher lines follow it) after a design named it:
// the old name finds no movement, and its cell says so rather than showing a figure of 0.
TEST_F(AccountTerms, ACellNamingARenamedAccountSaysWhichAccountItNoLongerFinds) {
  MakeTable(module.UnitTable("zzkm.edb"), tarvin::GeneralAccountFields());
  MakeTable(module.UnitTable("slkm.edb"), tarvin::DetailAccountFields());
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  ASSERT_TRUE(tarvin::AddFirstLevelAccount(module, {"银行存款", "真", "yhck", "1002"}).done);
  ASSERT_TRUE(tarvin::AddFirstLevelAccount(module, {"门店押金", "真", "mdyj", "1221"}).done);
  Line(2024, 3, "门店押金", "门店押金", "", 80, 0);
  const auto shown = [&](const std::string& account) {
    const rt::GridHandle design = rt::CreateGrid();
    rt::GridSetRowCount(design, 2);
    rt::GridSetColumnCount(design, 3);
    rt::GridSetCellText(design, 1, 1, "2|" + account + "**+*本月合计*借方*1");
    rt::GridSetCellText(design, 1, 2, "2|银行存款**+*本月合计*借方*1");
    EXPECT_TRUE(rt::GridSaveFile(design, rt::JoinPath(module.ProgramArea("grf"), "资产负债表.egd")));
    EXPECT_TRUE(tarvin::EvaluateReport(module, design, "资产负债表", ReportSource::kVouchers, kMarch2024));
    const std::string cell = rt::GridCellText(design, 1, 1) + "|" + rt::GridCellText(design, 1, 2);
    rt::DestroyGrid(design);
    return cell;
  };
  EXPECT_EQ(shown("门店押金"), "80|80");
  const tarvin::ChartOutcome renamed =
      tarvin::ModifyFirstLevelAccount(module, "门店押金", {"店面押金", "真", "dmyj", "1221"});
  ASSERT_TRUE(renamed.done) << renamed.message;
  EXPECT_EQ(shown("门店押金"), "找不到总账科目“门店押金”|80");
  EXPECT_EQ(shown("店面押金"), "80|80");
}

// Movements and carried rows whose sums and differences carry binary noise give terms of their
// cent; a December row an earlier build stored with its noise reads as its cent too.
TEST_F(AccountTerms, NoisySumsAndDifferencesGiveTermsOfTheirCent) {
  for (double amount : {87.67, 20.64, 19.94}) {
    Line(2024, 3, "库存商品", "库存商品", "", amount, 0);
    Line(2024, 3, "现金", "现金", "", 0, amount);
  }
  Line(2024, 3, "库存商品", "库存商品", "", 0, 124.93);
  Line(2024, 3, "现金", "现金", "", 124.93, 0);
  OlderBalance(2023, 12, "应收账款", 87.67 + 20.64 + 19.94 - 124.93, 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"库存商品**+*本月合计*余额*1", "3.32"},
      {"现金**+*本月合计*余额*1", "-3.32"},
      {"库存商品**+*本月合计*借方*1", "128.25"},
      {"应收账款**+*本年累计*余额*1", "3.32"},
      {"应收账款**+*上年结转*借方*1", "3.32"},
      {"库存商品**+*本年累计*余额*1#现金**-*本年累计*余额*1", "6.64"},
  };
  for (const auto& [body, value] : cases) EXPECT_EQ(Compute(ReportSource::kVouchers, body), value) << body;
}

// Lines and openings an older build stored below the cent count as their cents, as the ledgers and
// the trial balance count them: three lines of 33.333, 33.333 and 33.334 make 99.99, not 100.
TEST_F(AccountTerms, AmountsStoredBelowTheCentCountAsTheirCents) {
  for (const double amount : {33.333, 33.333, 33.334}) OlderLine(2024, 3, "管理费用", amount, 0);
  OlderBalance(2023, 12, "管理费用", 0.005, 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"管理费用**+*本月合计*借方*1", "99.99"},
      {"管理费用**+*本年累计*余额*1", "100"},  // 99.99 and last December's 0.01
      {"管理费用**+*上年结转*借方*1", "0.01"},
  };
  for (const auto& [body, value] : cases) EXPECT_EQ(Compute(ReportSource::kVouchers, body), value) << body;
}

TEST_F(AccountTerms, MissingOrUnsafeTemplateGivesAnEmptyGrid) {
  for (const std::string name : {"利润表", "..\\资产负债表"}) {
    const rt::GridHandle grid = rt::CreateGrid();
    rt::GridSetRowCount(grid, 9);
    rt::GridSetCellText(grid, 1, 1, "旧");
    EXPECT_TRUE(tarvin::EvaluateReport(module, grid, name, ReportSource::kVouchers, kMarch2024));
    EXPECT_EQ(rt::GridRowCount(grid), 1) << name;
    EXPECT_EQ(rt::GridColumnCount(grid), 2) << name;
    EXPECT_EQ(rt::GridCellText(grid, 0, 1), "") << name;
    rt::DestroyGrid(grid);
  }
}

}  // namespace
