#include "accounting/vouchers/account_summary_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_windows.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "summary_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/look_table.h"
#include "ui/core/caption_button.h"
#include "ui/core/ui_message_box.h"

namespace vouchers_test {
namespace {

using ::testing::ElementsAre;
using SummaryWindow = tarvin::AccountSummaryWindow;

class AccountSummaryWindowTest : public SummaryFixture {
 protected:
  AccountSummaryWindowTest() {
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 28, 9, 0));
    Line(1, 4, "银行存款", 100, 0);
    Line(1, 4, "现金", 0, 100);
    Line(2, 6, "现金", 20, 0);
    Line(2, 6, "营业费用", 0, 20);
    Line(5, 9, "现金", 7, 0);
    Line(5, 9, "银行存款", 0, 7);
    accounting_ui.Start();
  }
  ~AccountSummaryWindowTest() override { rt::SetClockForTest(std::nullopt); }

  std::unique_ptr<SummaryWindow> Open() {
    auto window = std::make_unique<SummaryWindow>(accounting_ui, module);
    EXPECT_TRUE(window->Create());
    return window;
  }
  // Answers the next box of the library, noting its text.
  void Answer() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
      said.push_back(box.label.SetText());
      const rt::RectF r = box.buttons[0]->GetRect();
      rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                      static_cast<int>(r.y + r.height / 2));
      return std::nullopt;
    });
  }
  // Runs a tile that shows one box and gives its text.
  std::string Tile(SummaryWindow& w, int tile) {
    Answer();
    w.RunSummaryCommand(tile);
    return said.empty() ? std::string() : said.back();
  }
  // Computes and saves the range under the number.
  void SaveSummary(SummaryWindow& w, const char* from, const char* to, const char* number) {
    w.SetBoxText(3, from);
    w.SetBoxText(4, to);
    w.SetBoxText(5, number);
    w.RunSummaryCommand(6);
    EXPECT_EQ(Tile(w, 5), "保存成功");
  }
  static std::vector<std::string> ListItems(rt::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }

  tarvin::ui::AccountingUi accounting_ui;
  std::vector<std::string> surprises;
  std::vector<std::string> said;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

TEST_F(AccountSummaryWindowTest, OpensFromTheMenuOnTheMonthsVouchers) {
  tarvin::RegisterVoucherWindows(module, accounting_ui);
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "科目汇总表");
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  module.OpenAccountingModule(tarvin::AccountingFunction::kVoucherSummary);
  EXPECT_EQ(script.Pending(), 0);

  const auto w = Open();
  EXPECT_EQ(w->VoucherCountLabel.SetText(), "2024年3月共有凭证5张");
  // The skin button says what it does.
  std::vector<std::string> tips;
  for (const auto& button : w->host.caption_buttons)
    if (button->Code() == tarvin::dialogs::kSkinCaptionButton) tips.push_back(button->text());
  EXPECT_THAT(tips, ElementsAre("点我可以换肤哟"));
  EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", ""));
  EXPECT_EQ(w->BoxText(1), "2024");
  EXPECT_EQ(w->BoxText(2), "3");
  w->ClickNumberBox(2);
  EXPECT_TRUE(w->列表框1.Visible());
  w->OnMonthChosen(3);
  EXPECT_EQ(w->BoxText(2), "4");
  EXPECT_FALSE(w->列表框1.Visible());
  EXPECT_EQ(w->VoucherCountLabel.SetText(), "2024年4月共有凭证0张");
  EXPECT_TRUE(surprises.empty());
}

// The title white 黑体 26 over the banner; the month's voucher count black, 12 pixels.
TEST_F(AccountSummaryWindowTest, TheTitleAndCountLookAsTheirTableRowsSay) {
  const auto w = Open();
  const std::string count = w->VoucherCountLabel.SetText();
  ASSERT_EQ(count, "2024年3月共有凭证5张");
  const std::vector<look_table::LookRow> rows = {
      {look_table::Part::kLabel, "科目汇总表", look_table::Look::kTextColour, look_table::At(0xFFFFFF, 255)},
      {look_table::Part::kLabel, "科目汇总表", look_table::Look::kFontSize, 26},
      look_table::FontName(look_table::Part::kLabel, "科目汇总表", "黑体"),
      {look_table::Part::kLabel, count, look_table::Look::kTextColour, look_table::At(0, 255)},
      {look_table::Part::kLabel, count, look_table::Look::kFontSize, 12}};
  look_table::ExpectNoDifferences(look_table::LookDifferences(w->form.Handle(), rows));
}

// The walk over the window: its number boxes show what the window computes, the signatures are
// checked whole at 汇总 as part of 摘要.
TEST_F(AccountSummaryWindowTest, EveryBoxTakesNoMoreThanItsFieldHolds) {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);
  const auto w = Open();
  entry_walk::ExpectEntriesDeclared(w->form.Handle(), "科目汇总表", registry);
}

// The window opened on a month with a saved summary, a computation and the saved summary chosen:
// a journal or voucher table that cannot be read is said with its file, never shown as a month
// without vouchers or summaries.
TEST_F(AccountSummaryWindowTest, EveryStepSaysWhichFileItCannotRead) {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);
  {
    const auto w = Open();
    SaveSummary(*w, "1", "2", "1");
  }
  damage_sweep::SweepDamagedFiles(
      {program.path(),
       std::string(tarvin::TablePassword(context).View()),
       &registry,
       // Without pz.edb the window says there are no vouchers yet and closes; without zzk.edb it
       // makes an empty journal.
       {"hsk/pz.edb", "hsk/zzk.edb"}},
      [&] {
        SummaryWindow w(accounting_ui, module);
        ASSERT_TRUE(w.Create());
        entry_walk::ExpectEntriesDeclared(w.form.Handle(), "科目汇总表", registry);
        w.SetBoxText(3, "5");
        w.SetBoxText(4, "5");
        w.SetBoxText(5, "2");
        w.RunSummaryCommand(6);
        entry_walk::ExpectEntriesDeclared(w.form.Handle(), "科目汇总表 (汇总)", registry);
        w.列表框2.SetListIndex(2);
        entry_walk::ExpectEntriesDeclared(w.form.Handle(), "科目汇总表 (汇1号)", registry);
      });
}

TEST_F(AccountSummaryWindowTest, WithoutAVoucherTableTheWindowSaysSoAndCloses) {
  rt::RemoveFile(paths.vouchers);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  SummaryWindow w(accounting_ui, module);
  EXPECT_FALSE(w.Create());
  EXPECT_THAT(rt::test::SeenTexts(script), ElementsAre("尚未创建本年凭证，因此也不能汇总"));
}

TEST_F(AccountSummaryWindowTest, OnlyAComputationThatReachedItsEndIsSaved) {
  const auto w = Open();
  EXPECT_EQ(Tile(*w, 5), "请先汇总");
  w->SetBoxText(3, "1");
  w->SetBoxText(4, "2");
  w->SetBoxText(5, "1");
  w->RunSummaryCommand(6);
  ASSERT_TRUE(w->Computed());
  // A stop at the end-number check discards what was computed before it.
  w->SetBoxText(4, "6");
  EXPECT_EQ(Tile(*w, 6), "凭证尾号超出范围，请修改");
  EXPECT_EQ(Tile(*w, 5), "请先汇总");
  EXPECT_EQ(Journal().size(), 0u);

  w->SetBoxText(4, "2");
  w->RunSummaryCommand(6);
  EXPECT_EQ(Tile(*w, 5), "保存成功");
  EXPECT_EQ(Tile(*w, 5), "汇总号重复，请修改");
  EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", "", "汇1号  1-2号  4-6 日"));
  EXPECT_THAT(Journal(), ElementsAre("3/1 银行存款 100 0", "3/1 现金 20 100", "3/1 营业费用 0 20"));
  EXPECT_TRUE(surprises.empty());
}

// A summary stored under 0 was never listed, so it could not be chosen or deleted, while the
// general ledger kept counting it with the month's numbered summaries.
TEST_F(AccountSummaryWindowTest, ASummaryIsSavedOnlyUnderANumberTheListCanShow) {
  const auto w = Open();
  for (const char* number : {"", "0"}) {
    w->SetBoxText(3, "1");
    w->SetBoxText(4, "2");
    w->SetBoxText(5, number);
    w->RunSummaryCommand(6);
    ASSERT_TRUE(w->Computed()) << number;  // computing and printing need no number
    EXPECT_EQ(Tile(*w, 5), "请填写汇总号") << number;
    EXPECT_TRUE(Journal().empty()) << number;
    EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", "")) << number;
  }
  w->SetBoxText(5, "1");
  w->RunSummaryCommand(6);
  EXPECT_EQ(Tile(*w, 5), "保存成功");
  w->列表框2.SetListIndex(2);
  EXPECT_EQ(Tile(*w, 4), "删除成功");
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSummaryWindowTest, ChoosingASavedSummaryShowsItAndKeepsItFromBeingOverwritten) {
  auto w = Open();
  w->电子制单框.SetText("张会计");
  SaveSummary(*w, "1", "5", "3");
  w.reset();
  w = Open();
  ASSERT_EQ(w->列表框2.Count(), 3);
  EXPECT_EQ(w->电子制单框.Text(), "");
  w->ShowSavedSummary(2);
  EXPECT_EQ(w->BoxText(3), "1");
  EXPECT_EQ(w->BoxText(4), "5");
  EXPECT_EQ(w->BoxText(5), "3");
  EXPECT_EQ(w->电子制单框.Text(), "张会计");
  // As written, 修改 right after choosing wiped the summary and said 修改成功.
  EXPECT_EQ(Tile(*w, 3), "请先汇总");
  EXPECT_EQ(Journal().size(), 3u);
  w->ShowSavedSummary(0);  // the leading lines do nothing
  EXPECT_EQ(w->BoxText(5), "3");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSummaryWindowTest, ADeleteRemovesTheChosenLineAndChoosesTheNextOne) {
  struct Case {
    int chosen;    // line of 列表框2
    int selected;  // the line chosen after it
    const char* shown;
  };
  const Case cases[] = {{4, 3, "2"}, {3, 2, "1"}, {2, 2, "2"}};
  for (const Case& c : cases) {
    rt::RemoveFile(module.UnitTable("zzk.edb"));
    MakeTable(module.UnitTable("zzk.edb"), tarvin::SummaryJournalFields());
    auto w = Open();
    SaveSummary(*w, "1", "1", "1");
    SaveSummary(*w, "2", "2", "2");
    SaveSummary(*w, "5", "5", "3");
    w->列表框2.SetListIndex(c.chosen);
    EXPECT_EQ(Tile(*w, 4), "删除成功");
    EXPECT_EQ(w->列表框2.Count(), 4);
    EXPECT_EQ(w->列表框2.ListIndex(), c.selected) << c.chosen;
    EXPECT_EQ(w->BoxText(5), c.shown) << c.chosen;
    EXPECT_EQ(Journal().size(), 4u) << c.chosen;
  }
  EXPECT_TRUE(surprises.empty());
}

// A line whose summary could not be shown is not the one 删除 takes: the summary shown before it
// stays stored and listed, and the line chosen is neither deleted nor taken off the list.
TEST_F(AccountSummaryWindowTest, ADeleteAfterALineThatCouldNotBeShownDeletesNothing) {
  auto w = Open();
  SaveSummary(*w, "1", "1", "1");
  SaveSummary(*w, "2", "2", "2");
  w->列表框2.SetListIndex(2);
  ASSERT_EQ(w->BoxText(5), "1");
  const std::string view = rt::JoinPath(module.ProgramArea("lsk"), "查询.edb");
  rt::RemoveFile(view);
  ASSERT_TRUE(rt::CreateFolder(view));
  Answer();
  w->列表框2.SetListIndex(3);
  ASSERT_EQ(said.size(), 3u);
  EXPECT_THAT(said.back(), ::testing::EndsWith("汇总记录不能显示"));
  const std::vector<std::string> stored = Journal();
  EXPECT_EQ(Tile(*w, 4), "汇总号不存在");
  EXPECT_EQ(Journal(), stored);
  EXPECT_EQ(w->列表框2.Count(), 4);
  EXPECT_TRUE(surprises.empty());
}

// The list names each saved summary as it is stored: a summary saved under a number typed with a
// leading zero, and one replaced by 修改 with another range, read as a new listing reads them.
TEST_F(AccountSummaryWindowTest, TheListNamesASavedOrReplacedSummaryAsStored) {
  auto w = Open();
  SaveSummary(*w, "1", "2", "01");
  w->SetBoxText(4, "5");
  w->RunSummaryCommand(6);
  EXPECT_EQ(Tile(*w, 3), "修改成功");
  const std::vector<std::string> shown = ListItems(w->列表框2);
  EXPECT_THAT(shown, ElementsAre("    双击查看汇总记录", "", "汇1号  1-5号  4-9 日"));
  w.reset();
  EXPECT_EQ(ListItems(Open()->列表框2), shown);
  EXPECT_TRUE(surprises.empty());
}

// A deleted summary is no longer printed: 打印 after the delete of the last one shows none of its
// accounts or its number, and fills no box from it.
TEST_F(AccountSummaryWindowTest, ADeletedSummaryIsNotPrintedAfterwards) {
  auto w = Open();
  SaveSummary(*w, "1", "5", "7");
  w.reset();
  w = Open();
  w->列表框2.SetListIndex(2);
  ASSERT_EQ(w->BoxText(5), "7");
  EXPECT_EQ(Tile(*w, 4), "删除成功");
  ASSERT_TRUE(Journal().empty());
  const rt::print::Document document = w->SummaryReport().Generate();
  for (const rt::print::Page& page : document.pages) {
    const std::string texts = report_test::AllTexts(page);
    for (const char* text : {"营业费用", "银行存款", "汇  7  号"})
      EXPECT_EQ(texts.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(w->BoxText(5), "");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSummaryWindowTest, ASummarySavedAfterAnotherMonthWasChosenJoinsOnlyItsOwnMonthsList) {
  auto w = Open();
  w->SetBoxText(3, "1");
  w->SetBoxText(4, "2");
  w->SetBoxText(5, "1");
  w->RunSummaryCommand(6);
  ASSERT_TRUE(w->Computed());
  w->OnMonthChosen(3);  // April, which has no summary
  // March's summary is not stored while the boxes say April, nor listed under April.
  EXPECT_EQ(Tile(*w, 5), "汇总以后年月、起止号、汇总号或签名已改动，请重新汇总后再保存");
  EXPECT_TRUE(Journal().empty());
  EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", ""));
  // March chosen again, its summary is stored and joins March's list.
  w->OnMonthChosen(2);
  EXPECT_EQ(Tile(*w, 5), "保存成功");
  EXPECT_THAT(Journal(), ElementsAre("3/1 银行存款 100 0", "3/1 现金 20 100", "3/1 营业费用 0 20"));
  EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", "", "汇1号  1-2号  4-6 日"));
  w->OnMonthChosen(3);
  EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", ""));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSummaryWindowTest, DeletingTheLastSavedSummaryStopsTheDisplay) {
  auto w = Open();
  SaveSummary(*w, "1", "1", "1");
  EXPECT_EQ(Tile(*w, 4), "汇总号不存在");  // nothing chosen in the list
  w->列表框2.SetListIndex(2);
  EXPECT_EQ(Tile(*w, 4), "删除成功");
  EXPECT_THAT(ListItems(w->列表框2), ElementsAre("    双击查看汇总记录", ""));
  EXPECT_FALSE(w->查询显示器1.IsStarted());
  EXPECT_EQ(w->BoxText(5), "");
  EXPECT_TRUE(Journal().empty());
}

TEST_F(AccountSummaryWindowTest, TheReportFillsItsPagesForTheOrientation) {
  auto w = Open();
  w->SetBoxText(3, "1");
  w->SetBoxText(4, "5");
  w->RunSummaryCommand(6);
  EXPECT_EQ(w->RowsPerPage(), 29);
  EXPECT_EQ(w->查询显示器1.RowCount(), 58);
  EXPECT_TRUE(w->SummaryReport().ExportPdf(rt::JoinPath(program.path(), "upright.pdf")));
  EXPECT_EQ(w->SummaryReport().PageCount(), 1);
  const rt::report::Report& report = w->SummaryReport();
  EXPECT_EQ(report.Definition().Grid->RowsPerPage, 29);
  w.reset();
  ASSERT_TRUE(rt::WriteIniItem(module.UnitTable("zovo.ini"), "科目汇总表", "边距文本",
                               "20,20,15,15,8,5,1,A4,21.0,29.7"));
  w = Open();
  w->SetBoxText(3, "1");
  w->SetBoxText(4, "5");
  w->RunSummaryCommand(6);
  EXPECT_EQ(w->RowsPerPage(), 19);
  EXPECT_EQ(w->查询显示器1.RowCount(), 38);
  // The padding stays in the report: the scratch table holds the three summary rows.
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(scratch, table));
  EXPECT_EQ(table.RecordCount(), 3);
}

// The printed heading names the period and numbers the shown summary was computed for, whatever the
// boxes were changed to since, and a refused computation leaves that summary's heading in place.
TEST_F(AccountSummaryWindowTest, APrintNamesThePeriodOfTheComputedSummaryNotTheBoxesChangedSince) {
  auto w = Open();
  w->SetBoxText(3, "1");
  w->SetBoxText(4, "2");
  w->RunSummaryCommand(6);
  ASSERT_TRUE(w->Computed());
  const auto printed = [&](const std::string& text) {
    const rt::print::Document document = w->SummaryReport().Generate();
    return !document.pages.empty() && report_test::FindText(document.pages[0], text) != nullptr;
  };
  ASSERT_TRUE(printed("2024 年 3 月"));
  w->OnMonthChosen(3);  // April, without a computation
  w->SetBoxText(3, "5");
  w->SetBoxText(4, "9");
  EXPECT_TRUE(printed("2024 年 3 月"));
  EXPECT_FALSE(printed("2024 年 4 月"));
  EXPECT_TRUE(printed("从第：  1  号到第 2 号"));
  EXPECT_EQ(Tile(*w, 6), "凭证尾号超出范围，请修改");
  EXPECT_TRUE(printed("2024 年 3 月"));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSummaryWindowTest, TheYearEndTileOpensWhatIsRegistered) {
  auto w = Open();
  w->RunSummaryCommand(7);  // nothing registered yet: nothing happens
  int opened = 0;
  module.RegisterNamedWindow(std::string(tarvin::kYearEndWindow),
                             [&opened](tarvin::AccountingModule&) { ++opened; });
  w->RunSummaryCommand(7);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(surprises.empty());
}

// 保存 and 修改 store the summary computed; a box changed since would be stored as nothing it says
// (another number, range or signature), so they ask for the summary again.
TEST_F(AccountSummaryWindowTest, ABoxChangedSinceTheSummaryIsSummarisedAgainBeforeItIsStored) {
  const auto w = Open();
  SaveSummary(*w, "1", "2", "1");
  const std::vector<std::string> stored = Journal();
  const std::string again = "汇总以后年月、起止号、汇总号或签名已改动，请重新汇总后再保存";
  struct Case {
    int box;  // 0: the 制单 signature
    const char* text;
  };
  for (const Case& c : {Case{5, "2"}, Case{3, "5"}, Case{4, "5"}, Case{0, "李四"}}) {
    SCOPED_TRACE(c.box);
    w->SetBoxText(3, "1");
    w->SetBoxText(4, "2");
    w->SetBoxText(5, "1");
    w->电子制单框.SetText("");
    w->RunSummaryCommand(6);
    if (c.box == 0)
      w->电子制单框.SetText(c.text);
    else
      w->SetBoxText(c.box, c.text);
    EXPECT_EQ(Tile(*w, 5), again);
    EXPECT_EQ(Tile(*w, 3), again);
    EXPECT_EQ(Journal(), stored);
  }
  // Summarised again, the boxes are what is stored.
  w->SetBoxText(3, "5");
  w->SetBoxText(4, "5");
  w->SetBoxText(5, "2");
  w->RunSummaryCommand(6);
  EXPECT_EQ(Tile(*w, 5), "保存成功");
  EXPECT_THAT(ListItems(w->列表框2),
              ElementsAre("    双击查看汇总记录", "", "汇1号  1-2号  4-6 日", "汇2号  5-5号  9-9 日"));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace vouchers_test
