// Free-form reports: a receipt in three numbered parts on one sheet, and goods labels filled four
// across with their barcodes.
#include <gtest/gtest.h>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;
using report_test::FindText;

TEST(FormReports, AReceiptPrintsItsThreePartsOnOneSheetEachNumbered) {
  Report report;
  report_test::LoadFixture(report, "receipt3.grf");
  // The texts pair by position with the field names passed to PostRows, so the last one, 1200, is
  // the amount expected below both in capitals and as ￥1,200.00.
  const std::vector<std::string> row{"2024", "5", "8", "SH2405080001", "张三", "本店", "货款", "1200"};
  report.ConnectEvents(ReportEvents{
      nullptr,
      report_test::PostRows(report, {"年", "月", "日", "号", "付款单位", "收款单位", "款项名", "金额"},
                            {row, row, row})});
  const rt::print::Document document = report.Generate();
  // Three equal records give three pages, which share a single sheet; page 0 must carry 第1联 and
  // page 2 第3联.
  ASSERT_EQ(document.pages.size(), 3u);
  EXPECT_EQ(document.SheetCount(), 1);
  EXPECT_NEAR(document.setup.PageHeight(), 990, 0.01);
  for (int part = 0; part < 3; ++part) {
    SCOPED_TRACE(part);
    const rt::print::Page& page = document.pages[part];
    EXPECT_NE(FindText(page, "第" + std::to_string(part + 1) + "联"), nullptr);
    EXPECT_NE(FindText(page, "壹仟贰佰元整"), nullptr);
    EXPECT_NE(FindText(page, "￥1,200.00"), nullptr);
    EXPECT_NE(FindText(page, "今收到  张三"), nullptr);
    const auto* side = FindText(page, "Tarvin软件单据  （三联收据）");
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->vertical);
  }
}

TEST(FormReports, LabelsFillFourAcrossAndThenDownWithTheirBarcodes) {
  Report report;
  report_test::LoadFixture(report, "labels.grf");
  report_test::Rows rows;
  // Labels 1 to 5 get a twelve-digit goods code and label 6 the short 1101, so one page mixes
  // codes that become barcodes with one that cannot.
  for (int i = 1; i <= 6; ++i)
    rows.push_back({"夹克" + std::to_string(i), i == 6 ? "1101" : "400638133393", "红色", "XL", "128"});
  report.ConnectEvents(
      ReportEvents{[&] { report.ParameterByName("表头1").SetText("颜色："); },
                   report_test::PostRows(report, {"商品名称", "总条码", "参数1", "参数2", "价格"}, rows)});
  const rt::print::Document document = report.Generate();
  ASSERT_EQ(document.pages.size(), 1u);
  const rt::print::Page& page = document.pages[0];
  // These pointers lead into the page's own items, so the document has to stay alive and unchanged
  // while they are used.
  std::vector<const rt::print::TextItem*> names;
  for (int i = 1; i <= 6; ++i) {
    names.push_back(FindText(page, "夹克" + std::to_string(i)));
    ASSERT_NE(names.back(), nullptr) << i;
  }
  // Labels 1 to 4 share one row, 500 apart; label 5, at index 4, starts the next row 650 lower,
  // directly under label 1.
  for (int i = 1; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(names[i]->box.y, names[0]->box.y);
    EXPECT_NEAR(names[i]->box.x - names[i - 1]->box.x, 500, 0.01);
  }
  EXPECT_NEAR(names[4]->box.y - names[0]->box.y, 650, 0.01);
  EXPECT_DOUBLE_EQ(names[4]->box.x, names[0]->box.x);
  std::vector<std::string> barcodes;
  for (const rt::print::PageItem& item : page.items)
    if (const auto* barcode = std::get_if<rt::print::BarcodeItem>(&item)) barcodes.push_back(barcode->digits);
  // The check digit is added to the twelve posted ones: 400638133393 has the weighted sum 20 + 3 ×
  // 23 = 89, and 1 more makes 90, hence the final 1.
  EXPECT_EQ(barcodes, std::vector<std::string>(5, "4006381333931"));
  // A goods code that is no EAN-13 prints as its text.
  EXPECT_NE(FindText(page, "1101"), nullptr);
  // Price and colour must appear on all six labels, including the one without a barcode.
  EXPECT_EQ(report_test::CountText(page, "￥128.00"), 6);
  EXPECT_EQ(report_test::CountText(page, "颜色：红色"), 6);
}

}  // namespace
