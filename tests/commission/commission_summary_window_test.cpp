// 提成综合统计 under the scheme by sales total: people rated by band on their sales totals, the
// three paths and their 累计 rules, and the summary's page (PDF).
#include "commission/statistics/commission_summary_window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "commission_stats_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/window.h"

namespace {

using namespace commission_stats_test;

// Stores a small set of sales and returns, runs the sales-total summary over them, and compares
// the grid, the message boxes and the printed page with figures worked out by hand. The fixture's
// constructor writes the people, the rate bands and the lines; a test then calls Open() to create
// the window with its period set to May 2024, and Run() to choose a method and read the grid back.
// The print tests build on the same data and lay out the grid that the last run left, so a run has
// to come before a print that should hold rows.
class CommissionSummaryWindowTest : public CommissionStatsTest {
 protected:
  CommissionSummaryWindowTest() {
    AddCommissionPeople({"张三", "李四", "王五"});
    commission_writers::AddSalesTotalBands(module, script, {{"0", "1000", "0.03"}, {"1000", "5000", "0.05"}});
    // No headers are added, so each line is stored as a document of its own. The line commissions
    // 1 and 2 are far from what the bands give, which shows whether a figure came from the lines
    // or from the bands. The lines of June 2024 and January 2025 lie outside the period and must
    // not show up in any May total.
    AddLines({{Day(2024, 5, 1), "衬衫", "甲店", 600, "张三", 1},
              {Day(2024, 5, 1), "衬衫", "甲店", 300, "李四"},
              {Day(2024, 5, 2), "鞋", "丙店", 80, "王五"},
              {Day(2024, 5, 3), "裤子", "乙店", 500, "张三", 2},
              {Day(2024, 5, 4), "帽子", "甲店", 100, "李四"},
              {Day(2024, 5, 5), "袜子", "丁店", 20, ""},
              Returned({Day(2024, 5, 6), "鞋", "丙店", 80, "王五"}),
              Returned({Day(2024, 5, 7), "帽子", "甲店", 100, "李四"}),
              {Day(2024, 6, 1), "衬衫", "甲店", 999, "张三"},
              {Day(2025, 1, 2), "衬衫", "甲店", 999, "张三"}});
  }
  void Open() { OpenForMay(window); }
  // A person of -1 leaves the person box as it is. The method is set first because method 2
  // disables that box.
  Rows Run(int method, int person) {
    window.方法框.SetListIndex(method);
    if (person >= 0) window.提成人框.SetListIndex(person);
    window.CommissionSummaryRun();
    return GridRows(window.提成统计表.Grid());
  }

  // Constructed before the constructor's body has stored anything; its controls exist only once
  // Open() has called Create().
  tarvin::CommissionSummaryWindow window{module};
};

TEST_F(CommissionSummaryWindowTest, ARunRefusedAfterItsPeriodKeepsTheListingNamedByItsOwnPeriod) {
  Open();
  const Rows may = Run(2, -1);
  const std::string may_period = window.PeriodText();
  ASSERT_EQ(may_period, tarvin::CommissionPeriodText(Day(2024, 5, 1), Day(2024, 5, 31)));
  window.日期框1.SetValue(Day(2024, 6, 1));
  window.日期框2.SetValue(Day(2024, 6, 30));
  // Index and text are both cleared, so nothing is left in the box that could pass for a chosen
  // method. The June dates are valid, so the missing method alone refuses the run.
  window.方法框.SetListIndex(-1);
  window.方法框.SetText("");
  EXPECT_EQ(Boxes([&] { window.CommissionSummaryRun(); }),
            (std::vector<Box>{{"请选择一种统计方法！", rt::kBoxQuestion}}));
  EXPECT_EQ(GridRows(window.提成统计表.Grid()), may);
  EXPECT_EQ(window.PeriodText(), may_period);
}

TEST_F(CommissionSummaryWindowTest, ThreePathsAndTheirTotals) {
  // The band is picked by the whole total and its rate applies to all of it: 张三 has 600 + 500 =
  // 1100, which falls in the second band and gives 1100 * 0.05 = 55, not 30 for the first 1000
  // plus 5 for the rest. 李四 sells 300 + 100 and takes 100 back, so 300 * 0.03 = 9.
  Open();
  // A: each person's total rated by band; 累计 adds the people's commissions (64.6, not the
  // band commission 71 of 1420); 王五's lines cancel out and leave no row.
  EXPECT_EQ(Run(2, -1), (Rows{{"姓名", "销售总额", "提成总额"},
                              {"张三", "1100", "55"},
                              {"李四", "300", "9"},
                              {"", "20", "0.6"},
                              {"累计", "1420", "64.6"}}));
  EXPECT_FALSE(window.提成人框.Enabled());
  EXPECT_EQ(window.PrintTitle(), "提成汇总表");
  // B: one person's goods with the stored line commission; 累计 the band commission of the total.
  EXPECT_EQ(Run(0, 1), (Rows{{"商品名称", "销售总额", "提成总额"},
                             {"衬衫", "600", "1"},
                             {"裤子", "500", "2"},
                             {"累计", "1100", "55"}}));
  // The rows add up to a stored commission of 3, while 累计 shows 55, so the total row cannot be
  // checked by summing the rows above it.
  EXPECT_EQ(window.PrintTitle(), "张三提成汇总表");
  // C: every person under a heading; a group netting to zero has no row, a person whose groups
  // all net to zero no heading; the empty person has an empty heading.
  EXPECT_EQ(Run(1, 0), (Rows{{"客户名称", "销售总额", "提成总额"},
                             {"张三", "", ""},
                             {"甲店", "600", "1"},
                             {"乙店", "500", "2"},
                             {"累计", "1100", "55"},
                             {"李四", "", ""},
                             {"甲店", "300", "0"},
                             {"累计", "300", "9"},
                             {"", "", ""},
                             {"丁店", "20", "0"},
                             {"累计", "20", "0.6"}}));
  EXPECT_EQ(window.PrintTitle(), "提成汇总表");
  // An empty period leaves the header alone.
  window.日期框1.SetValue(Day(2024, 7, 1));
  window.日期框2.SetValue(Day(2024, 7, 1));
  // Only the heading row is left: without any person there is no 累计 row either.
  EXPECT_EQ(Run(1, 0).size(), 1u);
}

TEST_F(CommissionSummaryWindowTest, APeriodCopyThatCannotBeMadeSaysWhyAndListsNoEarlierRun) {
  Open();
  // Makes sure there is an earlier listing with 张三 in it; otherwise the check that her row is gone
  // would pass without proving anything.
  ASSERT_GT(Run(2, -1).size(), 2u);
  // Another window reads the copy the run would replace, so the engine refuses to replace it.
  const std::string working = tarvin::MakeCommissionStatsPaths(module, 2024).working;
  rt::TableFile held;
  // The table stays open until held.Close(), and the failing run has to fall within that time.
  ASSERT_TRUE(held.Open(working, Password()));
  const std::vector<Box> boxes = Boxes([&] { Run(2, -1); });
  ASSERT_EQ(boxes.size(), 1u);
  // The two checks belong together: the box must contain the fixed sentence and must also be more
  // than that sentence, so a bare message without the reason fails.
  EXPECT_NE(boxes[0].first.find("不能建立统计用的临时表"), std::string::npos)
      << rt::GbkToUtf8(boxes[0].first);
  EXPECT_NE(boxes[0].first, "不能建立统计用的临时表") << "the engine's reason comes first";
  EXPECT_EQ(boxes[0].second, rt::kBoxCritical);
  for (const std::vector<std::string>& row : GridRows(window.提成统计表.Grid())) EXPECT_NE(row[0], "张三");
  // A year without documents is no failure: it lists nothing and says nothing.
  held.Close();
  // No line is stored for 2023. Expecting 0 boxes means that the run must end without showing one.
  window.日期框1.SetValue(Day(2023, 5, 1));
  window.日期框2.SetValue(Day(2023, 5, 31));
  EXPECT_TRUE(Boxes([&] { Run(2, -1); }, 0).empty());
}

TEST_F(CommissionSummaryWindowTest, ADamagedScratchIndexIsMadeAgainNotListedAsNobody) {
  Open();
  const Rows intact = Run(1, 0);
  // Guards the comparison at the end: two listings with nothing but headings would also be equal.
  ASSERT_GT(intact.size(), 2u);
  // A run killed while it wrote the index leaves the file cut short; the next run lists as before.
  const std::string index = rt::JoinPath(module.ProgramArea("lsk"), "tcsj1.enx");
  ASSERT_TRUE(rt::FileExists(index));
  const auto size = std::filesystem::file_size(rt::ToOsPath(index));
  std::filesystem::resize_file(rt::ToOsPath(index), size / 2);
  EXPECT_EQ(Run(1, 0), intact);
}

TEST_F(CommissionSummaryWindowTest, TheRunChecksTheDatesTheMethodAndThePerson) {
  Open();
  // Neither method nor person is chosen yet, and only the method is asked for, so that check comes
  // before the one for the person.
  EXPECT_EQ(Boxes([&] { window.CommissionSummaryRun(); }),
            (std::vector<Box>{{"请选择一种统计方法！", rt::kBoxQuestion}}));
  window.方法框.SetListIndex(0);
  EXPECT_EQ(Boxes([&] { window.CommissionSummaryRun(); }),
            (std::vector<Box>{{"请选择提成人！", rt::kBoxQuestion}}));
  window.提成人框.SetListIndex(0);
  window.日期框1.SetValue(Day(2024, 12, 20));
  window.日期框2.SetValue(Day(2025, 1, 10));
  EXPECT_EQ(Boxes([&] { window.CommissionSummaryRun(); }),
            (std::vector<Box>{{"必须选择同一年", rt::kBoxCritical}}));
  // One day after the end date and in the same year, so the order of the dates is the only thing
  // wrong.
  window.日期框1.SetValue(Day(2025, 1, 11));
  EXPECT_EQ(Boxes([&] { window.CommissionSummaryRun(); }),
            (std::vector<Box>{{"时间填列错误，请修改", rt::kBoxCritical}}));
  // None of the four refused runs has put a row under the heading.
  EXPECT_EQ(GridRows(window.提成统计表.Grid()).size(), 1u);
}

// Adds the print settings, kept in one section of an ini file in the commission folder, and
// helpers that measure the laid-out page.
class SummaryPrintTest : public CommissionSummaryWindowTest {
 protected:
  std::string Settings() const { return CommissionTable("zovo.ini"); }
  // A failed ASSERT here leaves only this function; the calling test goes on.
  void Set(const char* key, const char* value) {
    ASSERT_TRUE(rt::WriteIniItem(Settings(), "提成统计表", key, value));
  }
  // The summary by person, built on a page without preview.
  void BuildByPerson() {
    Open();
    Run(2, -1);
    // "否" builds the page and then neither prints nor previews it, so the layout can be examined
    // without a printer. "假" is a different value: it goes on to print directly.
    Set("预览", "否");
    EXPECT_EQ(window.PrintSummaryTable(), tarvin::SummaryPrintOutcome::kNeither);
  }
  const rt::print::PrintableTable& Table() const { return window.表格1; }
  using IniItems = std::vector<std::pair<const char*, const char*>>;
  // A fresh window's summary by person laid out on its page under these settings alone (预览 "否").
  std::unique_ptr<tarvin::CommissionSummaryWindow> PrintedUnder(const IniItems& settings) {
    auto w = std::make_unique<tarvin::CommissionSummaryWindow>(module);
    OpenForMay(*w);
    w->方法框.SetListIndex(2);
    w->CommissionSummaryRun();
    // Clears what an earlier case wrote, so that a key missing from the list is really missing
    // from the file. The settings are written after the run and just before printing, so they must
    // be read at print time.
    rt::RemoveFile(Settings());
    Set("预览", "否");
    for (const auto& [key, value] : settings) Set(key, value);
    EXPECT_EQ(w->PrintSummaryTable(), tarvin::SummaryPrintOutcome::kNeither);
    return w;
  }
  // Where each text of the first page begins: the columns' left edges for the headings.
  static std::map<std::string, double> Lefts(const rt::print::Document& document) {
    // The first place of a text wins, since emplace does not replace an existing key. A later cell
    // with the same text therefore does not move a heading's edge.
    std::map<std::string, double> left;
    for (const auto& item : document.pages.at(0).items)
      if (const auto* text = std::get_if<rt::print::TextItem>(&item)) left.emplace(text->text, text->box.x);
    return left;
  }
  // Rounds to two decimals before cutting off the fraction, so a product just short of a whole
  // number is not lost: 399.996 becomes 400, while 399.99 becomes 399.
  static double PrintWidth(double width) { return std::trunc(rt::RoundHalfAway(width, 2)); }
  static int LineCount(const rt::print::Document& document) {
    int lines = 0;
    for (const auto& page : document.pages)
      lines += static_cast<int>(std::count_if(page.items.begin(), page.items.end(), [](const auto& item) {
        return std::holds_alternative<rt::print::LineItem>(item);
      }));
    return lines;
  }
};

TEST_F(SummaryPrintTest, ThePageHoldsTitlePeriodHeadingsAndRowsInTheGridsProportions) {
  BuildByPerson();
  const rt::print::PrintableTable& t = Table();
  // Four rows come before the data, with the title in row 3 and the period in row 4. The grid's
  // five rows, heading and 累计 included, follow as rows 5 to 9. Rows and columns count from 1.
  ASSERT_EQ(t.Rows(), 4 + 5);
  ASSERT_EQ(t.Columns(), 3);
  EXPECT_EQ(t.Text(3, 1), "提成汇总表");
  EXPECT_EQ(t.Text(4, 1), "统计时间：" + window.PeriodText());
  EXPECT_EQ(t.Text(5, 1), "姓名");
  EXPECT_EQ(t.Text(6, 1), "张三");
  EXPECT_EQ(t.Text(9, 3), "64.6");
  // Paper 1 and landscape by default; widths share the page as the grid's columns 20:15:15.
  EXPECT_EQ(t.PageSettings().paper, 1);
  EXPECT_EQ(t.PageSettings().orientation, 2);
  EXPECT_EQ(t.PageSettings().left, 200);
  const rt::GridHandle grid = window.提成统计表.Grid();
  const double b = rt::GridColumnWidth(grid, 0) + rt::GridColumnWidth(grid, 1) + rt::GridColumnWidth(grid, 2);
  const double p = std::trunc(t.PrintableWidth());
  // Looking up a text that is not on the page gives 0 instead of an error, so a missing heading
  // shows up as a wrong width.
  std::map<std::string, double> left = Lefts(t.Layout());
  EXPECT_DOUBLE_EQ(left["销售总额"] - left["姓名"], PrintWidth(p * rt::GridColumnWidth(grid, 0) / b));
  EXPECT_DOUBLE_EQ(left["提成总额"] - left["销售总额"], PrintWidth(p * rt::GridColumnWidth(grid, 1) / b));
  const std::string pdf = folder.File("summary.pdf");
  ASSERT_TRUE(rt::print::SavePdf(t.Layout("提成汇总表"), pdf));
  EXPECT_GT(rt::FileSize(pdf), 1000);
  EXPECT_GT(LineCount(t.Layout()), 0);  // 线型 1: every line
}

TEST_F(SummaryPrintTest, SettingsShapeThePage) {
  struct Case {
    IniItems settings;
    int paper, columns;
    bool borders;
    const char* first_heading;
  };
  // Paper "9" comes out as 1086, while "11" is kept as it is. The serial number adds a fourth
  // column in front, and without a 纸型 the paper is 1.
  const std::vector<Case> cases = {
      {{{"纸型", "9"}}, 1086, 3, true, "姓名"},
      {{{"纸型", "11"}, {"线型", "5"}}, 11, 3, false, "姓名"},
      {{{"是否序号", "真"}, {"线型", "3"}}, 1, 4, true, "序"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_heading);
    const auto w = PrintedUnder(c.settings);
    EXPECT_EQ(w->表格1.PageSettings().paper, c.paper);
    EXPECT_EQ(w->表格1.Columns(), c.columns);
    EXPECT_EQ(w->表格1.Text(5, 1), c.first_heading);
    EXPECT_EQ(LineCount(w->表格1.Layout()) > 0, c.borders);
  }
}

TEST_F(SummaryPrintTest, TheSerialColumnTakesFourPercentAndTheOthersScaleByTheGridsWidth) {
  Open();
  Run(2, -1);
  Set("预览", "否");
  Set("是否序号", "真");
  window.PrintSummaryTable();
  const rt::print::PrintableTable& t = window.表格1;
  EXPECT_EQ(t.Text(6, 1), "1");
  // The 累计 row is numbered like the others: three people and the total make 4.
  EXPECT_EQ(t.Text(9, 1), "4");
  EXPECT_EQ(t.Text(6, 2), "张三");
  const rt::print::Document page = t.Layout();
  // The title's font falls back to 黑体 12 (48 quarter points) when 字体 is missing.
  bool title_found = false;
  // The flag is needed because the font checks inside the loop would never run if no item held the
  // title.
  for (const auto& item : page.pages.at(0).items) {
    const auto* text = std::get_if<rt::print::TextItem>(&item);
    if (text == nullptr || text->text != "提成汇总表") continue;
    title_found = true;
    EXPECT_EQ(text->font.name, "黑体");
    EXPECT_DOUBLE_EQ(text->font.points, 12);
  }
  EXPECT_TRUE(title_found);
  // 4 % of the page for 序; the others by the grid's columns over 103 % of the grid's width.
  const rt::GridHandle grid = window.提成统计表.Grid();
  const double p = std::trunc(t.PrintableWidth());
  // The divisor comes from the width of the whole control, not from the sum of its columns: a
  // width of 500 gives 515.
  const double b = std::trunc(window.提成统计表.Width() * 103 / 100.0);
  std::map<std::string, double> left = Lefts(page);
  EXPECT_DOUBLE_EQ(left["姓名"] - left["序"], PrintWidth(p * 4 / 100));
  EXPECT_DOUBLE_EQ(left["销售总额"] - left["姓名"], PrintWidth(p * rt::GridColumnWidth(grid, 0) / b));
  EXPECT_DOUBLE_EQ(left["提成总额"] - left["销售总额"], PrintWidth(p * rt::GridColumnWidth(grid, 1) / b));
}

TEST_F(SummaryPrintTest, FontFallbacks) {
  struct Case {
    const char* title_font;  // nullptr: key missing
    const char* body_font;
    double title_points, body_points;
  };
  // A missing key gives 12 and 10 points, an empty value 14 and 11, and a name without a size 12
  // and 10 again. 字体 sets the title's font and 字体大小 the body's, each as name and size.
  const std::vector<Case> cases = {
      {nullptr, nullptr, 12, 10}, {"", "", 14, 11}, {"楷体", "仿宋", 12, 10}, {"楷体,16", "仿宋,9", 16, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title_font ? c.title_font : "missing");
    IniItems settings;
    if (c.title_font) settings.emplace_back("字体", c.title_font);
    if (c.body_font) settings.emplace_back("字体大小", c.body_font);
    const auto w = PrintedUnder(settings);
    // Starting from 0 makes a text that is not found on the page fail the comparison below.
    double title = 0, body = 0;
    const rt::print::Document document = w->表格1.Layout();
    for (const auto& item : document.pages.at(0).items) {
      if (const auto* text = std::get_if<rt::print::TextItem>(&item)) {
        if (text->text == "提成汇总表") title = text->font.points;
        if (text->text == "张三") body = text->font.points;
      }
    }
    EXPECT_DOUBLE_EQ(title, c.title_points);
    EXPECT_DOUBLE_EQ(body, c.body_points);
  }
}

TEST_F(SummaryPrintTest, ADirectPrintThatCannotHappenSaysWhy) {
  // The message can only appear where no printer is installed; elsewhere the test would really
  // print.
  if (rt::print::HasPrinter()) GTEST_SKIP() << "a printer is installed";
  Open();
  Run(2, -1);
  Set("预览", "假");
  EXPECT_EQ(Boxes([&] { EXPECT_EQ(window.PrintSummaryTable(), tarvin::SummaryPrintOutcome::kNothing); }),
            (std::vector<Box>{{"没有安装打印机，无法打印。", rt::kBoxExclamation}}));
}

TEST_F(SummaryPrintTest, AnEmptyGridPrintsNothingAndPreviewOpensThePreview) {
  Open();
  // Preview is switched on before anything is listed, which shows that the empty grid is refused
  // before a preview opens.
  Set("预览", "真");
  EXPECT_EQ(Boxes([&] { EXPECT_EQ(window.PrintSummaryTable(), tarvin::SummaryPrintOutcome::kNothing); }),
            (std::vector<Box>{{"当前没有可打印的内容。", 0}}));
  EXPECT_TRUE(rt::print::PreviewWindows().empty());
  Run(2, -1);
  EXPECT_EQ(window.PrintSummaryTable(), tarvin::SummaryPrintOutcome::kPreviewed);
  ASSERT_EQ(rt::print::PreviewWindows().size(), 1u);
  // The list of previews does not belong to this window object, so the preview is destroyed here
  // and cannot be counted by a later test.
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
}

}  // namespace
