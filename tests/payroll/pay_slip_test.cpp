// 打印工资条: one slip per employee row with the titles above it, and the 累计 strip last.
#include <gtest/gtest.h>

#include "payroll/pay_slip_window.h"
#include "payroll_window_fixture.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace tarvin;

class PaySlipTest : public payroll_test::PayrollWindowFixture {
 protected:
  // The texts of every page, in reading order.
  std::vector<std::string> SlipTexts(rt::report::Report& report) {
    std::vector<std::string> texts;
    for (const rt::print::Page& page : report.Generate().pages)
      for (const rt::print::TextItem* text : report_test::TextsOf(page)) texts.push_back(text->text);
    return texts;
  }
};

TEST_F(PaySlipTest, EveryEmployeeRowIsASlipUnderItsOwnTitlesAndTheTotalsComeLast) {
  // Two employees of one name still get a slip each. The roster refuses a second 张三 now, so the
  // namesake is an older build's record, appended by hand; the set picks both.
  AddEmployee("张三", "001", "");
  AddEmployee("李四", "002", "");
  {
    rt::TableFile roster;
    ASSERT_TRUE(roster.Open(rt::JoinPath(context.personnel_folder, "hmc.edb"), Password()));
    ASSERT_TRUE(roster.AppendBlank() &&
                roster.Write({{"档案编号", std::string("003")}, {"姓名", std::string("张三")}}));
  }
  SetEmployees("张三!李四!张三");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  rt::GridSetCellText(grid, 2, 1, "3000");
  rt::GridSetCellText(grid, 3, 1, "2500");
  rt::GridSetCellText(grid, 4, 1, "1000");
  rt::report::Report report;
  BuildPaySlipReport(report, grid, window.PeriodText());
  const std::vector<std::string> texts = SlipTexts(report);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "2025年3月份工资表");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "基本工资"), 4);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "应发项目"), 4);
  // Each strip: the titles, then the row (name, items, 合计), in grid order.
  auto at = texts.begin();
  for (const char* row : {"张三|3000", "李四|2500", "张三|1000", "累计|6500"}) {
    SCOPED_TRACE(row);
    const std::string text(row);
    const std::string name = text.substr(0, text.find('|'));
    const auto titles = std::find(at, texts.end(), "基本工资");
    at = std::find(titles, texts.end(), name);
    ASSERT_NE(at, texts.end());
    EXPECT_EQ(*(at + 1), text.substr(text.find('|') + 1));
  }
  EXPECT_EQ(report.Printer().LeftMargin, 1.5);
  EXPECT_EQ(report.Printer().TopMargin, 2);
  EXPECT_EQ(report.Grid()->Groups.at(0).Footer.BackColor, 0xF5F5F5u);
}

TEST_F(PaySlipTest, AMonthWithoutEmployeesPrintsTheTotalsStripOnlyAndTheButtonOpensTheWindow) {
  PayrollWindow& window = Open();
  rt::report::Report report;
  BuildPaySlipReport(report, window.Grid(), window.PeriodText());
  const std::vector<std::string> texts = SlipTexts(report);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "基本工资"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "累计"), 1);

  window.RunPayrollCommand(4);
  ASSERT_NE(window.PaySlips(), nullptr);
  EXPECT_EQ(window.PaySlips()->form.Caption(), "工资条打印");
  // Opened over the whole work area, the viewer filling it.
  EXPECT_TRUE(window.PaySlips()->form.IsMaximised());
  EXPECT_EQ(window.PaySlips()->查询显示器1.RowCount(), 1);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// The slips stand open beside the payroll window while it shows another month: what they show
// and print is the month on screen under its own title, never one month's figures under another's.
TEST_F(PaySlipTest, SlipsLeftOpenFollowTheMonthTheWindowShowsNow) {
  SetEmployees("张三");
  AddMonth("示例帐套", 2025, 2, "2000!!!2000&2000!0!0!2000", "张三&基本工资!奖金!扣款", "2000", "0");
  AddMonth("示例帐套", 2025, 3, "3000!!!3000&3000!0!0!3000", "张三&基本工资!奖金!扣款", "3000", "0");
  PayrollWindow& window = Open();
  window.RunPayrollCommand(4);
  ASSERT_NE(window.PaySlips(), nullptr);
  std::vector<std::string> texts = SlipTexts(window.PaySlips()->report);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "2025年3月份工资表");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3000"), texts.end());
  window.月份列表.CurrentRow(2);
  window.LoadSelectedPayrollMonth();
  ASSERT_NE(window.PaySlips(), nullptr);
  texts = SlipTexts(window.PaySlips()->report);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "2025年2月份工资表");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2000"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "3000"), texts.end());
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
