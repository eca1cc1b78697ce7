// The general ledger: opening sums by first month, the journal's summary text, the quick-code
// filter with each account's own direction, header values with commas, and the month and
// cumulative lines on the laid-out page.
#include <gtest/gtest.h>

#include <limits>

#include "accounting/ledgers/general_ledger_window.h"
#include "core/read_result.h"
#include "ledger_window_fixture.h"
#include "runtime/text/gbk.h"
#include "support/crafted_numbers.h"

namespace ledgers_test {
namespace {

using GW = tarvin::GeneralLedgerWindow;
using Texts = std::vector<std::string>;

class GeneralLedger : public LedgerWindowFixture {
 protected:
  void Period(GW& w, const char* year, const char* first, const char* last) {
    w.SetBoxText(1, year);
    w.SetBoxText(2, first);
    w.SetBoxText(3, last);
  }
  void Choose(GW& w, const std::string& account) {
    w.科目列表.CurrentRow(w.科目列表.FindRowByText(account));
    w.GeneralLedgerOpen();
  }
  std::vector<std::string> Items(GW& w) {
    std::vector<std::string> items;
    for (int row = 1; row <= w.科目列表.RowCount(); ++row) items.push_back(w.科目列表.CellText(row, 1));
    return items;
  }
};

TEST_F(GeneralLedger, TheFirstMonthNamesTheOpeningLineAndChoosesItsAmounts) {
  Balance(2023, 12, "现金", 1000, 200);
  Line(2024, 1, 31, 1, "现金", "", 300, 0);
  Summary(2024, 1, 31, 1, 1, 1);
  Line(2024, 2, 28, 1, "现金", "", 0, 100);
  Summary(2024, 2, 28, 1, 1, 1);
  Line(2024, 3, 31, 1, "现金", "", 50, 0);
  Line(2024, 3, 31, 2, "银行存款", "", 999, 0);
  Summary(2024, 3, 31, 1, 1, 2);
  struct Case {
    const char* first;
    Texts header;  // 上年名 … 转上年余
  } cases[] = {
      {"1", {"上年结转", "累    计", "1000", "200", "800"}},
      {"3", {"上月结转", "累    计", "1300", "300", "1000"}},
      // The month is read as the number 1, for the name and the amounts alike.
      {"01", {"上年结转", "累    计", "1000", "200", "800"}},
  };
  auto w = Open<GW>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Period(*w, "2024", c.first, "3");
    Choose(*w, "现金");
    const tarvin::LedgerHeader& h = w->Header();
    EXPECT_EQ((Texts{h[3], h[4], h[5], h[6], h[7]}), c.header);
    EXPECT_EQ(h[0], "");
    EXPECT_EQ(h[9], "科目名称：现金");
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GeneralLedger, AJournalSummaryPrintsItsFourItems) {
  EXPECT_EQ(tarvin::JournalSummaryText("1&8&3&31"), "从1-8号凭证，从3-31日");
  EXPECT_EQ(tarvin::JournalSummaryText("5&9"), "从5-9号凭证，从-日");
}

TEST_F(GeneralLedger, TheQuickCodeFilterComparesBytesAndKeepsEachAccountsDirection) {
  Balance(2023, 12, "实收资本", 0, 5000, "假");
  auto w = Open<GW>();
  struct Case {
    const char* typed;
    Texts shown;
  } cases[] = {
      {"y", {"银行存款", "应收账款", "应付账款"}},
      {"yh", {"银行存款"}},
      {"xjx", {}},  // a shorter quick code never matches
      {"x", {"现金"}},
      {"X", {"实收资本"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    w->查询框.SetText(c.typed);
    EXPECT_EQ(Items(*w), c.shown);
  }
  // 实收资本 stands first in the filtered list, where 现金 stands in the full one.
  Period(*w, "2024", "1", "3");
  Choose(*w, "实收资本");
  EXPECT_EQ(w->Opening().balance, 5000);
  EXPECT_EQ(w->Header()[9], "科目名称：实收资本");
  // Clearing the box leaves the last result.
  w->查询框.SetText("");
  EXPECT_EQ(Items(*w), Texts{"实收资本"});
  w->ResetGeneralLedgerAccountList();
  EXPECT_EQ(Items(*w).size(), 6u);
}

TEST_F(GeneralLedger, ACommaInTheUnitNameShiftsNoHeaderValue) {
  context.shop_name = "总店,二店";
  Balance(2023, 12, "现金", 1000, 200);
  Line(2024, 2, 28, 1, "现金", "", 0, 100);
  Summary(2024, 2, 28, 1, 1, 1);
  auto w = Open<GW>();
  Period(*w, "2024", "1", "3");
  Choose(*w, "现金");
  const rt::print::Document document = w->report.Generate();
  ASSERT_FALSE(document.pages.empty());
  EXPECT_NE(report_test::FindText(document.pages[0], "核算单位：总店,二店"), nullptr);
  const std::vector<std::vector<std::string>> opening = RowsStartingWith(document.pages[0], "上年结转");
  ASSERT_EQ(opening.size(), 1u) << rt::GbkToUtf8(report_test::AllTexts(document.pages[0]));
  EXPECT_EQ(opening[0], (Texts{"上年结转", "1,000.00", "200.00", "800.00"}));
}

TEST_F(GeneralLedger, ThreeMonthsEachCloseWithTheirTotalAndCumulativeLineFromTheOpening) {
  Balance(2023, 12, "现金", 5000, 3000);
  Line(2024, 1, 1, 1, "现金", "", 600, 0);
  Line(2024, 1, 5, 2, "现金", "", 400, 0);
  Summary(2024, 1, 5, 1, 1, 2);
  Line(2024, 1, 20, 3, "现金", "", 0, 400);
  Summary(2024, 1, 20, 2, 3, 3);
  Line(2024, 2, 3, 1, "现金", "", 500, 0);
  Summary(2024, 2, 3, 1, 1, 1);
  Line(2024, 3, 9, 1, "现金", "", 0, 300);
  Summary(2024, 3, 9, 1, 1, 1);
  auto w = Open<GW>();
  Period(*w, "2024", "1", "3");
  Choose(*w, "现金");
  const rt::print::Document document = w->report.Generate();
  ASSERT_EQ(document.pages.size(), 1u);
  const rt::print::Page& page = document.pages[0];
  EXPECT_EQ(RowsStartingWith(page, "本月合计"),
            (std::vector<Texts>{{"本月合计", "1,000.00", "400.00", "2,600.00"},
                                {"本月合计", "500.00", "0.00", "3,100.00"},
                                {"本月合计", "0.00", "300.00", "2,800.00"}}));
  EXPECT_EQ(RowsStartingWith(page, "累    计"),
            (std::vector<Texts>{{"累    计", "6,000.00", "3,400.00", "2,600.00"},
                                {"累    计", "6,500.00", "3,400.00", "3,100.00"},
                                {"累    计", "6,500.00", "3,700.00", "2,800.00"}}));
  // Amounts of lines stand one digit per money-line cell.
  const Texts first = RowsStartingWith(page, "汇").front();
  EXPECT_EQ(Texts(first.begin(), first.begin() + 5), (Texts{"1", "5", "汇", "1", "从1-2号凭证，从1-5 日"}));
}

TEST_F(GeneralLedger, PeriodBoxesAreReadAsTypedFiguresAndARefusalComputesNothing) {
  Line(2024, 5, 31, 1, "现金", "", 10, 0);
  Summary(2024, 5, 31, 1, 1, 1);
  Line(2024, 6, 30, 1, "现金", "", 100, 0);
  Summary(2024, 6, 30, 1, 1, 1);
  auto w = Open<GW>();
  // "6.5" once dropped June from the lines and the opening alike.
  Period(*w, "2024", "06", "６");
  Choose(*w, "现金");
  ASSERT_EQ(w->Lines().size(), 1u);
  EXPECT_EQ(w->Lines()[0][5], "100");
  EXPECT_EQ(w->Opening().debit, 10);
  EXPECT_EQ(w->Header()[2], "2024");
  struct Case {
    const char* year;
    const char* first;
    const char* last;
    std::string said;
    int box;  // the box 编辑框1 is left over
  } cases[] = {
      {"2024", "6.5", "6", "起始月份：月份须为1到12的整数，请重新输入", 2},
      {"2024年", "6", "6", "年份：年份须为四位数字（1900－9999），请重新输入", 1},
      {"24", "6", "6", "年份：年份须为四位数字（1900－9999），请重新输入", 1},
      {"2024", "6", "13", "终止月份：月份须为1到12的整数，请重新输入", 3},
      {"2024", "7", "6", "起始月份不能大于终止月份", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Period(*w, c.year, c.first, c.last);
    Answer(1);
    Choose(*w, "现金");
    EXPECT_EQ(BoxTexts().back(), c.said);
    EXPECT_EQ(w->EditedBox(), c.box);
    EXPECT_TRUE(w->编辑框1.Visible());
    EXPECT_TRUE(w->编辑框1.HasFocus());
    EXPECT_EQ(w->Lines().size(), 1u) << "the last ledger stays";
    EXPECT_EQ(w->Header()[2], "2024");
  }
  EXPECT_TRUE(surprises.empty());
}

// A journal line or an opening record another program stored with an infinite amount: the window
// names the table (zzk.edb or bb.edb), the field and the record, and the ledger shown before is
// gone, heading and all, so a print cannot show it under the new choice.
TEST_F(GeneralLedger, AnUnreadableJournalLineOrOpeningIsRefusedWithItsReason) {
  Line(2024, 1, 31, 1, "现金", "", 300, 0);
  Summary(2024, 1, 31, 1, 1, 1);
  Balance(2023, 12, "应收账款", 50, 0);
  Balance(2023, 12, "银行存款", 1000, 200);
  Line(2024, 2, 28, 1, "银行存款", "", 0, 100);
  Line(2024, 2, 28, 1, "应收账款", "", 40, 0);
  Summary(2024, 2, 28, 1, 1, 1);
  testing_support::StoreNumberAsAnotherProgram(Table("zzk.edb"), password, "借方金额", 1,
                                               std::numeric_limits<double>::infinity());
  testing_support::StoreNumberAsAnotherProgram(Table("bb.edb"), password, "借方金额", 2,
                                               std::numeric_limits<double>::infinity());
  struct Case {
    const char* account;
    std::string said;
  } cases[] = {
      {"现金", "无法读取 " + tarvin::ShownFileName(Table("zzk.edb")) +
                   "（“借方金额”不是有效的数字（第1条记录）），不能生成总分类账"},
      {"银行存款", "无法读取 " + tarvin::ShownFileName(Table("bb.edb")) +
                       "（“借方金额”不是有效的数字（第2条记录）），不能生成总分类账"},
  };
  auto w = Open<GW>();
  Period(*w, "2024", "1", "3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    Choose(*w, "应收账款");
    ASSERT_EQ(w->Lines().size(), 1u);
    ASSERT_EQ(w->Opening().debit, 50);
    Answer(1);
    Choose(*w, c.account);
    EXPECT_EQ(BoxTexts().back(), c.said);
    EXPECT_TRUE(w->Lines().empty());
    EXPECT_EQ(w->Header()[9], "");
    EXPECT_EQ(w->Opening().debit, 0);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GeneralLedger, MissingPeriodOrAccountIsRefusedAndAMissingJournalReadsEmpty) {
  auto w = Open<GW>();
  Answer(2);
  Period(*w, "2024", "", "3");
  Choose(*w, "现金");
  Period(*w, "2024", "1", "3");
  w->科目列表.CurrentRow(0);
  w->GeneralLedgerOpen();
  EXPECT_EQ(BoxTexts(), (Texts{"没有填列时间", "没有填列科目"}));
  rt::RemoveFile(Table("zzk.edb"));
  Balance(2023, 12, "现金", 10, 0);
  Choose(*w, "现金");
  EXPECT_EQ(w->Opening().debit, 10);
  EXPECT_EQ(w->report.Generate().pages.size(), 1u);
  // 打印 prints without a dialog: a print that cannot happen says why.
  Answer(1);
  w->PrintGeneralLedger();
  EXPECT_EQ(BoxTexts().back(), "没有安装打印机，无法打印。");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GeneralLedger, ALongAccountListKeepsItsScrollBarBesideItWhenTheWindowIsLaidOut) {
  for (int i = 1; i <= 40; ++i) {
    const std::string n = std::to_string(i);
    context.general_accounts.push_back({"费用" + n, "真", "fy" + n, std::to_string(100 + i)});
  }
  auto w = Open<GW>();
  tarvin::ui::UiItemView& list = w->科目列表;
  ASSERT_EQ(list.RowCount(), 46);
  const rt::RectF e = list.GetRect();
  ASSERT_NE(list.vertical_bar().Key(), 0);
  const float hh = static_cast<float>(list.header_height());
  EXPECT_EQ(list.vertical_bar().GetRect(),
            (rt::RectF{e.x + e.width - 15, e.y + hh + 1, 14, e.height - 2 - hh}));
  EXPECT_TRUE(surprises.empty());
}

// 编辑框1 lies over the period box being typed: Tab on the window never reaches the box beneath,
// where a year typed would make the ledger of a period that does not show.
TEST_F(GeneralLedger, TabNeverReachesThePeriodBoxTheOverlayLiesOver) {
  auto w = Open<GW>();
  tarvin::ui::UiEditBox* boxes[] = {&w->年框, &w->起月框, &w->止月框};
  for (int index = 1; index <= 3; ++index) {
    w->EditPeriodBox(index);
    rt::SetFocus(w->Handle());
    for (int i = 0; i < 24; ++i) {
      rt::test::KeyPress(w->Handle(), rt::VK_TAB);
      EXPECT_FALSE(boxes[index - 1]->HasFocus()) << index << ", Tab " << i + 1;
    }
  }
}

}  // namespace
}  // namespace ledgers_test
