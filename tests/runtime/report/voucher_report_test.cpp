// Vouchers on pages of six lines: a voucher of seven lines takes two pages, the second filled with
// five blank lines, its sums at the foot and its pages counted within the voucher.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;
using report_test::FindText;

report_test::Rows VoucherLines(const std::string& number, int lines) {
  report_test::Rows rows;
  for (int i = 1; i <= lines; ++i)
    rows.push_back({"第" + std::to_string(i) + "笔", "现金", "", i % 2 ? "100" : "", i % 2 ? "" : "50",
                    number, "2024", "5", "8", "2", "李主管"});
  return rows;
}

// The digits and signs of a money-line cell, read left to right.
std::string MoneyCell(const rt::print::Page& page, double left, double right, double top, double bottom) {
  std::string text;
  for (const rt::print::TextItem* item : report_test::TextsOf(page)) {
    const double x = item->box.x + item->box.width / 2, y = item->box.y + item->box.height / 2;
    if (x > left && x < right && y > top && y < bottom) text += item->text;
  }
  return text;
}

class Vouchers : public testing::Test {
 protected:
  rt::print::Document Build(report_test::Rows rows) {
    report_test::LoadFixture(report_, "voucher.grf");
    report_.ConnectEvents(
        ReportEvents{[this] { report_.ParameterByName("核算单位").SetText("总店"); },
                     report_test::PostRows(report_,
                                           {"摘要", "总账科目", "明细科目", "借方金额", "贷方金额", "号",
                                            "年", "月", "日", "附件", "会计主管"},
                                           std::move(rows))});
    return report_.Generate();
  }
  Report report_;
};

TEST_F(Vouchers, SevenLinesAtSixAPageTakeTwoPagesWithFiveBlankLines) {
  const rt::print::Document document = Build(VoucherLines("7", 7));
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_EQ(document.setup.paper_height, 1100);
  const rt::print::Page& first = document.pages[0];
  const rt::print::Page& second = document.pages[1];
  EXPECT_NE(FindText(first, "第6笔"), nullptr);
  EXPECT_NE(FindText(second, "第7笔"), nullptr);
  EXPECT_EQ(FindText(first, "合　      计"), nullptr);
  // The second page has six lines too, one written and five blank, and the sums at its foot.
  const auto* line = FindText(second, "第7笔");
  const auto* sums = FindText(second, "合　      计");
  const auto* summary_title = FindText(second, "摘        要");
  ASSERT_TRUE(line && sums && summary_title);
  int row_lines = 0;
  for (const rt::print::LineItem* rule : report_test::LinesOf(second)) {
    const bool across_summary = std::abs(rule->x2 - rule->x1) > 400 && rule->y1 == rule->y2;
    if (across_summary && rule->y1 > line->box.y && rule->y1 < sums->box.y) ++row_lines;
  }
  EXPECT_EQ(row_lines, 6);
  EXPECT_NEAR(sums->box.Bottom(), 1100 - 93 - 60, 1);  // above the bottom margin and the signatures
  // Debits 4 × 100, credits 3 × 50, as money lines with ￥ before them.
  const auto* debit_title = FindText(second, "借方金额");
  const auto* credit_title = FindText(second, "贷方金额");
  ASSERT_TRUE(debit_title && credit_title);
  EXPECT_EQ(MoneyCell(second, debit_title->box.x, debit_title->box.Right(), sums->box.y, sums->box.Bottom()),
            "￥40000");
  EXPECT_EQ(
      MoneyCell(second, credit_title->box.x, credit_title->box.Right(), sums->box.y, sums->box.Bottom()),
      "￥15000");
  EXPECT_NE(FindText(first, "1/2"), nullptr);
  EXPECT_NE(FindText(second, "2/2"), nullptr);
  EXPECT_NE(FindText(second, "2024年5月8日"), nullptr);
  EXPECT_NE(FindText(second, "附件2张"), nullptr);
}

// A money line shows the cent the program keeps: half a cent that binary stores just below (2.675 is
// 2.67499...) rounds away from zero, as everywhere else, not down.
TEST_F(Vouchers, MoneyLinesRoundHalfACentAwayFromZero) {
  const struct {
    const char* amount;
    const char* shown;
  } cases[] = {{"2.675", "￥268"}, {"1.005", "￥101"}, {"0.004", "￥000"}, {"-2.675", "-268"}};
  for (const auto& c : cases) {
    report_test::Rows rows = VoucherLines("7", 1);
    rows[0][3] = c.amount;
    const rt::print::Document document = Build(rows);
    ASSERT_FALSE(document.pages.empty());
    const rt::print::Page& page = document.pages[0];
    const auto* debit_title = FindText(page, "借方金额");
    const auto* sums = FindText(page, "合　      计");
    ASSERT_TRUE(debit_title && sums);
    EXPECT_EQ(MoneyCell(page, debit_title->box.x, debit_title->box.Right(), sums->box.y, sums->box.Bottom()),
              c.shown)
        << c.amount;
  }
}

TEST_F(Vouchers, EachVoucherStartsItsOwnPagesAndCountsThem) {
  report_test::Rows rows = VoucherLines("7", 2);
  for (auto& row : VoucherLines("8", 3)) rows.push_back(row);
  const rt::print::Document document = Build(rows);
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_NE(FindText(document.pages[0], "凭证字号：7"), nullptr);
  EXPECT_NE(FindText(document.pages[1], "凭证字号：8"), nullptr);
  EXPECT_NE(FindText(document.pages[0], "1/1"), nullptr);
  EXPECT_NE(FindText(document.pages[1], "1/1"), nullptr);
  EXPECT_EQ(report_test::CountText(document.pages[0], "合　      计"), 1);
}

}  // namespace
