// The year-end carry-forward: the rows of (Y, M) from last December's rows and the year's lines,
// reruns, which lines count for bb.edb and mxbb.edb; refusals (periods, failed writes, accounts
// without a direction, the chart's directions); and the carried rows read by next year's general
// ledger and trial balance.
#include "accounting/ledgers/year_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "accounting/ledgers/auxiliary_reports_window.h"
#include "accounting/ledgers/general_ledger_window.h"
#include "accounting/ledgers/ledger_windows.h"
#include "accounting/ledgers/year_end_window.h"
#include "ledger_window_fixture.h"
#include "runtime/controls/control.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/text/gbk.h"
#include "support/refused_writes.h"

namespace ledgers_test {
namespace {

using PeriodTable = std::vector<std::vector<std::string>>;
using Strings = std::vector<std::string>;
using Outcome = tarvin::YearEndResult::Outcome;

class YearEnd : public LedgerWindowFixture {
 protected:
  // The rows of (year, month) in bb.edb or mxbb.edb, in record order, without 年 and 月.
  PeriodTable PeriodRows(const std::string& name, int year, int month) {
    PeriodTable rows;
    const auto texts = testing_support::ReadTableTexts(Table(name), password);
    for (std::size_t r = 1; r < texts.size(); ++r) {
      if (texts[r][0] != std::to_string(year) || texts[r][1] != std::to_string(month)) continue;
      rows.emplace_back(texts[r].begin() + 2, texts[r].end());
    }
    return rows;
  }
  // The table file's bytes; the path is the program's, not the OS's.
  std::string Bytes(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(rt::ReadFileBytes(Table(name), bytes)) << name;
    return bytes;
  }
  tarvin::YearEndResult Carry(double year, double month, const tarvin::YearEndProbe& probe = {}) {
    return tarvin::CarryForwardBalances(module, year, month, probe);
  }
  // A general account as 一级科目编辑 saves it.
  void ChartAccount(const std::string& account, const std::string& side) {
    accounting_test::AddAccount(module, account, side);
  }
  // A detail record of its own 方向 (spare, spare, 总账科目, 明细科目, 挂账金额, 方向): no window writes
  // one that disagrees with its account's, which an older chart may hold.
  void ChartDetail(const std::string& account, const std::string& detail, const std::string& side) {
    Append("slkm.edb", {"", "", account, detail, 0.0, side});
  }
  // 总分类账 of January of `year` for `account`: its header.
  tarvin::LedgerHeader JanuaryLedgerHeader(const char* year, const std::string& account) {
    auto ledger = Open<tarvin::GeneralLedgerWindow>();
    ledger->SetBoxText(1, year);
    ledger->SetBoxText(2, "1");
    ledger->SetBoxText(3, "1");
    ledger->科目列表.CurrentRow(ledger->科目列表.FindRowByText(account));
    ledger->GeneralLedgerOpen();
    return ledger->Header();
  }
  std::unique_ptr<tarvin::YearEndWindow> OpenOn(const char* year, const char* month) {
    auto w = Open<tarvin::YearEndWindow>();
    w->编辑框1.SetText(year);
    w->编辑框2.SetText(month);
    return w;
  }
};

TEST_F(YearEnd, RowsComeFromLastDecemberAndTheYearsLinesUpToTheMonth) {
  Balance(2009, 12, "现金", 1000, 200);
  Balance(2009, 12, "银行存款", 10000, 4000);
  Balance(2009, 12, "短期借款", 0, 3000, "假");  // no line this year
  Balance(2009, 11, "现金", 5, 5);               // not December: not carried
  Line(2010, 2, 1, 1, "管理费用", "", 80, 0);    // no opening row
  Line(2010, 3, 1, 2, "现金", "", 300, 0);
  Line(2010, 4, 1, 3, "银行存款", "", 500, 0);
  Line(2010, 5, 1, 4, "银行存款", "", 0, 200);
  Line(2010, 7, 1, 5, "现金", "", 0, 100);
  Line(2011, 1, 1, 1, "现金", "", 7, 0);  // another year
  // 实收资本 is each voucher's other side: 80 + 300 + 500 credited, 200 + 100 debited.
  struct Case {
    int month;
    PeriodTable general;
  } cases[] = {
      {12,
       {{"管理费用", "80", "0", "80", "真"},
        {"实收资本", "300", "880", "580", "假"},
        {"现金", "1300", "300", "1000", "真"},
        {"银行存款", "10500", "4200", "6300", "真"},
        {"短期借款", "0", "3000", "3000", "假"}}},
      {6,
       {{"管理费用", "80", "0", "80", "真"},
        {"实收资本", "200", "880", "680", "假"},
        {"现金", "1300", "200", "1100", "真"},
        {"银行存款", "10500", "4200", "6300", "真"},
        {"短期借款", "0", "3000", "3000", "假"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    EXPECT_EQ(Carry(2010, c.month).outcome, Outcome::kDone);
    EXPECT_EQ(PeriodRows("bb.edb", 2010, c.month), c.general);
  }
  // Last year's rows stay as they were; lsk keeps them and the last run's rows.
  EXPECT_EQ(PeriodRows("bb.edb", 2009, 12).size(), 3u);
  const std::string lsk = module.ProgramArea("lsk");
  EXPECT_EQ(testing_support::ReadTableTexts(rt::JoinPath(lsk, "lssnzz.edb"), password).size(), 4u);
  const auto carried = testing_support::ReadTableTexts(rt::JoinPath(lsk, "lsbyzz.edb"), password);
  ASSERT_EQ(carried.size(), 6u);
  EXPECT_EQ(carried[0], (Strings{"年", "月", "总账科目", "借方金额", "贷方金额", "余额", "方向"}));
  EXPECT_EQ(carried[3], (Strings{"2010", "6", "现金", "1300", "200", "1100", "真"}));
}

TEST_F(YearEnd, ARerunLeavesOneSetAndAMonthTouchesOnlyItsOwnRows) {
  Balance(2009, 12, "现金", 1000, 200);
  Balance(2010, 4, "现金", 1, 1);
  DetailBalance(2010, 5, "应收账款", "A", 9, 9);  // an old (2010, 5) row of an account now without lines
  Line(2010, 3, 1, 1, "现金", "", 300, 0);
  Line(2010, 3, 1, 1, "应收账款", "A", 40, 0);
  ASSERT_EQ(Carry(2010, 12).outcome, Outcome::kDone);
  ASSERT_EQ(Carry(2010, 12).outcome, Outcome::kDone);
  // The voucher's other side, 实收资本, credited with its 340.
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 12), (PeriodTable{{"现金", "1300", "200", "1100", "真"},
                                                         {"应收账款", "40", "0", "40", "真"},
                                                         {"实收资本", "0", "340", "340", "假"}}));
  EXPECT_EQ(PeriodRows("mxbb.edb", 2010, 12), (PeriodTable{{"应收账款", "A", "40", "0", "40", "真"}}));
  ASSERT_EQ(Carry(2010, 5).outcome, Outcome::kDone);
  EXPECT_EQ(PeriodRows("mxbb.edb", 2010, 5), (PeriodTable{{"应收账款", "A", "40", "0", "40", "真"}}));
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 4), (PeriodTable{{"现金", "1", "1", "0", "真"}}));
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 12).size(), 3u);
  EXPECT_EQ(PeriodRows("mxbb.edb", 2010, 12).size(), 1u);
}

TEST_F(YearEnd, GeneralRowsCountLinesWithAnAccountAndDetailRowsLinesWithADetail) {
  DetailBalance(2009, 12, "应收账款", "B", 100, 0);
  Line(2010, 1, 1, 1, "应收账款", "", 1000, 0);       // a plain line: bb only
  DetailLine(2010, 1, 1, "应收账款", "A", 600, 0);    // a detail line (mxbb) under its header (bb)
  Line(2010, 2, 1, 2, "应收账款", "B", 50, 0);        // both accounts on one line: both
  Line(2010, 2, 1, 3, "应付账款", "C", 0, 70, "假");  // a liability detail
  ASSERT_EQ(Carry(2010, 2).outcome, Outcome::kDone);
  // 应收账款: 1000 plain, the header's 600 and 50; 实收资本 is the other side of each voucher.
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 2), (PeriodTable{{"应收账款", "1650", "0", "1650", "真"},
                                                        {"实收资本", "70", "1650", "1580", "假"},
                                                        {"应付账款", "0", "70", "70", "假"}}));
  EXPECT_EQ(PeriodRows("mxbb.edb", 2010, 2), (PeriodTable{{"应收账款", "A", "600", "0", "600", "真"},
                                                          {"应收账款", "B", "150", "0", "150", "真"},
                                                          {"应付账款", "C", "0", "70", "70", "假"}}));
}

TEST_F(YearEnd, BadYearsAndMonthsAreRefusedBeforeAnythingRuns) {
  Balance(2009, 12, "现金", 1000, 200);
  const std::string before = Bytes("bb.edb");
  // Texts the run time's number reading would have taken as 2010 and 12 are refused too.
  const char* periods[][2] = {{"0", "12"},       {"", "12"},      {"年", "12"},     {"1899", "12"},
                              {"10000", "1"},    {"2010", "0"},   {"2010", "13"},   {"2010.5", "3"},
                              {"2010", "6.5"},   {"2010", ""},    {"2010年", "12"}, {"2010", "12月"},
                              {"2010abc", "12"}, {"2,010", "12"}, {"2010", "1e1"}};
  for (const auto& period : periods) {
    SCOPED_TRACE(std::string(period[0]) + "/" + period[1]);
    auto w = OpenOn(period[0], period[1]);
    Answer(1);
    w->CarryForward();
    EXPECT_EQ(BoxTexts().back(), "请填写正确的结转年度和月份");
    EXPECT_EQ(w->时钟1.Interval(), 0);
  }
  EXPECT_EQ(BoxTexts().size(), std::size(periods));
  // The refused box keeps the focus: the month here.
  auto w = OpenOn("2010", "12月");
  Answer(1);
  w->CarryForward();
  EXPECT_TRUE(w->编辑框2.HasFocus());
  EXPECT_EQ(Bytes("bb.edb"), before);
  EXPECT_FALSE(rt::FileExists(rt::JoinPath(module.ProgramArea("lsk"), "lsbyzz.edb")));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(YearEnd, AFailureAtAnyWriteLeavesBothTablesByteIdentical) {
  Balance(2009, 12, "现金", 1000, 200);
  Balance(2010, 12, "现金", 1, 1);  // the old row the run replaces
  DetailBalance(2009, 12, "应收账款", "A", 100, 0);
  DetailBalance(2010, 12, "应收账款", "A", 1, 1);
  Line(2010, 3, 1, 1, "现金", "", 300, 0);
  Line(2010, 3, 1, 1, "应收账款", "A", 40, 0);
  const std::string general = Bytes("bb.edb"), detail = Bytes("mxbb.edb");
  int failing = 1;
  for (;; ++failing) {
    SCOPED_TRACE(failing);
    int reached = 0;
    const tarvin::YearEndResult result = Carry(2010, 12, [&](int step) {
      reached = step;
      return step != failing;
    });
    if (reached < failing) {  // every step passed
      EXPECT_EQ(result.outcome, Outcome::kDone);
      break;
    }
    EXPECT_EQ(result.outcome, Outcome::kFailed);
    EXPECT_EQ(result.message.rfind("结转失败：", 0), 0u) << result.message;
    EXPECT_EQ(Bytes("bb.edb"), general);
    EXPECT_EQ(Bytes("mxbb.edb"), detail);
  }
  // Two copies, two grouped reads, the two scratch tables of sums, then the change: open, delete
  // and purge in each table, the two appends and the commit.
  EXPECT_EQ(failing, 15);
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 12), (PeriodTable{{"现金", "1300", "200", "1100", "真"},
                                                         {"应收账款", "40", "0", "40", "真"},
                                                         {"实收资本", "0", "340", "340", "假"}}));
  EXPECT_EQ(PeriodRows("mxbb.edb", 2010, 12), (PeriodTable{{"应收账款", "A", "140", "0", "140", "真"}}));
}

// A balance table that refuses writes (a read-only file) or one cut short is named with the
// engine's reason after 结转失败：; neither balance table changes.
TEST_F(YearEnd, AFailureNamesTheTableThatCouldNotBeReadOrWritten) {
  Balance(2009, 12, "现金", 1000, 200);
  Balance(2010, 12, "现金", 1, 1);
  DetailBalance(2009, 12, "应收账款", "A", 100, 0);
  Line(2010, 3, 1, 1, "现金", "", 300, 0);
  Line(2010, 3, 1, 1, "应收账款", "A", 40, 0);
  const struct {
    const char* table;
    bool refused;  // else cut in half
    std::string said;
  } cases[] = {
      {"bb.edb", true,
       "结转失败：无法写入 " + rt::FileNamePart(rt::FolderPart(Table("bb.edb"))) + "\\bb.edb（"},
      {"mxbb.edb", false,
       "结转失败：无法读取 " + rt::FileNamePart(rt::FolderPart(Table("mxbb.edb"))) + "\\mxbb.edb（"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string general = Bytes("bb.edb"), detail = Bytes("mxbb.edb");
    const std::string kept = Bytes(c.table);
    tarvin::YearEndResult result;
    if (c.refused) {
      const testing_support::RefusedWrites refused(rt::ToOsPath(Table(c.table)));
      result = Carry(2010, 12);
    } else {
      rt::Tables().CloseAll();
      ASSERT_TRUE(rt::WriteFileBytes(Table(c.table), kept.substr(0, kept.size() / 2)));
      result = Carry(2010, 12);
      rt::Tables().CloseAll();
      ASSERT_TRUE(rt::WriteFileBytes(Table(c.table), kept));
    }
    EXPECT_EQ(result.outcome, Outcome::kFailed);
    EXPECT_EQ(result.message.rfind(c.said, 0), 0u) << rt::GbkToUtf8(result.message);
    EXPECT_TRUE(result.message.ends_with("）")) << rt::GbkToUtf8(result.message);
    EXPECT_EQ(Bytes("bb.edb"), general);
    EXPECT_EQ(Bytes("mxbb.edb"), detail);
  }
}

TEST_F(YearEnd, TheWindowSaysFailuresInItsBoxAndDoneInTheStandardOne) {
  Balance(2009, 12, "现金", 1000, 200);
  Line(2010, 3, 1, 1, "现金", "", 300, 0);
  auto w = Open<tarvin::YearEndWindow>();
  EXPECT_EQ(w->form.Caption(), "年末余额结转");
  EXPECT_EQ(w->编辑框1.Text(), "2024");  // today, 20 March 2024
  EXPECT_EQ(w->编辑框2.Text(), "3");
  w->编辑框1.SetText("2010");
  w->编辑框2.SetText("12");
  Answer(1);
  w->CarryForward([](int step) { return step != 14; });  // the commit
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind("结转失败：", 0), 0u);
  EXPECT_TRUE(PeriodRows("bb.edb", 2010, 12).empty());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  w->CarryForward();
  // The wait window watched 时钟1 while the run went on, and the timer is back at 0.
  EXPECT_EQ(module.Print().wait_window.State().watched_timer, w->时钟1.Handle());
  EXPECT_EQ(w->时钟1.Interval(), 0);
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(script.Seen()[1].text, "结转完成");
  EXPECT_EQ(script.Seen()[1].title, "");
  EXPECT_EQ(script.Seen()[1].icon, 0);
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 12),
            (PeriodTable{{"现金", "1300", "200", "1100", "真"}, {"实收资本", "0", "300", "300", "假"}}));
  rt::test::KeyPress(w->编辑框1.Handle(), rt::VK_F1);
  ASSERT_FALSE(context.help.Recorded().empty());
  EXPECT_EQ(context.help.Recorded().back(), (tarvin::HelpRequest{"Tarvin软件说明书", 75}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(YearEnd, AKeyWithoutADirectionTakesTheChartsAndOneWithoutAnyIsListed) {
  ChartAccount("现金", "真");
  ChartAccount("应付账款", "假");
  ChartDetail("应付账款", "甲", "真");  // the detail's own record wins over its account's
  // Lines an older build stored without a direction or with another than the chart's, which the
  // window now takes from the chart.
  StoredLine(2010, 1, 1, 1, "现金", "", 100, 30, "");
  StoredLine(2010, 1, 1, 2, "现金", "", 5, 0, "假");  // a later line's direction does not count
  StoredLine(2010, 1, 1, 3, "应付账款", "甲", 100, 30, "");
  StoredLine(2010, 1, 1, 4, "应付账款", "乙", 100, 30, "");  // no detail record: the account's
  ASSERT_EQ(Carry(2010, 1).outcome, Outcome::kDone);
  EXPECT_EQ(PeriodRows("bb.edb", 2010, 1),
            (PeriodTable{{"现金", "105", "30", "75", "真"}, {"应付账款", "200", "60", "-140", "假"}}));
  EXPECT_EQ(PeriodRows("mxbb.edb", 2010, 1), (PeriodTable{{"应付账款", "甲", "100", "30", "70", "真"},
                                                          {"应付账款", "乙", "100", "30", "-70", "假"}}));

  // 其他 and its detail have no direction anywhere: nothing changes and both are named.
  StoredLine(2010, 1, 1, 5, "其他", "丙", 1, 0, "");
  const std::string general = Bytes("bb.edb"), detail = Bytes("mxbb.edb");
  const tarvin::YearEndResult refused = Carry(2010, 1);
  EXPECT_EQ(refused.outcome, Outcome::kNoDirection);
  EXPECT_EQ(refused.message,
            "下列科目没有余额方向，未结转：其他、其他（丙）\n"
            "请先在科目设置的一级科目编辑中为其一级科目选择资金类型并修改或保存，再结转");
  EXPECT_EQ(Bytes("bb.edb"), general);
  EXPECT_EQ(Bytes("mxbb.edb"), detail);
  auto w = OpenOn("2010", "1");
  Answer(1);
  w->CarryForward();
  EXPECT_EQ(BoxTexts(), Strings{refused.message});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(YearEnd, NextYearsLedgerAndTrialBalanceReadTheCarriedRows) {
  Balance(2024, 12, "银行存款", 10000, 4000);
  Line(2025, 6, 1, 1, "银行存款", "", 500, 0);
  Line(2025, 9, 1, 1, "银行存款", "", 0, 200);
  tarvin::RegisterLedgerWindows(module, accounting_ui);
  // The tile opens the window by its name.
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "年末余额结转");
    EXPECT_NE(rt::FindControl(loop.window, "按钮2"), 0u);
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  EXPECT_TRUE(module.OpenNamedWindow("年末余额结转"));
  auto w = OpenOn("2025", "12");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  w->CarryForward();
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "结转完成");
  // 实收资本, the other side of both vouchers: 500 credited in June, 200 debited in September.
  EXPECT_EQ(PeriodRows("bb.edb", 2025, 12), (PeriodTable{{"银行存款", "10500", "4200", "6300", "真"},
                                                         {"实收资本", "200", "500", "300", "假"}}));

  const tarvin::LedgerHeader h = JanuaryLedgerHeader("2026", "银行存款");
  EXPECT_EQ((Strings{h[3], h[5], h[6], h[7]}), (Strings{"上年结转", "10500", "4200", "6300"}));

  auto trial = Open<tarvin::AuxiliaryReportsWindow>();
  trial->往来年.SetText("2026");
  trial->往来月.SetText("1");
  trial->ShowTrialBalance(tarvin::TrialBalanceKind::kYearToDate);
  const rt::GridHandle grid = trial->平衡表.Grid();
  EXPECT_EQ((Strings{rt::GridCellText(grid, 1, 0), rt::GridCellText(grid, 1, 1), rt::GridCellText(grid, 1, 2),
                     rt::GridCellText(grid, 1, 3)}),
            (Strings{"银行存款", "10500", "4200", "6300"}));
  EXPECT_TRUE(surprises.empty());
}

// Sums and differences of decimal amounts carry binary noise in doubles; the carried rows, the
// trial balance and next year's ledger hold and show the cent. The last case is a row an earlier
// build stored with its noise.
TEST_F(YearEnd, NoisySumsAreCarriedAndShownAsTheirCents) {
  Line(2025, 3, 1, 1, "应收账款", "", 0.1, 0);
  Line(2025, 3, 2, 1, "应收账款", "", 0.2, 0);
  for (double amount : {87.67, 20.64, 19.94}) {
    Line(2025, 4, 1, 2, "库存商品", "", amount, 0);
    Line(2025, 4, 1, 2, "现金", "", 0, amount);
  }
  Line(2025, 5, 1, 3, "库存商品", "", 0, 124.93);
  Line(2025, 5, 1, 3, "现金", "", 124.93, 0);
  for (double amount : {87.67, 20.64, 19.94}) DetailLine(2025, 4, 2, "应付账款", "甲厂", 0, amount, "假");
  DetailLine(2025, 5, 3, "应付账款", "甲厂", 124.93, 0, "假");
  Line(2025, 6, 1, 4, "管理费用", "", 0.01, 0, "真", "摘要", 1000);
  Balance(2024, 12, "银行存款", 87.67 + 20.64 + 19.94 - 124.93, 0);
  ASSERT_EQ(Carry(2025, 12).outcome, Outcome::kDone);

  // 应付账款's header lines carry its details' sums; 实收资本 is the other side of each voucher:
  // 128.25 debited in April, 0.3 + 124.93 + 10 credited.
  const PeriodTable general = {
      {"应收账款", "0.3", "0", "0.3", "真"},          {"库存商品", "128.25", "124.93", "3.32", "真"},
      {"现金", "124.93", "128.25", "-3.32", "真"},    {"应付账款", "124.93", "128.25", "3.32", "假"},
      {"实收资本", "128.25", "135.23", "6.98", "假"}, {"管理费用", "10", "0", "10", "真"},
      {"银行存款", "3.32", "0", "3.32", "真"}};
  PeriodTable carried = PeriodRows("bb.edb", 2025, 12);
  std::sort(carried.begin(), carried.end());
  PeriodTable sorted_general = general;
  std::sort(sorted_general.begin(), sorted_general.end());
  EXPECT_EQ(carried, sorted_general);
  EXPECT_EQ(PeriodRows("mxbb.edb", 2025, 12),
            (PeriodTable{{"应付账款", "甲厂", "124.93", "128.25", "3.32", "假"}}));

  auto trial = Open<tarvin::AuxiliaryReportsWindow>();
  trial->往来年.SetText("2025");
  trial->往来月.SetText("12");
  trial->ShowTrialBalance(tarvin::TrialBalanceKind::kYearToDate);
  const rt::GridHandle grid = trial->平衡表.Grid();
  PeriodTable shown;
  for (int r = 1; r < rt::GridRowCount(grid); ++r) {
    for (int side : {0, 5}) {
      if (rt::GridCellText(grid, r, side).empty()) continue;
      shown.push_back({rt::GridCellText(grid, r, side), rt::GridCellText(grid, r, side + 1),
                       rt::GridCellText(grid, r, side + 2), rt::GridCellText(grid, r, side + 3), "真"});
    }
  }
  std::sort(shown.begin(), shown.end());
  PeriodTable expected_shown = sorted_general;
  for (std::vector<std::string>& row : expected_shown) row.back() = "真";
  expected_shown.push_back({"累计：", "266.8", "253.18", "13.62", "真"});
  expected_shown.push_back({"累计：", "253.18", "263.48", "10.3", "真"});
  std::sort(expected_shown.begin(), expected_shown.end());
  EXPECT_EQ(shown, expected_shown);

  const tarvin::LedgerHeader h = JanuaryLedgerHeader("2026", "现金");
  EXPECT_EQ((Strings{h[5], h[6], h[7]}), (Strings{"124.93", "128.25", "-3.32"}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace ledgers_test
