// The document report: its texts as plain functions, and builds of the open document window's
// report in the three layouts, read back from the laid-out pages.
#include "documents/printing/document_report.h"

#include <gtest/gtest.h>

#include "core/report_template.h"
#include "documents/printing/document_printing.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/clock.h"
#include "runtime/win/window.h"
#include "window_fixture.h"

namespace {

using rt::print::Document;
using tarvin::DocumentLayout;
using tarvin::DocumentMode;
using tarvin::FooterTexts;

TEST(DocumentReportTexts, PagingChoosesTheLayout) {
  // Only "1", "2" and "3" are settings of their own; an unknown or empty one falls back to three
  // per sheet.
  const std::pair<const char*, DocumentLayout> cases[] = {{"1", DocumentLayout::kTwoPerSheet},
                                                          {"2", DocumentLayout::kThreePerSheet},
                                                          {"3", DocumentLayout::kContinuous},
                                                          {"4", DocumentLayout::kThreePerSheet},
                                                          {"", DocumentLayout::kThreePerSheet}};
  for (const auto& [paging, layout] : cases) EXPECT_EQ(tarvin::LayoutForPaging(paging), layout) << paging;
}

TEST(DocumentReportTexts, TheAuditBoxShowsTheChosenCellUnderItsLabel) {
  // The sources stand in the order of their codes, so code 0 takes 王五 and code 5 takes 12.5.
  const tarvin::AuditSources sources{"王五", "50", "K001", "金卡", "南区", "12.5"};
  const struct {
    const char *code, *name, *text;
  } cases[] = {{"", "会员卡", "审核："},
               {"-1", "会员卡", "审核："},
               {"0", "", "附加：王五"},
               {"1", "", "订金：50"},
               {"2", "", "卡号：K001"},
               {"2", "会员卡", "会员卡：K001"},
               {"3", "", "级别：金卡"},
               {"4", "", "区域：南区"},
               {"5", "积分余额", "积分余额：12.5"},
               {"6", "会员卡", ""},
               {"x", "", ""}};
  // A given name replaces the built-in label: code 2 reads 卡号：K001 without one and 会员卡：K001 with
  // it. An empty code or "-1" leaves the bare 审核： even when a name is set, while "6" and "x" give
  // an empty box.
  for (const auto& c : cases)
    EXPECT_EQ(tarvin::AuditBoxText(c.code, c.name, sources), c.text) << c.code << "/" << c.name;
}

TEST(DocumentReportTexts, TheFooterRowFollowsTheDocumentType) {
  const FooterTexts delivery{"送货车（牌）：", "收货人(签字)：", "运费：8"};
  const FooterTexts order{"", "订货人(签字)：", "订金：50"};
  // Indexed by type number less one, so the order of the rows matters. Types 3 and 6 show the
  // deposit in place of the freight, type 7 only a signature, and type 10 nothing at all.
  const FooterTexts expected[] = {delivery,
                                  delivery,
                                  order,
                                  delivery,
                                  {"送货车（牌）：", "送货人(签字)：", "运费：8"},
                                  order,
                                  {"", "收货人(签字)：", ""},
                                  delivery,
                                  delivery,
                                  {},
                                  {"报损原因：", "审批人(签字)：", ""},
                                  {"报溢原因：", "审批人(签字)：", ""}};
  // "8" is the freight and "50" the deposit; both are passed for every type, and the type decides
  // which one is printed.
  for (int type = 1; type <= 12; ++type)
    EXPECT_EQ(tarvin::FooterTextsForType(type, "8", "50"), expected[type - 1]) << type;
}

TEST(DocumentReportTexts, TheShopsDetailsFollowTheirFlags) {
  // Item 0 is the font; the other items pair with the flags by position, so the phone is item 4
  // and the closing greeting item 9.
  const std::string names = "宋体,11|城东服饰|东大街1号|www.cd.cn|021-5|139|021-6|cd@cd.cn|8888|欢迎光临";
  const struct {
    DocumentMode mode;
    const char* flags;
    std::string names;
    std::string text;
  } cases[] = {
      {DocumentMode::kSales, "a|b|b|b|a|b|b|b|b|b", names, "电话：021-5  "},
      {DocumentMode::kSales, "a|a|b|b|a|b|b|b|b|a", names,
       "供货单位：城东服饰\r\n电话：021-5\r\n\r\n欢迎光临"},
      {DocumentMode::kSales, "b|a|a|a|a|a|a|a|a|a", names, ""},
      {DocumentMode::kSales, "a|b|b|b|b|b|b|b|b|a", names, "欢迎光临"},
      {DocumentMode::kSales, "a|a|a|a|b|a|a|a|a|b", names,
       "供货单位：城东服饰地址：东大街1号网址：www.cd.cn手机：139传真：021-6邮箱：cd@cd.cnMSN/QQ：8888"},
      {DocumentMode::kPurchase, "a|a|a|a|a|a|a|a|a|a", names, ""},
      {DocumentMode::kStock, "a|a|a|a|a|a|a|a|a|a", names, ""},
      // Nine items of an older data set: the missing flag counts as "b", the missing text as empty.
      {DocumentMode::kSales, "a|a|b|b|b|b|b|b|b", "宋体,11|城东服饰", "供货单位：城东服饰"},
      {DocumentMode::kSales, "a|b|b|b|a", "宋体,11", "电话：  "},
  };
  // Flag "a" shows an item and "b" hides it, and a "b" in first place hides the whole text
  // whatever follows. With phone and greeting both shown, line breaks part the items; without the
  // phone they run together on one line. Purchase and stock documents print none of it, even with
  // every flag set.
  for (const auto& c : cases) EXPECT_EQ(tarvin::UserInfoText(c.mode, c.flags, c.names), c.text) << c.flags;
}

// Opens real document windows and builds their report, with sleeping replaced by a counter so that
// retries cost no time.
class DocumentReportTest : public documents_test::WindowFixture {
 protected:
  DocumentReportTest() {
    rt::SetSleepForTest([this](int ms) { slept += ms; });
    context.shop_name = "城东服饰店";
  }
  ~DocumentReportTest() override {
    // Previews outlive the print command that opened them, so they are closed here before the next
    // test counts its own.
    for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
    // The hook captures this fixture and must not outlast it.
    rt::SetSleepForTest(nullptr);
  }

  // The wholesale document the window opens with, `lines` lines of 100 each.
  tarvin::DocumentWindow& OpenSale(int lines) {
    tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
    // These cells feed the report's boxes: customer, document number and handler from the header,
    // phone from the query grid, and freight and hint from the bottom grid.
    w.SetHeaderCell(1, 1, "张三服饰");
    w.SetHeaderCell(0, 3, "PF250301t1");
    w.SetHeaderCell(1, 3, "王五");
    w.SetQueryCell(1, 3, "13900001111");
    w.SetBottomCell(0, 5, "8");
    w.SetBottomCell(2, 1, "上次单据编号为：PF1");
    for (int i = 1; i <= lines; ++i)
      AddLine({{2, "夹克" + std::to_string(i)},
               {3, "红色"},
               {4, "38"},
               {5, "1"},
               {6, "件"},
               {7, "100"},
               {8, "1"},
               {9, "100"}});
    return w;
  }
  // Writes one key into the INI file of the open window's mode. A window has to be open first,
  // since the path depends on that mode; the next build reads the new value.
  void Zovo(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(rt::WriteIniItem(documents->ModeSettingsPath(), section, key, value));
  }
  // Lays the report out without opening a preview.
  Document Build() { return documents->Printing().Report().Generate(); }
  std::string BbGrf() const { return rt::JoinPath(folder.path(), "grf\\bb.grf"); }

  // Milliseconds asked for in all since the test began, not per build.
  int slept = 0;
};

// Looks through the pages in order and gives the first match, or null when no page holds the text.
const rt::print::TextItem* FindAnywhere(const Document& document, const std::string& text) {
  for (const rt::print::Page& page : document.pages)
    if (const auto* item = report_test::FindText(page, text)) return item;
  return nullptr;
}

TEST_F(DocumentReportTest, ThreeToASheetRunsOverLogicalPagesWithPageSumsAndARunningTotal) {
  // Six rows fit on a logical page, so eight lines of 100 make page sums of 600 and 200 and a
  // running total of 600, then 800.
  tarvin::DocumentWindow& w = OpenSale(8);
  const Document document = Build();
  // Pages here are logical ones: both would share a single sheet, which has room for three.
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_EQ(document.setup.pages_per_sheet, 3);
  EXPECT_TRUE(document.setup.divide_lines);
  const struct {
    const char *sum, *capitals, *running, *running_capitals;
  } expected[] = {{"600", "陆佰元整", "600", "陆佰元整"}, {"200", "贰佰元整", "800", "捌佰元整"}};
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const rt::print::Page& page = document.pages[p];
    const auto* sum = report_test::FindText(page, "本页金额小计：");
    const auto* running = report_test::FindText(page, "金额累计：");
    ASSERT_TRUE(sum && running);
    // RowOf gives the texts on the same row as the item, here the label, the amount in capitals
    // and the figure.
    EXPECT_EQ(report_test::RowOf(page, *sum),
              (std::vector<std::string>{"本页金额小计：", expected[p].capitals, expected[p].sum}));
    EXPECT_EQ(report_test::RowOf(page, *running),
              (std::vector<std::string>{"金额累计：", expected[p].running_capitals, expected[p].running}));
    EXPECT_NE(report_test::FindText(page, "第" + std::to_string(p + 1) + "页/共2页"), nullptr);
    EXPECT_NE(report_test::FindText(page, "城东服饰店" + w.商品单据.Caption()), nullptr);
    EXPECT_NE(report_test::FindText(page, "客户名称：张三服饰"), nullptr) << report_test::AllTexts(page);
    EXPECT_NE(report_test::FindText(page, "运费：8"), nullptr);
  }
  // The second document's two lines are followed by four blank rows before its sums.
  const auto* seventh = report_test::FindText(document.pages[1], "夹克7");
  const auto* sum = report_test::FindText(document.pages[1], "本页金额小计：");
  ASSERT_TRUE(seventh && sum);
  // 夹克7, 夹克8 and the four blank rows are six rows of 60 each, so the sums sit at the same height
  // on a part-filled page as on a full one.
  EXPECT_NEAR(sum->box.y - seventh->box.y, 6 * 60, 1);
  const rt::print::Page& first = document.pages[0];
  const auto* jacket = report_test::FindText(first, "夹克1");
  ASSERT_NE(jacket, nullptr);
  // 序 is the record number, 二级参数 a text, 单价 and 折扣 in their formats.
  EXPECT_EQ(report_test::RowOf(first, *jacket),
            (std::vector<std::string>{"1", "夹克1", "红色", "38", "1", "件", "100", "1.00", "100"}));
  // The record number of 夹克8: numbering runs on over the page break instead of starting again at
  // 1.
  EXPECT_NE(report_test::FindText(document.pages[1], "8"), nullptr);
  EXPECT_EQ(FindAnywhere(document, "上次单据编号为：PF1"), nullptr) << "three to a sheet has no footer 2";
}

TEST_F(DocumentReportTest, TheHeaderBoxesCarryTheWindowsTexts) {
  OpenSale(1);
  // Code 3 picks the member's level, which the report reads from the query cell set below; the
  // name replaces the built-in label 级别.
  Zovo("审核栏", "编号", "3");
  Zovo("审核栏", "名称", "会员级别");
  window->SetQueryCell(0, 3, "金卡");
  const Document document = Build();
  const rt::print::Page& page = document.pages.at(0);
  for (const char* text :
       {"出货仓库：主仓库", "制单：张三", "编号：PF250301t1", "开单日期：2025年03月01日", "经手人：王五",
        "会员级别：金卡", "电话：13900001111", "送货车（牌）：", "收货人(签字)："})
    EXPECT_NE(report_test::FindText(page, text), nullptr) << text << "\n" << report_test::AllTexts(page);
}

TEST_F(DocumentReportTest, AWholePageDocumentPrintsTheHintAndTheShopsDetailsOnceAtTheEnd) {
  // Sixty lines are enough to pass the end of one whole page, which the check on all pages but the
  // last needs.
  OpenSale(60);
  Zovo("商品单据设置", "分页方式", "3");
  // The flags show the shop's name, phone and greeting; the empty items in the next key keep those
  // three at their positions.
  Zovo("用户信息", "用户有", "a|a|b|b|a|b|b|b|b|a");
  Zovo("用户信息", "用户名", "宋体,11|城东服饰|||021-5|||||欢迎光临");
  window->SetBottomCell(2, 1, "本单提示");
  const Document document = Build();
  ASSERT_GE(document.pages.size(), 2u);
  EXPECT_EQ(document.setup.pages_per_sheet, 1);
  const std::string info = "供货单位：城东服饰\r\n电话：021-5\r\n\r\n欢迎光临";
  // Stops before the last page, the only one that may carry the closing texts.
  for (std::size_t p = 0; p + 1 < document.pages.size(); ++p) {
    EXPECT_EQ(report_test::FindText(document.pages[p], info), nullptr) << p;
    EXPECT_EQ(report_test::FindText(document.pages[p], "本单提示"), nullptr) << p;
  }
  EXPECT_NE(report_test::FindText(document.pages.back(), info), nullptr);
  EXPECT_NE(report_test::FindText(document.pages.back(), "本单提示"), nullptr);
  EXPECT_NE(report_test::FindText(document.pages.back(), "夹克60"), nullptr)
      << "the closing texts fit after it";
}

TEST_F(DocumentReportTest, ThePrintCommandTakesTheWindowsHintAndTheImmediatePrintThePostedOne) {
  tarvin::DocumentWindow& w = OpenSale(2);
  Zovo("商品单据设置", "分页方式", "1");
  // The hook is handed its hint, and that text is printed although the window's own hint cell
  // still holds another.
  documents->Hooks().print_document(w, "过账提示");
  ASSERT_EQ(rt::print::PreviewWindows().size(), 1u);
  const Document* posted = rt::print::PreviewDocument(rt::print::PreviewWindows()[0]);
  ASSERT_NE(posted, nullptr);
  EXPECT_NE(FindAnywhere(*posted, "过账提示"), nullptr);

  // The toolbar command passes no hint, so the report takes the one in the window's bottom grid.
  // The first preview stays open, which puts this one at index 1.
  w.DocToolbarCommand(tarvin::doc_button::kPrint);
  ASSERT_EQ(rt::print::PreviewWindows().size(), 2u);
  const Document* printed = rt::print::PreviewDocument(rt::print::PreviewWindows()[1]);
  ASSERT_NE(printed, nullptr);
  EXPECT_NE(FindAnywhere(*printed, "上次单据编号为：PF1"), nullptr);
  EXPECT_EQ(printed->setup.pages_per_sheet, 2);
}

TEST_F(DocumentReportTest, AChangedLayoutTakesEffectAtTheNextPreview) {
  tarvin::DocumentWindow& w = OpenSale(3);
  // No paging is set yet, so this preview is laid out three to a sheet.
  w.DocToolbarCommand(tarvin::doc_button::kPrint);
  Zovo("商品单据设置", "分页方式", "1");
  w.DocToolbarCommand(tarvin::doc_button::kPrint);
  const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
  ASSERT_EQ(previews.size(), 2u);
  // The earlier preview keeps the document it was built with; only the one opened after the change
  // has two to a sheet.
  EXPECT_EQ(rt::print::PreviewDocument(previews[0])->setup.pages_per_sheet, 3);
  EXPECT_EQ(rt::print::PreviewDocument(previews[1])->setup.pages_per_sheet, 2);
}

TEST_F(DocumentReportTest, NoLayoutStaysOnDiskAndAnUnwritableFileKeepsThePreviousOne) {
  OpenSale(3);
  Zovo("商品单据设置", "分页方式", "1");
  // This build has to succeed first: it gives the report the layout that the failing build further
  // down falls back on.
  ASSERT_EQ(Build().setup.pages_per_sheet, 2);
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(BbGrf(), bytes));
  // Once the build is over the file holds the fixed picture, not the layout.
  EXPECT_EQ(bytes, tarvin::FixedReportPicture());
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");

  // A folder in its place: every write fails, the report keeps the layout it had and still prints
  // this document's texts.
  ASSERT_TRUE(rt::RemoveFile(BbGrf()));
  // A folder of the same name cannot be opened as a file for writing, whatever rights the test
  // runs with.
  ASSERT_TRUE(rt::CreateFolder(BbGrf()));
  Zovo("商品单据设置", "分页方式", "3");
  // A new number tells a fresh build in the old layout from a document merely kept from before.
  window->SetHeaderCell(0, 3, "PF250301t2");
  const Document kept = Build();
  // Paging "3" would give 1; the 2 is left from the build before.
  EXPECT_EQ(kept.setup.pages_per_sheet, 2);
  // The counter runs from the start of the test, so the exact figure also shows that the first
  // build did not have to wait.
  EXPECT_EQ(slept, 3000) << "three retries a second apart";
  EXPECT_NE(FindAnywhere(kept, "编号：PF250301t2"), nullptr);
}

TEST_F(DocumentReportTest, ALineGridWithOnlyItsTitlesPrintsBlankRows) {
  OpenSale(0);
  const Document document = Build();
  ASSERT_EQ(document.pages.size(), 1u);
  const auto* sum = report_test::FindText(document.pages[0], "本页金额小计：");
  ASSERT_NE(sum, nullptr);
  // With no lines to add up the sum row is still printed, with a zero in words and in figures.
  EXPECT_EQ(report_test::RowOf(document.pages[0], *sum),
            (std::vector<std::string>{"本页金额小计：", "零元整", "0"}));
  // The search compares whole texts, so the "1" at the end of the document number does not count
  // as a match.
  EXPECT_EQ(report_test::FindText(document.pages[0], "1"), nullptr) << "no record numbers";
}

TEST_F(DocumentReportTest, APurchaseDocumentTakesThePhoneLabelAndNoShopDetails) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  // A purchase takes its phone from this label's caption, where a sale takes it from the query
  // grid.
  w.电话标签.SetCaption("021-1");
  w.SetHeaderCell(1, 1, "甲厂");
  // The last argument is the hint, left empty because no check here depends on it.
  tarvin::DocumentReportParameters p = tarvin::ReadDocumentReportParameters(*documents, w, "");
  EXPECT_EQ(p.phone, "电话：021-1");
  EXPECT_EQ(p.user_info, "");
  // No audit cell has been chosen in the settings, so only the bare label is left.
  EXPECT_EQ(p.audit, "审核：");
  EXPECT_EQ(p.title, "城东服饰店" + w.商品单据.Caption());
}

TEST_F(DocumentReportTest, ATransferLeavesPhoneAndFooterEmpty) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);
  // Makes sure the choice above really gave a transfer, since the empty phone and footer are
  // expected of that type.
  ASSERT_EQ(State().identity.Type(), tarvin::doc_type::kTransfer);
  const tarvin::DocumentReportParameters p = tarvin::ReadDocumentReportParameters(*documents, w, "");
  EXPECT_EQ(p.phone, "");
  EXPECT_EQ(p.footer, FooterTexts{});
}

TEST_F(DocumentReportTest, TheWindowSeedsThePrintColumnKeysOnce) {
  Open(DocumentMode::kSales);
  const std::string zovo = documents->ModeSettingsPath();
  EXPECT_EQ(rt::ReadIniItem(zovo, "商品单据设置", "表格列标题"),
            "序&商品名称&颜色&尺码&数量&单位&单价&折扣&金额&备注");
  // Counted from 1 along the titles above, 金额 is the ninth column; the two settings have to agree.
  EXPECT_EQ(rt::ReadIniItem(zovo, "商品单据设置", "表格金额列号"), "9");
  EXPECT_EQ(rt::ReadIniItem(zovo, "商品单据设置", "表眉留空"), "8");
  // A value that seeding would never write, so it is plain to see whether the next opening
  // overwrites it.
  ASSERT_TRUE(rt::WriteIniItem(zovo, "商品单据设置", "表格列号", "mine"));
  // Dropping the documents object makes the next Open start afresh and pass through the seeding
  // again, now with the widths already filled.
  documents.reset();
  Open(DocumentMode::kSales);
  EXPECT_EQ(rt::ReadIniItem(zovo, "商品单据设置", "表格列号"), "mine")
      << "seeded only while 表格宽度 is empty";

  // Each of these two modes has its own settings file, so the keys seeded for sales do not stop
  // the purchase window from seeding its own, with other columns and widths.
  Open(DocumentMode::kPurchase);
  const std::string purchase = documents->ModeSettingsPath();
  EXPECT_EQ(rt::ReadIniItem(purchase, "商品单据设置", "表格列号"), "-1&1&2&3&4&5&6&8&-1");
  EXPECT_EQ(rt::ReadIniItem(purchase, "商品单据设置", "表格宽度"),
            "0.05&0&0.25&0.12&0.12&0.08&0.07&0.1&0&0.12&0.08");
}

}  // namespace
