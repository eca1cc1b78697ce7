// The sales receipt: its layout on the printer object, printed to PDF and looked at as PNG, and
// the two variants read from the document window.
#include "documents/printing/receipt.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/printing/document_printing.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/print/output.h"
#include "runtime/print/text_measure.h"
#include "runtime/report/page_texts.h"
#include "support/png_image.h"
#include "window_fixture.h"

namespace {

using rt::print::Document;
using rt::print::PageFont;
using rt::print::TextItem;
using tarvin::ReceiptContent;
using tarvin::ReceiptSettings;

// These must match the fonts the receipt itself uses, because the tests measure text with them to
// compute expected positions. A changed face or size there moves every expected x and y here.
const PageFont kPlainFont{"宋体", 9};
const PageFont kBold{"宋体", 9, true};

// Two goods lines of a retail sale with its amounts.
ReceiptContent SaleOfTwo() {
  ReceiptContent c;
  c.date_cell = "2025年3月1日";
  c.title_step_text = c.date_cell;
  c.row_step_text = "开单日期：";
  c.date = "2025年3月1日";
  c.party = "张三服饰";
  c.level = "金卡";
  c.discount_ratio = "9.5";
  c.discount_amount = "10";
  c.remark = "送货上门";
  // The order is 应收, 现收, 挂账, 赠送, 卡抵, 分抵, as the summary checks show. The figures agree with each
  // other: 100 received plus 90 on account makes 190, the sum of two lines at 95.
  c.amounts = {"190", "100", "90", "0", "0", "0"};
  // Each line holds name, size, quantity, unit, price and discounted price. Size is a separate
  // cell here; joining it as 夹克/XL is left to the printed variant.
  c.lines = {{"夹克", "XL", "1", "件", "100", "95"}, {"衬衫", "L", "1", "件", "100", "95"}};
  return c;
}

// Out of line: GCC 12 warns falsely about restrict when a one-byte literal is assigned inline.
[[gnu::noinline]] void SetPaper(ReceiptSettings& s, std::string_view paper) { s.paper = std::string(paper); }

// Searches the pages in order and gives the first hit, or null when no page has the text. The
// tests also use the null to prove that a line was left out. Keep the document alive while using
// the pointer.
const TextItem* Find(const Document& document, const std::string& text) {
  for (const rt::print::Page& page : document.pages)
    if (const TextItem* item = report_test::FindText(page, text)) return item;
  return nullptr;
}

// Prints for real into a temporary PDF, then returns the recorded pages by value, so the result
// outlives both the printer and the folder. The check is EXPECT because ASSERT cannot be used in a
// function that returns a value.
Document Print(const ReceiptSettings& settings, const ReceiptContent& content,
               const tarvin::ReceiptVariant& variant = tarvin::kDocumentReceipt) {
  testing_support::TempFolder folder;
  rt::print::Printer printer;
  printer.SetOutputFile(folder.File("小票.pdf"));
  EXPECT_TRUE(tarvin::PrintReceipt(printer, settings, content, variant)) << printer.LastError();
  return printer.Pages();
}

TEST(ReceiptLayout, FollowsTheReceiptSettings) {
  const double h = rt::print::LineHeight(kPlainFont);
  // One row of the table: change adjusts settings that already carry a title, check inspects the
  // printed pages.
  struct Case {
    const char* name;
    std::function<void(ReceiptSettings&)> change;
    std::function<void(const Document&)> check;
  };
  const Case cases[] = {
      {"the title is centred on the paper width, bold", [](ReceiptSettings&) {},
       [](const Document& d) {
         const TextItem* title = Find(d, "销售小票");
         ASSERT_NE(title, nullptr);
         EXPECT_TRUE(title->font.bold);
         // Printer x = W / 2 - width / 2 - 左, measured from the printable corner 左 in.
         EXPECT_NEAR(title->box.x, 600 - rt::print::TextWidth(kBold, "销售小票") / 2, 0.01);
         // Positions are in tenths of a millimetre, so 100 is 10 mm down from the paper's top
         // edge.
         EXPECT_NEAR(title->box.y, 100, 0.01);
         EXPECT_FALSE(Find(d, "时间：2025年3月1日")->font.bold);
       }},
      {"without a title the header starts at the top margin", [](ReceiptSettings& s) { s.title.clear(); },
       [h](const Document& d) {
         EXPECT_EQ(Find(d, "销售小票"), nullptr);
         const TextItem* date = Find(d, "时间：2025年3月1日");
         const TextItem* level = Find(d, "级别：金卡");
         const TextItem* heading = Find(d, "品名");
         ASSERT_TRUE(date && level && heading);
         EXPECT_NEAR(date->box.y, 100, 0.01);
         // Date, name and level take one plain line each, which puts level two line heights below
         // the date. The column headings follow after the third line plus a gap of 20, that is 2
         // mm.
         EXPECT_NEAR(level->box.y, 100 + 2 * h, 0.01);
         EXPECT_NEAR(heading->box.y, 100 + 3 * h + 20, 0.01);
         EXPECT_TRUE(heading->font.bold);
       }},
      {"default items print every summary line but the remark", [](ReceiptSettings&) {},
       [](const Document& d) {
         for (const char* line : {"折扣比例：9.5折", "折扣金额：10元", "应收金额：190元", "现收金额：100元",
                                  "挂账金额：90元", "赠送金额：0元", "卡抵金额：0元", "分抵金额：0元"})
           EXPECT_NE(Find(d, line), nullptr) << line;
         // The content does carry a remark, so its absence comes from the default switch and not
         // from empty text.
         EXPECT_EQ(Find(d, "备注：送货上门"), nullptr);
       }},
      {"switches leave their lines out", [](ReceiptSettings& s) { s.date = s.cash = false, s.remark = true; },
       [](const Document& d) {
         EXPECT_EQ(Find(d, "时间：2025年3月1日"), nullptr);
         EXPECT_EQ(Find(d, "现收金额：100元"), nullptr);
         EXPECT_NE(Find(d, "备注：送货上门"), nullptr);
       }},
      {"the bill paper is the default, with our margins", [](ReceiptSettings&) {},
       [](const Document& d) {
         EXPECT_DOUBLE_EQ(d.setup.paper_width, 1200);
         EXPECT_DOUBLE_EQ(d.setup.paper_height, 2970);
         EXPECT_EQ(d.title, "Tarvin软件小票打印系统");
       }},
      {"a custom paper without its sizes is A4 sized", [](ReceiptSettings& s) { SetPaper(s, "3"); },
       [](const Document& d) {
         // Only the width and the name are checked: 2100 is the 210 mm of A4.
         EXPECT_DOUBLE_EQ(d.setup.paper_width, 2100);
         EXPECT_EQ(d.setup.paper_name, "自定义数据");
       }},
      {"an unknown paper counts as the bill paper", [](ReceiptSettings& s) { SetPaper(s, "7"); },
       [](const Document& d) { EXPECT_DOUBLE_EQ(d.setup.paper_width, 1200); }},
      {"A5 in landscape", [](ReceiptSettings& s) { SetPaper(s, "1"), s.landscape = true; },
       [](const Document& d) {
         // Landscape swaps the sides of A5, 148 by 210 mm, so the width becomes the larger one.
         EXPECT_DOUBLE_EQ(d.setup.paper_width, 2100);
         EXPECT_DOUBLE_EQ(d.setup.paper_height, 1480);
       }},
      {"columns stand at fractions of the printable width", [](ReceiptSettings&) {},
       [](const Document& d) {
         // P = 1200 - 50 - 50; the page origin is 左 in.
         EXPECT_NEAR(Find(d, "数量")->box.x, 50 + 0.35 * 1100, 0.01);
         // With a printable width of 1100 these come to 600, 765 and 930 from the paper's left
         // edge.
         EXPECT_NEAR(Find(d, "单位")->box.x, 50 + 0.50 * 1100, 0.01);
         EXPECT_NEAR(Find(d, "单价")->box.x, 50 + 0.65 * 1100, 0.01);
         EXPECT_NEAR(Find(d, "金额")->box.x, 50 + 0.80 * 1100, 0.01);
         EXPECT_NE(Find(d, "夹克/XL"), nullptr);
         EXPECT_NEAR(Find(d, "合计")->box.x, 100, 0.01);
       }},
      {"no footers", [](ReceiptSettings&) {},
       [](const Document& d) { EXPECT_EQ(Find(d, "谢谢惠顾"), nullptr); }},
      {"footer 2 alone is bold and centred", [](ReceiptSettings& s) { s.footer2 = "谢谢惠顾"; },
       [](const Document& d) {
         const TextItem* footer = Find(d, "谢谢惠顾");
         ASSERT_NE(footer, nullptr);
         EXPECT_TRUE(footer->font.bold);
         // The footer is drawn bold but centred by its width in the plain font, unlike the title,
         // which is centred by its bold width. Measuring with the bold font here would shift the
         // expected centre wherever the two widths differ.
         EXPECT_NEAR(footer->box.x + rt::print::TextWidth(kPlainFont, "谢谢惠顾") / 2, 600, 0.01);
         EXPECT_GT(footer->box.y, Find(d, "分抵金额：0元")->box.y);
       }},
      {"footer 1 under the summary, footer 2 under it",
       [](ReceiptSettings& s) { s.footer1 = "欢迎光临", s.footer2 = "谢谢惠顾"; },
       [](const Document& d) {
         const TextItem* one = Find(d, "欢迎光临");
         const TextItem* two = Find(d, "谢谢惠顾");
         ASSERT_TRUE(one && two);
         EXPECT_FALSE(one->font.bold);
         EXPECT_GT(two->box.y, one->box.y);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings are fresh for each case, so no change leaks into the next. The title is set before
    // change runs, which lets a case clear it again.
    ReceiptSettings settings;
    settings.title = "销售小票";
    c.change(settings);
    // The printed document is a temporary that lives until check returns, so pointers from Find
    // hold inside the lambda. A failed ASSERT there leaves only that lambda, and the remaining
    // cases still run.
    c.check(Print(settings, SaleOfTwo()));
  }
}

TEST(ReceiptLayout, AnEmptyDocumentPrintsTheTotalAndTheSummary) {
  ReceiptContent content = SaleOfTwo();
  // Only the goods go; the amounts are separate fields, so 应收金额 still prints 190 without any line
  // to add up.
  content.lines.clear();
  const Document d = Print(ReceiptSettings{}, content);
  EXPECT_NE(Find(d, "合计"), nullptr);
  EXPECT_NE(Find(d, "应收金额：190元"), nullptr);
  int rules = 0;
  // Page items are a variant of kinds; each ruled line adds one to the count.
  for (const auto& item : d.pages[0].items) rules += std::holds_alternative<rt::print::LineItem>(item);
  EXPECT_EQ(rules, 2);
}

TEST(ReceiptLayout, AnEmptyDateCellStillStepsOneLine) {
  ReceiptContent content = SaleOfTwo();
  content.date_cell.clear();
  // The date and both texts derived from it are emptied, while row_step_text keeps its label. The
  // date line then prints as the bare 时间： and the name must still stand one full line lower, not
  // on top of it.
  content.title_step_text.clear();
  content.date.clear();
  const Document d = Print(ReceiptSettings{}, content);
  const TextItem* date = Find(d, "时间：");
  const TextItem* party = Find(d, "名称：张三服饰");
  ASSERT_TRUE(date && party);
  EXPECT_NEAR(party->box.y - date->box.y, rt::print::LineHeight(kPlainFont), 0.01);
}

TEST(ReceiptLayout, TheTitleIsDrawnInTheCjkFontAndEmbeddedInThePdf) {
  testing_support::TempFolder folder;
  rt::print::Printer printer;
  printer.SetOutputFile(folder.File("小票.pdf"));
  ReceiptSettings settings;
  settings.title = "销售小票";
  ASSERT_TRUE(tarvin::PrintReceipt(printer, settings, SaleOfTwo(), tarvin::kDocumentReceipt));
  std::string pdf;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("小票.pdf"), pdf));
  // FontFile2 is the PDF key for an embedded TrueType font program. The search works on raw bytes,
  // so it needs the font descriptor to be written uncompressed.
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
  std::vector<std::string> pngs;
  ASSERT_TRUE(rt::print::SavePngs(printer.Pages(), folder.File("小票.png"), 200, &pngs));
  const testing_support::PngImage image(pngs.at(0));
  ASSERT_FALSE(image.IsNull());
  const TextItem* title = Find(printer.Pages(), "销售小票");
  ASSERT_NE(title, nullptr);
  // Converts tenths of a millimetre to pixels at the 200 dpi of the PNG: 254 units make an inch,
  // so the title's top at 100 lands near pixel row 78.
  const double px = 200 / 254.0;
  int ink = 0;
  for (int y = int(title->box.y * px); y < int(title->box.Bottom() * px); ++y)
    for (int x = int(title->box.x * px); x < int(title->box.Right() * px); ++x) ink += image.Gray(x, y) < 128;
  EXPECT_GT(ink, 40) << "the title's glyphs are drawn";
  int blank = 0;
  // Counts dark pixels left of the title on one row, 5 pixels below its top, and expects none.
  // Stopping 2 pixels short of the box keeps rounding and smoothed glyph edges out of the count.
  for (int x = 0; x < int(title->box.x * px) - 2; ++x)
    blank += image.Gray(x, int(title->box.y * px) + 5) < 128;
  EXPECT_EQ(blank, 0);
}

class ReceiptWindowTest : public documents_test::WindowFixture {
 protected:
  // A retail sale of two lines with a 0.95 document discount and its amount boxes.
  tarvin::DocumentWindow& OpenSale() {
    tarvin::DocumentWindow& w = Open(tarvin::DocumentMode::kSales);
    w.SetHeaderCell(0, 5, "2025年3月1日");
    w.SetHeaderCell(1, 1, "张三服饰");
    w.SetQueryCell(0, 3, "金卡");
    AddLine({{2, "夹克"}, {4, "XL"}, {5, "1"}, {6, "件"}, {7, "100"}, {9, "95"}});
    AddLine({{2, "衬衫"}, {4, "L"}, {5, "1"}, {6, "件"}, {7, "100"}, {9, "95"}});
    // The window holds the discount as a fraction; the receipt prints it times ten, so 0.95
    // becomes 9.5折.
    w.SetBottomCell(1, 3, "0.95");
    w.SetBottomCell(0, 3, "190");
    // The odd cent sets this box apart from the sum of the lines, 2 × 100 = 200. The receipt's
    // 折扣金额 of 10.01 is 200.01 − 190, which shows that the box is the source.
    w.原始金额框.SetText("200.01");
    w.应收金额.SetText("190");
    w.现收金额.SetText("190");
    w.挂账金额.SetText("0");
    w.赠送金额.SetText("0");
    w.储卡金额.SetText("0");
    w.积分金额.SetText("0");
    return w;
  }
  // Writes to the settings file of the current mode, so the window must be open first and the
  // print must come afterwards.
  void Setting(const std::string& key, const std::string& value) {
    ASSERT_TRUE(rt::WriteIniItem(documents->ModeSettingsPath(), "小票", key, value));
  }
  // Goes through the toolbar command, as a user would, with the output directed to a file
  // beforehand. The result refers to the printer's own pages, so read it before printing again.
  const Document& PrintFromWindow() {
    rt::print::Printer& printer = documents->Printing().WindowPrinter();
    printer.SetOutputFile(pdf);
    window->DocToolbarCommand(tarvin::doc_button::kReceipt);
    return printer.Pages();
  }
  testing_support::TempFolder out;
  // Must stay below out, since members are initialised in order of declaration and this path is
  // built from that folder.
  std::string pdf = out.File("receipt.pdf");
};

TEST_F(ReceiptWindowTest, TheTwoVariantsPrintTheirOwnTexts) {
  tarvin::DocumentWindow& w = OpenSale();
  const Document& document = PrintFromWindow();
  EXPECT_GT(rt::FileSize(pdf), 0);
  for (const char* text : {"销售小票", "时间：2025年3月1日", "名称：张三服饰", "级别：金卡", "品名", "金额",
                           "夹克/XL", "折扣比例：9.5折", "折扣金额：10.01元", "应收金额：190元"})
    EXPECT_NE(Find(document, text), nullptr) << text;

  // 0.875 times ten is 8.75, which prints as 8.8折, so the ratio is rounded to one decimal.
  w.SetBottomCell(1, 3, "0.875");
  rt::print::Printer& printer = documents->Printing().CheckoutPrinter();
  printer.SetOutputFile(out.File("checkout.pdf"));
  // The amounts passed in replace those in the window: 应收 prints 181.5 although the box still says
  // 190. The discount, date and customer are still read from the window. This variant has its own
  // printer, so the output file is set separately.
  documents->Hooks().print_checkout_receipt(w, {"181.5", "200", "0", "0.5", "0", "0"});
  const Document& checkout = printer.Pages();
  for (const char* text :
       {"销售时间：2025年3月1日", "单位名称：张三服饰", "客户级别：金卡", "商品名称", "折后金额", "夹克",
        "折扣比例：8.8折", "应收金额：181.5元", "现收金额：200元", "赠送金额：0.5元"})
    EXPECT_NE(Find(checkout, text), nullptr) << text;
  // The checkout variant prints the name without the size.
  EXPECT_EQ(Find(checkout, "夹克/XL"), nullptr);
}

TEST_F(ReceiptWindowTest, TheReceiptReadsItsSectionOfTheModeFolder) {
  OpenSale();
  Setting("标题", "");
  Setting("页脚1", "欢迎光临");
  Setting("分数", "3");
  Setting("日期", "假");
  const Document& document = PrintFromWindow();
  EXPECT_EQ(Find(document, "销售小票"), nullptr);
  EXPECT_EQ(Find(document, "时间：2025年3月1日"), nullptr);
  EXPECT_NE(Find(document, "欢迎光临"), nullptr);
  EXPECT_EQ(documents->Printing().WindowPrinter().Copies(), 3);
  // The same printer object serves both prints, so going back to 1 shows that the settings are
  // read again each time and the earlier 3 does not stick.
  Setting("分数", "1");
  PrintFromWindow();
  EXPECT_EQ(documents->Printing().WindowPrinter().Copies(), 1);
}

TEST_F(ReceiptWindowTest, AnEmptyDocumentDateStillStepsOneLine) {
  tarvin::DocumentWindow& w = OpenSale();
  w.SetHeaderCell(0, 5, "");
  const Document& document = PrintFromWindow();
  const TextItem* date = Find(document, "时间：");
  const TextItem* party = Find(document, "名称：张三服饰");
  ASSERT_TRUE(date && party);
  // Looser than the layout test: a gap above 2 mm is enough to show that the two lines do not
  // overprint.
  EXPECT_GT(party->box.y - date->box.y, 20);
}

}  // namespace

namespace {

TEST_F(ReceiptWindowTest, WithoutAPrinterTheReceiptSaysSoAndTheWindowGoesOn) {
  // The message can only appear where no printer is installed. No output file is set in this test,
  // unlike the others, which print to a file.
  if (rt::print::HasPrinter()) GTEST_SKIP() << "this machine has a printer";
  tarvin::DocumentWindow& w = OpenSale();
  // The expected box is announced before the command that raises it. Seen keeps earlier messages,
  // hence one after the toolbar print and two after the checkout print.
  ExpectBox();
  w.DocToolbarCommand(tarvin::doc_button::kReceipt);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen().back().text, "没有安装打印机，无法打印。");

  ExpectBox();
  EXPECT_FALSE(documents->Printing().PrintCheckoutReceipt(w, {"190", "190", "0", "0", "0", "0"}));
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(script.Seen().back().text, "没有安装打印机，无法打印。");
  EXPECT_EQ(w.HeaderCell(1, 1), "张三服饰") << "the document stays as it was";
}

}  // namespace
