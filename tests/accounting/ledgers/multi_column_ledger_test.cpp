// The multi-column ledger: the signed share of a voucher line, three months of allocation rows
// and detail lines with their month and cumulative lines, the window's checks, and the page-setup
// window.
#include <gtest/gtest.h>

#include <limits>

#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/multi_column_page_setup_window.h"
#include "ledger_window_fixture.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/print/preview.h"
#include "runtime/text/text.h"
#include "support/crafted_numbers.h"

namespace ledgers_test {
namespace {

using MW = tarvin::MultiColumnLedgerWindow;
using Strings = std::vector<std::string>;

class MultiColumnLedger : public LedgerWindowFixture {
 protected:
  MultiColumnLedger() {
    // The template's dlkm.edb already holds 管理费用's details, 工资 and 房租 first.
    accounting_test::AddAccount(module, "管理费用", "真", tarvin::kMultiColumnAccount);
  }
  // A voucher of 2024 debiting 管理费用 (the template's details, 工资 first) split over 工资 and 房租
  // in the allocation window, saved through the voucher window.
  void Row(int month, int day, int number, double debit, double wages, double rent) {
    vouchers.AllocatedLine({2024, month, number}, day, "管理费用", debit, 0, "真", "分摊",
                           {{"工资", wages}, {"房租", rent}});
  }
  // The window opened on 管理费用 for months `first` to `last` of 2024.
  std::unique_ptr<MW> OpenPeriod(int first, int last) {
    auto w = Open<MW>();
    w->SetBoxText(1, "2024");
    w->SetBoxText(2, std::to_string(first));
    w->SetBoxText(3, std::to_string(last));
    w->科目列表.CurrentRow(1);
    w->OpenMultiColumnLedger();
    return w;
  }
};

TEST_F(MultiColumnLedger, AVoucherLinesShareTakesItsSignFromTheDirection) {
  struct Case {
    const char* side;
    double debit, credit;
    std::optional<double> share;
  } cases[] = {{"真", 100, 0, 100},
               {"假", 100, 0, -100},
               {"真", 0, 100, -100},
               {"假", 0, 100, 100},
               {"真", 100, 50, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(tarvin::MultiColumnShare(c.side, c.debit, c.credit), c.share) << c.side << c.debit << c.credit;
  }
}

TEST_F(MultiColumnLedger, ThreeMonthsMergeRowsAndDetailLinesWithTheirTotals) {
  const auto& details = tarvin::ManagementExpenseDetails();
  ASSERT_GE(details.size(), 2u);
  Row(1, 31, 5, 300, 300, 0);  // before the period: the opening
  Row(3, 10, 2, 500, 200, 300);
  Row(2, 20, 1, 100, 100, 0);
  Line(2024, 4, 2, 1, "管理费用", "工资", 0, 40);
  Line(2024, 2, 5, 3, "管理费用", "房租", 60, 0);
  Line(2024, 3, 1, 1, "管理费用", "", 999, 0);     // no detail: never listed
  Line(2024, 3, 1, 1, "管理费用", "水电", 10, 0);  // names no column: amounts only
  auto w = Open<MW>();
  EXPECT_EQ(w->Directions(), Strings{"真"});
  w->SetBoxText(1, "2024");
  w->SetBoxText(2, "2");
  w->SetBoxText(3, "4");
  w->科目列表.CurrentRow(1);
  w->OpenMultiColumnLedger();
  const tarvin::MultiColumnLedger& ledger = w->Ledger();
  EXPECT_EQ(ledger.opening.debit, 300);
  EXPECT_EQ(w->Header()[3], "上月结转");
  ASSERT_EQ(ledger.rows.size(), 5u);
  // By month and number, as every book reads: February's number 1 (day 20) before its number 3
  // (day 5), whatever the days.
  Strings months, numbers, days;
  for (const auto& row : ledger.rows) {
    months.push_back(row[0]);
    numbers.push_back(row[3]);
    days.push_back(row[1]);
  }
  EXPECT_EQ(months, (Strings{"2", "2", "3", "3", "4"}));
  EXPECT_EQ(numbers, (Strings{"1", "3", "1", "2", "1"}));
  EXPECT_EQ(days, (Strings{"20", "5", "1", "10", "2"}));
  const int wages = 9 + static_cast<int>(std::find(details.begin(), details.end(), "工资") - details.begin());
  const int rent = 9 + static_cast<int>(std::find(details.begin(), details.end(), "房租") - details.begin());
  EXPECT_EQ(ledger.rows[1][rent], "60");
  EXPECT_EQ(ledger.rows[4][wages], "-40");
  EXPECT_EQ(ledger.rows[2][5], "10");
  const rt::print::Document document = w->report.Generate();
  ASSERT_FALSE(document.pages.empty());
  EXPECT_EQ(report_test::CountText(document.pages[0], "本月合计"), 3);
  EXPECT_EQ(report_test::CountText(document.pages[0], "累    计"), 3);
  EXPECT_NE(report_test::FindText(document.pages[0], "上月结转"), nullptr);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(MultiColumnLedger, TheWindowRefusesWhatItCannotBuild) {
  auto w = Open<MW>();
  Answer(3);
  w->SetBoxText(2, "");
  w->OpenMultiColumnLedger();
  w->SetBoxText(2, "1");
  w->科目列表.CurrentRow(0);
  w->OpenMultiColumnLedger();
  w->科目列表.CurrentRow(1);
  w->OpenMultiColumnLedger();  // no line in the period
  EXPECT_EQ(BoxTexts(), (Strings{"没有填列时间", "没有填列科目", "没有记录"}));
  accounting_test::AddAccount(module, "营业费用", "真", tarvin::kMultiColumnAccount);
  accounting_test::AddDetail(module, "营业费用", "运费", true);
  auto again = Open<MW>();
  Answer(1);
  again->科目列表.CurrentRow(2);
  again->OpenMultiColumnLedger();
  EXPECT_EQ(BoxTexts().back(), "未创建本科目多栏结构，请从科目设置中创建");
  EXPECT_TRUE(surprises.empty());
}

// An opening that finds no line leaves no ledger: a print then shows neither the earlier period's
// heading and opening nor this one's detail columns under it.
TEST_F(MultiColumnLedger, AnOpeningWithoutLinesLeavesNothingOfTheEarlierLedgerToPrint) {
  Row(1, 31, 5, 300, 300, 0);
  Row(2, 20, 1, 100, 100, 0);
  auto w = OpenPeriod(2, 2);
  ASSERT_EQ(w->Ledger().rows.size(), 1u);
  ASSERT_EQ(w->Header()[3], "上月结转");

  Answer(1);
  w->SetBoxText(2, "6");
  w->SetBoxText(3, "6");
  w->OpenMultiColumnLedger();
  EXPECT_EQ(BoxTexts(), Strings{"没有记录"});
  EXPECT_EQ(w->Header(), tarvin::LedgerHeader{});
  EXPECT_TRUE(w->Ledger().columns.empty());
  const rt::print::Document document = w->report.Generate();
  ASSERT_FALSE(document.pages.empty());
  EXPECT_EQ(report_test::FindText(document.pages[0], "上月结转"), nullptr);
  EXPECT_EQ(report_test::FindText(document.pages[0], "工资"), nullptr);
  EXPECT_TRUE(surprises.empty());
}

// A voucher line's 摘要 fills its 60 bytes (the payroll's own runs to 22): the ledger lists it whole,
// whatever width the allocation table was made with, as it lists the allocation rows.
TEST_F(MultiColumnLedger, ALineWithAFullSummaryIsListedWholeWhateverTheAllocationTableWasMadeWith) {
  const std::string summary = rt::Repeat("工", 29) + "资";
  ASSERT_EQ(summary.size(), tarvin::VoucherTextWidth("摘要"));
  const std::string allocation = tarvin::AllocationTablePath(module.UnitFolder(), "管理费用");
  Line(2024, 3, 12, 3, "管理费用", "工资", 80, 0, "真", summary);
  for (const int stored_width : {0, 20}) {
    SCOPED_TRACE(stored_width);
    if (stored_width > 0) {
      // A table made before its 摘要 took the voucher line's width.
      std::vector<rt::FieldDesc> fields = tarvin::AllocationLineFields(tarvin::ManagementExpenseDetails());
      for (rt::FieldDesc& field : fields)
        if (field.name == "摘要") field.length = stored_width;
      ASSERT_TRUE(tarvin::CreateKeyedTable(allocation, fields, password));
    }
    // A voucher of its own each time: the table made again holds only the rows saved since.
    Row(3, 10, stored_width > 0 ? 1 : 2, 500, 200, 300);
    auto w = OpenPeriod(3, 3);
    ASSERT_EQ(w->Ledger().rows.size(), 2u);
    EXPECT_EQ(w->Ledger().rows[0][4], "分摊");
    EXPECT_EQ(w->Ledger().rows[1][4], summary);
    const rt::print::Document document = w->report.Generate();
    ASSERT_FALSE(document.pages.empty());
    EXPECT_NE(report_test::FindText(document.pages[0], summary), nullptr);
  }
  EXPECT_TRUE(surprises.empty());
}

// A build that fails says so with the engine's reason; it never leaves an empty ledger in silence.
TEST_F(MultiColumnLedger, AFailedBuildSaysWhy) {
  Row(3, 10, 2, 500, 200, 300);
  ASSERT_TRUE(
      rt::WriteFileBytes(tarvin::AllocationTablePath(module.UnitFolder(), "管理费用"), "not a table"));
  Answer(1);
  auto w = OpenPeriod(3, 3);
  ASSERT_EQ(BoxTexts().size(), 1u);
  const std::string said = BoxTexts()[0];
  EXPECT_NE(said, "多栏明细账生成失败") << "the reason comes first";
  EXPECT_EQ(said.substr(said.size() - std::string("多栏明细账生成失败").size()), "多栏明细账生成失败");
  EXPECT_TRUE(w->Ledger().rows.empty());
  EXPECT_TRUE(surprises.empty());
}

// An earlier month's figure the engine cannot read (an infinity another program stored) fails the
// opening with the engine's reason: never an opening line of 0, or a column's opening sum of 0.
TEST_F(MultiColumnLedger, AnUnreadableEarlierFigureFailsTheOpeningInsteadOfCountingAsZero) {
  for (const char* field : {"借方金额", "工资"}) {
    SCOPED_TRACE(field);
    const std::string allocation = tarvin::AllocationTablePath(module.UnitFolder(), "管理费用");
    ASSERT_TRUE(rt::RemoveFile(allocation));
    ASSERT_TRUE(tarvin::CreateKeyedTable(
        allocation, tarvin::AllocationLineFields(tarvin::ManagementExpenseDetails()), password));
    Row(1, 31, 5, 300, 300, 0);  // the opening
    Row(2, 20, 1, 100, 100, 0);
    testing_support::StoreNumberAsAnotherProgram(allocation, password, field, 1,
                                                 std::numeric_limits<double>::infinity());
    const int before = static_cast<int>(BoxTexts().size());
    Answer(1);
    auto w = OpenPeriod(2, 2);
    ASSERT_EQ(static_cast<int>(BoxTexts().size()), before + 1);
    EXPECT_TRUE(BoxTexts().back().ends_with("多栏明细账生成失败")) << BoxTexts().back();
    EXPECT_TRUE(w->Ledger().rows.empty());
    EXPECT_TRUE(w->Header()[5].empty());
  }
  EXPECT_TRUE(surprises.empty());
}

// The ledger has room for twelve detail columns: a structure of more lists the first twelve and
// names the rest, rather than leaving them out without a word.
TEST_F(MultiColumnLedger, DetailsPastTheTwelfthAreNamedNotDroppedInSilence) {
  Strings details = {"工资", "房租"};
  for (int k = 3; k <= 14; ++k) details.push_back("费用" + std::to_string(k));
  for (const char* kind : {"fzpzmb", "fzpz"})
    ASSERT_TRUE(tarvin::CreateKeyedTable(tarvin::AllocationTablePath(module.UnitFolder(), "管理费用", kind),
                                         tarvin::AllocationLineFields(details), password));
  Row(3, 10, 2, 500, 200, 300);
  Answer(1);
  auto w = OpenPeriod(3, 3);
  ASSERT_EQ(w->Ledger().columns.size(), 12u);
  EXPECT_EQ(w->Ledger().rows.size(), 1u);
  EXPECT_EQ(BoxTexts(), Strings{"本科目有14个明细栏目，多栏明细账只能列出前12个，未列出：费用13、费用14"});
  EXPECT_TRUE(surprises.empty());
}

// 页眉 and 页脚 saved in 打印设置 are what 打印 gives every page: the room above the heading and a
// foot of that height with the page number.
TEST_F(MultiColumnLedger, ThePrintTakesTheSavedHeaderAndFooter) {
  Row(2, 20, 1, 100, 100, 0);
  auto w = OpenPeriod(2, 2);
  struct Printed {
    double title_top = 0;
    std::optional<double> page_number_height;
  };
  const auto print = [&](const std::string& header, const std::string& footer) {
    {
      tarvin::MultiColumnPageSetupWindow settings(accounting_ui, Table("zovo.ini"),
                                                  std::string(tarvin::kMultiColumnPageSection),
                                                  std::string(tarvin::kMultiColumnPageDefault));
      EXPECT_TRUE(settings.Create());
      settings.眉.SetText(header);
      settings.脚.SetText(footer);
      Answer(1);
      settings.Save();
    }
    w->PrintMultiColumnLedger();
    for (const rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
    Printed printed;
    const rt::print::Document document = w->report.Generate();
    if (document.pages.empty()) return printed;
    if (const rt::print::TextItem* title = report_test::FindText(document.pages[0], "多栏明细账"))
      printed.title_top = title->box.y;
    if (const rt::print::TextItem* number = report_test::FindText(document.pages[0], "第1页/共1页"))
      printed.page_number_height = number->box.height;
    return printed;
  };
  const Printed none = print("0", "0");
  EXPECT_FALSE(none.page_number_height);
  const Printed both = print("2", "1.5");
  EXPECT_EQ(BoxTexts(), (Strings{"完成", "完成"}));
  EXPECT_NEAR(both.title_top - none.title_top, 2 * rt::print::kUnitsPerCm, 1);
  ASSERT_TRUE(both.page_number_height);
  EXPECT_NEAR(*both.page_number_height, 1.5 * rt::print::kUnitsPerCm, 1);
  EXPECT_TRUE(surprises.empty());
}

class PageSetup : public LedgerWindowFixture {
 protected:
  std::string Ini() const { return Table("zovo.ini"); }
  std::unique_ptr<tarvin::MultiColumnPageSetupWindow> Window() {
    auto window = std::make_unique<tarvin::MultiColumnPageSetupWindow>(
        accounting_ui, Ini(), std::string(tarvin::kMultiColumnPageSection),
        std::string(tarvin::kMultiColumnPageDefault));
    EXPECT_TRUE(window->Create());
    return window;
  }
  static Strings Boxes(tarvin::MultiColumnPageSetupWindow& w) {
    return {w.左.Text(), w.右.Text(),   w.上.Text(),   w.下.Text(),   w.眉.Text(),
            w.脚.Text(), w.间隔.Text(), w.纸张.Text(), w.纸宽.Text(), w.纸高.Text()};
  }
  static void ChoosePaper(tarvin::MultiColumnPageSetupWindow& w, const std::string& paper, int orientation) {
    w.间隔.SetListIndex(orientation);
    int index = -1;
    for (int i = 0; i < w.纸张.Count(); ++i)
      if (w.纸张.ItemText(i) == paper) index = i;
    if (index < 0) index = w.纸张.AddItem(paper);
    w.纸张.SetListIndex(index);
    w.ChoosePaper();
  }
};

TEST_F(PageSetup, PapersDefaultsAndSaving) {
  struct Case {
    const char* name;
    std::string stored;  // empty: no key
    std::string paper;   // chosen before saving, empty for none
    int orientation;
    std::string typed_width;  // typed into 纸宽 before the choice
    std::string saved;
  } cases[] = {
      {"no key", "", "", 1, "", "22,2,27,9,0.8,0.5,1,A4,21.0,29.7"},
      {"A4 横向", "", "A4", 1, "", "22,2,27,9,0.8,0.5,1,A4,29.7,21.0"},
      {"Ledger 纵向", "", "Ledger", 0, "", "22,2,27,9,0.8,0.5,0,Ledger,43.18,27.94"},
      {"an unknown paper", "", "Fanfold", 1, "", "22,2,27,9,0.8,0.5,1,Fanfold,默认,默认"},
      {"自定义 takes the stored size", "10,10,10,10,1,1,0,自定义,30,40", "自定义", 0, "55",
       "10,10,10,10,1,1,0,自定义,30,40"},
      {"spaces removed", "1 0, 2 ,3,4,5,6,1,A 4,21.0,29.7", "", 1, "", "10,2,3,4,5,6,1,A4,21.0,29.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::RemoveFile(Ini());
    if (!c.stored.empty()) rt::WriteIniItem(Ini(), "多栏格式", "边距文本", c.stored);
    auto w = Window();
    if (!c.typed_width.empty()) w->纸宽.SetText(c.typed_width);
    if (!c.paper.empty()) ChoosePaper(*w, c.paper, c.orientation);
    Answer(1);
    w->Save();
    EXPECT_EQ(BoxTexts().back(), "完成");
    EXPECT_EQ(rt::ReadIniItem(Ini(), "多栏格式", "边距文本", ""), c.saved);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PageSetup, AMarginOrCustomSizeThatIsNoFigureIsRefusedAndNothingWritten) {
  rt::WriteIniItem(Ini(), "多栏格式", "边距文本", "10,10,10,10,1,1,0,自定义,30,40");
  struct Case {
    rt::EditBox tarvin::MultiColumnPageSetupWindow::*box;
    const char* text;
    std::string said;
  } cases[] = {
      {&tarvin::MultiColumnPageSetupWindow::左, "1,5", "左边距：请输入0到100之间的数字"},
      {&tarvin::MultiColumnPageSetupWindow::脚, "-1", "页脚：请输入0到10之间的数字"},
      {&tarvin::MultiColumnPageSetupWindow::纸宽, "30厘米", "宽度：请输入1到300之间的数字"},
      {&tarvin::MultiColumnPageSetupWindow::纸高, "0", "高度：请输入1到300之间的数字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto w = Window();
    ChoosePaper(*w, "自定义", 0);
    ((*w).*(c.box)).SetText(c.text);
    Answer(1);
    w->Save();
    EXPECT_EQ(BoxTexts().back(), c.said);
    EXPECT_TRUE(((*w).*(c.box)).HasFocus());
    EXPECT_EQ(rt::ReadIniItem(Ini(), "多栏格式", "边距文本", ""), "10,10,10,10,1,1,0,自定义,30,40");
  }
  // The page text joins its items with ",": a paper named with one is refused with its reason.
  {
    auto named = Window();
    named->纸张.SetText("A4,横");
    Answer(1);
    named->Save();
    EXPECT_EQ(BoxTexts().back(), "“A4,横”中不能有分隔符“,”，请修改");
    EXPECT_EQ(rt::ReadIniItem(Ini(), "多栏格式", "边距文本", ""), "10,10,10,10,1,1,0,自定义,30,40");
  }
  // Full-width digits are written as the numbers they are, which the print reads.
  auto w = Window();
  w->上.SetText("１２.５");
  Answer(1);
  w->Save();
  EXPECT_EQ(rt::ReadIniItem(Ini(), "多栏格式", "边距文本", ""), "10,10,12.5,10,1,1,0,自定义,30,40");
  EXPECT_TRUE(surprises.empty());
}

// A page setup that cannot be written says "保存失败" with the reason, and the window stays open.
TEST_F(PageSetup, AFailedWriteSaysSaveFailedWithItsReason) {
  auto w = Window();
  ASSERT_TRUE(rt::RemoveFile(Ini()) || !rt::FileExists(Ini()));
  ASSERT_TRUE(rt::CreateFolder(Ini()));  // a folder where the file should be
  Answer(1);
  w->Save();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(BoxTexts()[0].ends_with("保存失败")) << BoxTexts()[0];
  EXPECT_GT(BoxTexts()[0].size(), std::string("，保存失败").size()) << "the reason goes with it";
  EXPECT_TRUE(w->打印设置.Exists());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PageSetup, RestoringTheDefaultsWritesNothing) {
  rt::WriteIniItem(Ini(), "多栏格式", "边距文本", "10,10,10,10,1,1,0,B5,17.6,25.0");
  auto w = Window();
  EXPECT_EQ(Boxes(*w), (Strings{"10", "10", "10", "10", "1", "1", "纵向", "B5", "17.6", "25.0"}));
  w->RestoreDefaults();
  EXPECT_EQ(Boxes(*w), (Strings{"22", "2", "27", "9", "0.8", "0.5", "横向", "A4", "21.0", "29.7"}));
  EXPECT_EQ(rt::ReadIniItem(Ini(), "多栏格式", "边距文本", ""), "10,10,10,10,1,1,0,B5,17.6,25.0");
}

}  // namespace
}  // namespace ledgers_test
