/*
 * Opens a real report centre window over two voucher lines and one small statement design, works
 * its boxes, lists and tiles, and reads the results from the window's grid and from the arguments
 * left in module.Print(). The period boxes and the source list take effect when a template is
 * picked or a print tile is run, so tests set them first and then act. Cell (1, 1) tells which
 * period was computed: 50 is March, 70 is April, and empty means no figures.
 */
#include "accounting/reports/windows/report_centre_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounting/reports/report_template_store.h"
#include "accounting/reports/windows/editor_fixture.h"
#include "accounting/vouchers/voucher_changes.h"
#include "runtime/controls/control.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_print.h"
#include "runtime/text/clock.h"

namespace {

using tarvin::ReportCentreWindow;

// 银行存款 moves 50 in March and 70 in April 2024; 资产负债表 shows its month debit in cell (1, 1).
class ReportCentreTest : public reports_test::EditorFixture {
 protected:
  ReportCentreTest() {
    // The clock is set before a window is created because the period boxes open on its date; the
    // expected 2024, 3 and 17 and the dates in the print headings come from here.
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 17, 9, 0));
    Line(2024, 3, "银行存款", "银行存款", "", 50, 0);
    Line(2024, 4, "银行存款", "银行存款", "", 70, 0);
    const rt::GridHandle design = rt::CreateGrid();
    rt::GridSetCellText(design, 0, 1, "本月借方");
    // Row 1 holds a formula which the computed statement replaces with its figure. The file must
    // bear the template's name, as PickTemplate(1) finds the design by it.
    rt::GridSetCellText(design, 1, 1, "2|银行存款**+*本月合计*借方*1");
    EXPECT_TRUE(rt::GridSaveFile(design, rt::JoinPath(module.ProgramArea("grf"), "资产负债表.egd")));
    rt::DestroyGrid(design);
  }
  // The clock is set through a free function, outside the fixture, so without this the fixed date
  // would carry over to later tests in the same process.
  ~ReportCentreTest() override { rt::SetClockForTest(std::nullopt); }

  std::unique_ptr<ReportCentreWindow> Open() {
    auto window = std::make_unique<ReportCentreWindow>(accounting_ui, module);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
    // failed Create is reported and the window is still returned.
    EXPECT_TRUE(window->Create());
    return window;
  }
  static std::vector<std::string> Names(ReportCentreWindow& w) {
    std::vector<std::string> names;
    for (int row = 1; row <= w.报表标题.RowCount(); ++row) names.push_back(w.报表标题.CellText(row, 1));
    return names;
  }
  static std::string Shown(ReportCentreWindow& w) { return rt::GridCellText(w.会计报表.Grid(), 1, 1); }
  // The window with March's 资产负债表 computed from the vouchers.
  std::unique_ptr<ReportCentreWindow> OpenOnMarch() {
    auto window = Open();
    // The source is chosen before the pick because the pick computes at once; with entry 0 the
    // cell would come out empty.
    window->组合框1.SetListIndex(1);
    window->PickTemplate(1);
    EXPECT_EQ(Shown(*window), "50");
    return window;
  }
};

TEST_F(ReportCentreTest, FirstOpeningListsTheFourStandardTemplates) {
  auto w = Open();
  EXPECT_EQ(Names(*w), (std::vector<std::string>{"资产负债表", "现金流量表", "利润表", "利润分配表"}));
  EXPECT_EQ(w->BoxText(1), "2024");
  EXPECT_EQ(w->BoxText(2), "3");
  EXPECT_EQ(w->BoxText(3), "17");
  EXPECT_EQ(w->组合框1.Text(), "总分类账");
  EXPECT_EQ(rt::GridRowCount(w->会计报表.Grid()), 1);
  EXPECT_EQ(w->form.Name(), "报表管理");
  EXPECT_NE(rt::FindControl(w->form.Handle(), "会计报表"), 0u);
}

TEST_F(ReportCentreTest, PickingATemplateComputesForThePeriodShown) {
  auto w = Open();
  w->组合框1.SetListIndex(1);
  w->PickTemplate(1);
  const rt::GridHandle grid = w->会计报表.Grid();
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "50");
  EXPECT_EQ(rt::GridColumnWidth(grid, 0), 0);
  w->SetBoxText(2, "4");
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "50") << "a new month alone does not recompute";
  w->PickTemplate(1);
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "70");
  w->组合框1.SetListIndex(0);
  w->PickTemplate(1);
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "") << "the empty journal: 0, shown empty";
  // Template 2, 现金流量表, has no design file in this fixture. The former statement must not stay on
  // show under another template's name.
  w->PickTemplate(2);
  EXPECT_EQ(rt::GridRowCount(grid), 1) << "a template without a grid file gives an empty statement";
  EXPECT_EQ(rt::GridColumnCount(grid), 2);
}

TEST_F(ReportCentreTest, WheelStepsThePeriodBoxes) {
  auto w = Open();
  struct Case {
    int box;
    std::string text;
    int steps;
    std::string shown;
  };
  // The expected values fit an empty month box counting as 1: one step down gives 0, one up gives
  // 2. Month and day stop at 31, so 30 + 3 gives 31 and not 33, while the year goes on past it to
  // 2024 + 40 = 2064.
  const std::vector<Case> cases = {
      {2, "", -1, "0"}, {2, "", 1, "2"}, {2, "30", 3, "31"}, {3, "30", 1, "31"}, {1, "2024", 40, "2064"},
  };
  for (const Case& c : cases) {
    // The click comes first: it lays 编辑框1 over the box, and OnPeriodWheel takes no box number but
    // steps the box last clicked.
    w->ClickPeriodBox(c.box);
    w->编辑框1.SetText(c.text);
    w->OnPeriodWheel(c.steps);
    EXPECT_EQ(w->BoxText(c.box), c.shown) << c.box << " " << c.text << " " << c.steps;
  }
}

TEST_F(ReportCentreTest, CustomPrintHeadsThePageWithUnitAndDate) {
  auto w = OpenOnMarch();
  w->SetBoxText(2, "5");
  w->RunReportCentreTile(2);
  EXPECT_EQ(Shown(*w), "") << "the page dated May shows May's figures (none), not March's";
  const tarvin::dialogs::TablePrintArguments& printed = module.Print().table_print.Arguments();
  EXPECT_EQ(printed.header_centre, "2024年5月17日");
  EXPECT_EQ(printed.header_left, "核算单位：" + context.shop_name);
  EXPECT_EQ(printed.main_title, "");
  EXPECT_EQ(printed.orientation, 0);
  EXPECT_EQ(printed.section, "报表管理");
  EXPECT_EQ(printed.settings_file, module.UnitTable("zovo.ini"));
  EXPECT_NE(module.Print().table_print.Preview(), 0u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportCentreTest, APrintShowsTheFiguresOfThePeriodItNames) {
  auto w = OpenOnMarch();
  // The boxes now name April: the page dated April is computed for April first.
  w->SetBoxText(2, "04");
  w->RunReportCentreTile(2);
  // The heading is built from the number read, 4, and not from the typed "04".
  EXPECT_EQ(module.Print().table_print.Arguments().header_centre, "2024年4月17日");
  EXPECT_EQ(Shown(*w), "70");
  EXPECT_EQ(w->ComputedTemplate(), "资产负债表");
  // Another source computes again too, for either print.
  w->组合框1.SetListIndex(0);
  w->RunReportCentreTile(1);
  EXPECT_EQ(Shown(*w), "") << "the empty journal";
  EXPECT_EQ(rt::GridPrintTitle(w->会计报表.Grid()), "资产负债表") << "the colour print is headed by its name";
  EXPECT_TRUE(surprises.empty());
}

// A voucher saved after the statement was computed, in the period it shows: either print shows the
// books as they are when it prints, not the figures computed before.
TEST_F(ReportCentreTest, APrintAfterANewVoucherOfThePeriodShowsIt) {
  auto w = OpenOnMarch();
  rt::CreateFolder(module.ProgramArea("lsk"));
  rt::CreateFolder(module.ProgramArea("ftk"));
  tarvin::VoucherPaths paths(module);
  std::vector<tarvin::VoucherLineRecord> lines(2);
  for (int i = 0; i < 2; ++i) {
    lines[i].日 = 20;
    lines[i].行次 = i + 1;
    lines[i].摘要 = "收货款";
    lines[i].总账科目 = lines[i].核算科目 = i == 0 ? "银行存款" : "应收账款";
    lines[i].方向 = "真";
    lines[i].制单 = "张会计";
  }
  // Both sides are 250, so the voucher balances, and March's debit of 银行存款 goes from 50 to 50 +
  // 250 = 300.
  lines[0].借方金额 = 250;
  lines[1].贷方金额 = 250;
  const tarvin::VoucherWriteResult saved =
      tarvin::WriteVoucher(module, paths, {tarvin::VoucherKey{2024, 3, 7}, lines}, std::nullopt);
  ASSERT_TRUE(saved.ok) << saved.message;
  // Period, source and template are those of the last computation, so the changed books alone must
  // make the print compute again.
  w->RunReportCentreTile(2);
  EXPECT_EQ(Shown(*w), "300") << "自定打印 prints the books as they are now";
  EXPECT_EQ(module.Print().table_print.Arguments().header_centre, "2024年3月17日");
  // Nothing written since: a typed cell is what the print shows, not computed over again.
  rt::GridSetCellText(w->会计报表.Grid(), 1, 1, "手写");
  w->RunReportCentreTile(1);
  EXPECT_EQ(Shown(*w), "手写");
  // A new line in March makes the computed statement stale again: 300 + 1 = 301, and the typed 手写
  // gives way to the figure.
  Line(2024, 3, "银行存款", "银行存款", "", 1, 0);
  w->RunReportCentreTile(1);
  EXPECT_EQ(Shown(*w), "301") << "彩色打印 too";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportCentreTest, ARefusedPeriodBoxComputesAndPrintsNothing) {
  auto w = OpenOnMarch();
  const std::string printed_before = module.Print().table_print.Arguments().header_centre;
  struct Case {
    int box;
    std::string text;
    int tile;  // 0: pick the template
    std::string said;
  };
  // Both ways of computing, the pick and the tiles, must refuse. The 31 in the day box is a
  // possible day by itself and is refused because the month box holds 4 and April has 30 days.
  const std::vector<Case> cases = {
      {1, "2024年", 0, "年：年份须为四位数字（1900－9999），请重新输入"},
      {1, "24", 2, "年：年份须为四位数字（1900－9999），请重新输入"},
      {2, "6.5", 0, "月：月份须为1到12的整数，请重新输入"},
      {2, "13", 1, "月：月份须为1到12的整数，请重新输入"},
      {2, "", 0, "月：请填写月份"},
      {3, "31", 2, "日：日期不是该月的实际日期，请重新输入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The boxes are put back to a good April date so that one box is wrong in each case. April
    // also makes a mistaken computation visible, as the cell would show 70 instead of 50.
    w->SetBoxText(1, "2024");
    w->SetBoxText(2, "4");
    w->SetBoxText(3, "17");
    w->SetBoxText(c.box, c.text);
    said.clear();
    Answer();
    if (c.tile == 0) {
      w->PickTemplate(1);
    } else {
      w->RunReportCentreTile(c.tile);
    }
    EXPECT_EQ(said, (std::vector<std::string>{c.said}));
    EXPECT_EQ(Shown(*w), "50") << "the March statement stays, not computed again";
    EXPECT_EQ(module.Print().table_print.Arguments().header_centre, printed_before);
    // 编辑框1 lies over the refused box with its text, ready for typing.
    EXPECT_TRUE(w->编辑框1.Visible());
    EXPECT_EQ(w->编辑框1.Text(), c.text);
    w->编辑框1.SetText("x");
    EXPECT_EQ(w->BoxText(c.box), "x") << "the overlay edits the refused box";
  }
  // Figures as people type them are read: blanks and full-width digits.
  w->SetBoxText(1, " 2024");
  w->SetBoxText(2, "４");
  w->SetBoxText(3, "30");
  w->PickTemplate(1);
  EXPECT_EQ(Shown(*w), "70");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ReportCentreTest, AttachmentOpensInThePreview) {
  // The file is copied before the window opens so that the attachment list can include it. The
  // list shows the name without its extension, and PickAttachment takes the same row number as
  // CellText.
  ASSERT_TRUE(rt::CopyFileReplace(rt::JoinPath(testing_support::AssetsFolder(), "grf\\帐户目录.grf"),
                                  rt::JoinPath(module.ProgramArea("grf"), "帐户目录.grf")));
  auto w = Open();
  EXPECT_EQ(w->报表附件.CellText(2, 1), "帐户目录");
  w->PickAttachment(2);
  EXPECT_NE(w->AttachmentPreview(), 0u);
}

}  // namespace
