// The three-column ledger: an account's and a detail's lines and opening, the voucher window's
// detail lines in earlier months, the messages, and the default page setup before printing.
#include <gtest/gtest.h>

#include <limits>

#include "accounting/ledgers/three_column_ledger_window.h"
#include "core/read_result.h"
#include "ledger_window_fixture.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/print/preview.h"
#include "runtime/report/snapshot.h"
#include "support/crafted_numbers.h"

namespace ledgers_test {
namespace {

using TW = tarvin::ThreeColumnLedgerWindow;
using Strings = std::vector<std::string>;

class ThreeColumnLedger : public LedgerWindowFixture {
 protected:
  ThreeColumnLedger() {
    for (const char* detail : {"甲", "乙"}) accounting_test::AddDetail(module, "应收账款", detail);
    accounting_test::AddDetail(module, "应付账款", "丙");
  }
  std::unique_ptr<TW> OpenOn(const char* first, const char* last) {
    auto w = Open<TW>();
    w->SetBoxText(1, "2024");
    w->SetBoxText(2, first);
    w->SetBoxText(3, last);
    return w;
  }
  static void ChooseGeneral(TW& w, const std::string& account) {
    w.总账列表.CurrentRow(w.总账列表.FindRowByText(account));
    w.FillDetailAccountList();
  }
  static Strings Details(TW& w) {
    Strings items;
    for (int row = 1; row <= w.明细列表.RowCount(); ++row) items.push_back(w.明细列表.CellText(row, 1));
    return items;
  }
};

TEST_F(ThreeColumnLedger, ADetailLedgerCountsTheVoucherWindowsDetailLinesOfEarlierMonths) {
  DetailBalance(2023, 12, "应收账款", "甲", 500, 0);
  DetailLine(2024, 1, 1, "应收账款", "甲", 100, 0);  // empty 总账科目, as the voucher window stores it
  Line(2024, 2, 3, 1, "应收账款", "甲", 0, 30);
  Line(2024, 2, 3, 1, "应收账款", "乙", 70, 0);
  DetailLine(2024, 3, 1, "应收账款", "甲", 40, 0);
  auto w = OpenOn("3", "3");
  ChooseGeneral(*w, "应收账款");
  EXPECT_EQ(Details(*w), (Strings{"甲", "乙"}));
  w->明细列表.CurrentRow(1);
  w->OpenChosenLedger();
  EXPECT_EQ(w->Opening().debit, 600);
  EXPECT_EQ(w->Opening().credit, 30);
  EXPECT_EQ(w->Opening().balance, 570);
  EXPECT_EQ(w->Header()[0], "应收账款");
  EXPECT_EQ(w->Header()[9], "明细科目：甲");
  const auto& lines = w->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][5], "40");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ThreeColumnLedger, AnAccountsLedgerTakesItsOwnLinesAndTheBalanceTable) {
  Balance(2023, 12, "应付账款", 0, 800, "假");
  Line(2024, 1, 9, 1, "应付账款", "", 100, 0, "假");
  Line(2024, 3, 9, 1, "应付账款", "", 0, 50, "假", "进货");
  auto w = OpenOn("2", "3");
  ChooseGeneral(*w, "应付账款");
  w->明细列表.CurrentRow(0);
  w->OpenChosenLedger();
  EXPECT_EQ(w->Opening().balance, 700);
  EXPECT_EQ(w->Header()[3], "上月结转");
  EXPECT_EQ(w->Header()[9], " ");
  const auto& lines = w->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (tarvin::LedgerLine{"3", "9", "", "1", "进货", "0", "50"}));
  const rt::print::Document document = w->report.Generate();
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_NE(report_test::FindText(document.pages[0], "进货"), nullptr);
  EXPECT_NE(report_test::FindText(document.pages[0], "应付账款"), nullptr);  // 账名 above the title
}

// A chart of details that cannot be read is said with its reason, never an account without details.
TEST_F(ThreeColumnLedger, AnUnreadableDetailChartIsSaid) {
  auto w = OpenOn("3", "3");
  ChooseGeneral(*w, "应收账款");
  ASSERT_EQ(Details(*w), (Strings{"甲", "乙"}));
  ASSERT_TRUE(rt::WriteFileBytes(Table("slkm.edb"), "no table"));
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  ChooseGeneral(*w, "应收账款");
  EXPECT_EQ(Details(*w), Strings{});
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_TRUE(script.Seen()[0].text.ends_with("明细科目读取失败")) << script.Seen()[0].text;
}

TEST_F(ThreeColumnLedger, MessagesGoToTheirBoxes) {
  auto w = OpenOn("", "3");
  Answer(1);
  w->OpenChosenLedger();
  EXPECT_EQ(BoxTexts(), Strings{"没有选择打开科目"});
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  ChooseGeneral(*w, "现金");
  w->ComputeThreeColumnLedger();
  w->SetBoxText(2, "1");
  w->ComputeDetailLedger();
  ASSERT_EQ(script.Seen().size(), 3u);
  EXPECT_EQ(script.Seen()[1].text, "没有填列时间");
  EXPECT_EQ(script.Seen()[2].text, "没有填列科目");
  // A month that is no month is refused in the same box, before anything is read.
  w->SetBoxText(3, "3月");
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  w->ComputeThreeColumnLedger();
  ASSERT_EQ(script.Seen().size(), 4u);
  EXPECT_EQ(script.Seen()[3].text, "终止月份：月份须为1到12的整数，请重新输入");
  EXPECT_EQ(w->EditedBox(), 3);
  EXPECT_TRUE(w->Lines().empty());
}

// A line another program stored with an infinite amount: the window names the table, the field and
// the record instead of showing the figure, whatever the lines' order.
TEST_F(ThreeColumnLedger, AnInfiniteAmountIsRefusedWithItsFieldAndRecord) {
  Line(2024, 2, 3, 2, "应付账款", "", 100, 0, "假");
  Line(2024, 1, 9, 1, "应付账款", "", 0, 50, "假");
  testing_support::StoreNumberAsAnotherProgram(module.VoucherTablePath(), password, "借方金额", 1,
                                               std::numeric_limits<double>::infinity());
  auto w = OpenOn("1", "3");
  ChooseGeneral(*w, "应付账款");
  w->明细列表.CurrentRow(0);
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  w->OpenChosenLedger();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, "无法读取 " + tarvin::ShownFileName(module.VoucherTablePath()) +
                                       "（“借方金额”不是有效的数字（第1条记录）），不能生成明细账");
  EXPECT_TRUE(w->Lines().empty());
  EXPECT_TRUE(surprises.empty());
}

// An opening the balance table cannot give is said naming that table and why: bb.edb for an
// account's ledger, mxbb.edb for a detail's, and no ledger is shown.
TEST_F(ThreeColumnLedger, AnUnreadableBalanceTableIsNamedWithItsReason) {
  Balance(2023, 12, "应收账款", 500, 0);
  DetailBalance(2023, 12, "应收账款", "甲", 500, 0);
  Line(2024, 1, 9, 1, "应收账款", "甲", 100, 0);
  struct Case {
    const char* table;
    int detail_row;  // 0: the account itself
  } cases[] = {{"bb.edb", 0}, {"mxbb.edb", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::string kept;
    ASSERT_TRUE(rt::ReadFileBytes(Table(c.table), kept));
    ASSERT_TRUE(rt::WriteFileBytes(Table(c.table), "no table"));
    auto w = OpenOn("1", "3");
    ChooseGeneral(*w, "应收账款");
    w->明细列表.CurrentRow(c.detail_row);
    const std::size_t seen = script.Seen().size();
    script.Answer(rt::ModalKind::kMessageLoop, 1);
    w->OpenChosenLedger();
    ASSERT_EQ(script.Seen().size(), seen + 1);
    const std::string& said = script.Seen()[seen].text;
    const std::string named = "无法读取 " + tarvin::ShownFileName(Table(c.table)) + "（";
    EXPECT_EQ(said.rfind(named, 0), 0u) << said;
    EXPECT_TRUE(said.ends_with("），不能生成明细账")) << said;
    EXPECT_GT(said.size(), named.size() + std::string("），不能生成明细账").size()) << said;
    EXPECT_TRUE(w->Lines().empty());
    ASSERT_TRUE(rt::WriteFileBytes(Table(c.table), kept));
  }
  EXPECT_TRUE(surprises.empty());
}

// The same amount stored as a text or a blob ("1e999" would read as an infinity, 1.79769313486232E+308
// on the screen): the window names the field and the record.
TEST_F(ThreeColumnLedger, AnAmountStoredAsTextPastTheRangeIsRefusedWithItsFieldAndRecord) {
  Line(2024, 1, 9, 1, "应付账款", "", 0, 50, "假");
  Line(2024, 2, 3, 2, "应付账款", "", 100, 0, "假");
  for (const bool blob : {false, true}) {
    SCOPED_TRACE(blob ? "blob" : "text");
    // Record 3: the second voucher's 应付账款 line, after the first voucher's two.
    testing_support::StoreTextAsAnotherProgram(module.VoucherTablePath(), password, "借方金额", 3, "1e999",
                                               blob);
    const std::size_t seen = script.Seen().size();
    auto w = OpenOn("1", "3");
    ChooseGeneral(*w, "应付账款");
    w->明细列表.CurrentRow(0);
    script.Answer(rt::ModalKind::kMessageLoop, 1);
    w->OpenChosenLedger();
    ASSERT_EQ(script.Seen().size(), seen + 1);
    EXPECT_EQ(script.Seen()[seen].text, "无法读取 " + tarvin::ShownFileName(module.VoucherTablePath()) +
                                            "（“借方金额”不是有效的数字（第3条记录）），不能生成明细账");
    EXPECT_TRUE(w->Lines().empty());
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ThreeColumnLedger, ThePreviewShowsTheShownLedgerWithThePageSetupAppliedSince) {
  DetailLine(2024, 2, 3, "现金", "", 100, 0);
  auto w = OpenOn("1", "3");
  ChooseGeneral(*w, "现金");
  w->ComputeThreeColumnLedger();
  const std::size_t previews = rt::print::PreviewWindows().size();
  // The preview shows the shown ledger's build with the page setup applied after it was built:
  // here the owner's own, upright.
  ASSERT_TRUE(rt::WriteIniItem(Table("zovo.ini"), "总账格式", "边距文本", "27,9,15,15,0.8,0.5,0,A4,21,29.7"));
  w->PreviewLedger();
  ASSERT_EQ(rt::print::PreviewWindows().size(), previews + 1);
  const rt::print::Document* shown = rt::print::PreviewDocument(rt::print::PreviewWindows().back());
  ASSERT_NE(shown, nullptr);
  const rt::print::Document built = rt::report::LayOutReport(*w->report.Build());
  EXPECT_DOUBLE_EQ(shown->setup.paper_width, built.setup.paper_width);
  EXPECT_DOUBLE_EQ(shown->setup.paper_height, built.setup.paper_height);
  EXPECT_EQ(shown->setup.orientation, rt::print::Orientation::kPortrait);
  EXPECT_EQ(built.setup.orientation, rt::print::Orientation::kPortrait);
  ASSERT_EQ(shown->pages.size(), built.pages.size());
  EXPECT_EQ(report_test::AllTexts(shown->pages[0]), report_test::AllTexts(built.pages[0]));
  rt::DestroyWindow(rt::print::PreviewWindows().back());
}

TEST_F(ThreeColumnLedger, PrintingAppliesTheDefaultPageSetup) {
  auto w = OpenOn("1", "3");
  ChooseGeneral(*w, "现金");
  w->ComputeThreeColumnLedger();
  w->PreviewLedger();
  const auto& printer = w->report.Printer();
  EXPECT_DOUBLE_EQ(printer.LeftMargin, 2.7);
  EXPECT_DOUBLE_EQ(printer.RightMargin, 0.9);
  EXPECT_DOUBLE_EQ(printer.TopMargin, 1.5);
  EXPECT_DOUBLE_EQ(printer.BottomMargin, 1.5);
  EXPECT_EQ(printer.PaperName, "A4");
  EXPECT_DOUBLE_EQ(printer.Width, 29.7);
  EXPECT_DOUBLE_EQ(printer.Height, 21);
  // 打印 prints without a dialog: a print that cannot happen says why.
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  w->PrintLedger();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, "没有安装打印机，无法打印。");
}

}  // namespace
}  // namespace ledgers_test
