// Table printing, read back from the report object it built and from the pages its preview shows.
#include "dialogs/table_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "dialogs/table_print_report.h"
#include "dialogs_fixture.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace tarvin::dialogs;
using dialogs_test::DialogsTest;
using rt::report::Report;

// Tests shape the fixture's grid g, print it through table_print and read back the report
// definition (set-up, headings, columns, records), the preview's pages, or both. Those that vary
// the heading texts or the grid handle call TablePrintOpen themselves; the others go through
// Print.
class TablePrintTest : public DialogsTest {
 protected:
  // The cash book of two header rows: 收入 over 现金 and 银行, 支出 over 现金 and 银行.
  void CashBook(int lines) {
    // The header rows count in the grid's total, so the body starts at row 2, which is why the
    // loop fills row k + 2.
    Shape(lines + 2, 5, 2);
    Row(0, {"日期", "收入", "", "支出", ""});
    Row(1, {"", "现金", "银行", "现金", "银行"});
    rt::GridMerge(g, 0, 1, 0, 2);
    rt::GridMerge(g, 0, 3, 0, 4);
    for (int k = 0; k < lines; ++k) {
      const std::string n = std::to_string(k + 1);
      Row(k + 2, {"5月" + n + "日", "1" + n, "2" + n, "3" + n, "4" + n});
    }
  }
  // By default no settings file is named and the orientation is 1. The reference is to the report
  // of this print, so a test that prints again takes the new one.
  Report& Print(std::string_view file = {}, std::string_view section = {}, int orientation = 1) {
    table_print.TablePrintOpen("现金收支表", "", "", "", "", orientation, Window(), g, 2, file, section);
    return *table_print.Report();
  }
  // The pointer is dereferenced unchecked, so this needs a print before it whose preview is still
  // open.
  const rt::print::Document& Shown() { return *rt::print::PreviewDocument(table_print.Preview()); }

  TablePrint table_print;
};

// Stored margins are in millimetres and the report's in centimetres: "20,20,15,15" gives 2, 2,
// 1.5, 1.5. The sixth field is the height of the footer box. The seventh is the orientation
// counted from 0, so 0 becomes 1 and 1 becomes 2, and it overrides the caller's argument, which
// counts only when no text is stored.
TEST_F(TablePrintTest, ThePageSetupComesFromTheStoredTextOrTheDefault) {
  Shape(3, 2);
  const struct {
    std::optional<std::string> stored;  // none: no settings file
    int orientation;
    double left, right, top, bottom;
    int expected_orientation;
    std::string paper;
    int size;
    double width, height;
    // Expected height of the first control in the page footer; a stored text that stops before its
    // sixth field gives 0, not the default 5.
    double footer_box;
  } cases[] = {
      {std::nullopt, 0, 2, 2, 1.5, 1.5, 0, "A4", 0, 21, 29.7, 5},
      {std::nullopt, 2, 2, 2, 1.5, 1.5, 2, "A4", 0, 21, 29.7, 5},
      {"", 1, 2, 2, 1.5, 1.5, 1, "A4", 0, 21, 29.7, 5},  // a file without the key
      {"10,10,10,10,5,5,1,自定义,20,15", 1, 1, 1, 1, 1, 2, "A4", 256, 20, 15, 5},
      {"20,20,15,15,8,5,0,B5,18.2,25.7", 2, 2, 2, 1.5, 1.5, 1, "B5", 0, 21, 29.7, 5},
      {"20,20", 2, 2, 2, 0, 0, 1, "", 0, 21, 29.7, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A section for each case, so a text stored for one case is not found by another.
    const std::string section = "表" + std::to_string(++n);
    if (c.stored) {
      // Another section's text is never read.
      ASSERT_TRUE(rt::WriteIniItem(Ini(), "别处", "边距文本", "1,1,1,1,1,1,1,A3,1,1"));
      // For an empty text only the other section is written: the file then exists but lacks the
      // key, which must give the same defaults as having no file.
      if (!c.stored->empty()) {
        ASSERT_TRUE(rt::WriteIniItem(Ini(), section, "边距文本", *c.stored));
      }
    }
    Report& report = Print(c.stored ? Ini() : std::string(), section, c.orientation);
    const rt::report::PrinterSetup& printer = report.Printer();
    EXPECT_DOUBLE_EQ(printer.LeftMargin, c.left) << n;
    EXPECT_DOUBLE_EQ(printer.RightMargin, c.right) << n;
    EXPECT_DOUBLE_EQ(printer.TopMargin, c.top) << n;
    EXPECT_DOUBLE_EQ(printer.BottomMargin, c.bottom) << n;
    EXPECT_EQ(printer.Orientation, c.expected_orientation) << n;
    EXPECT_EQ(printer.PaperName, c.paper) << n;
    // Only the custom paper takes its stored measures: 自定义 gives size 256 and 20 by 15, while B5
    // keeps size 0 and 21 by 29.7 although 18.2 and 25.7 are stored.
    EXPECT_EQ(printer.Size, c.size) << n;
    EXPECT_DOUBLE_EQ(printer.Width, c.width) << n;
    EXPECT_DOUBLE_EQ(printer.Height, c.height) << n;
    // Fatal on failure, because the next line dereferences the footer.
    ASSERT_TRUE(report.Definition().PageFooter);
    EXPECT_DOUBLE_EQ(report.Definition().PageFooter->Controls.front().Height, c.footer_box) << n;
    EXPECT_EQ(report.Title(), "Tarvin软件表格打印");
  }
}

// The width depends on how many texts are given, not on which: one text gives 11, two give 5,
// three give 4. All three boxes of the band take that width, including those left empty.
TEST_F(TablePrintTest, HeaderBoxesShareTheGridsWidthByHowManyTextsAreGiven) {
  Shape(3, 2);
  // 440 pixels are 11.64 cm.
  const struct {
    const char* left;
    const char* centre;
    const char* right;
    double width;  // 0: no header band
  } cases[] = {
      {"", "中", "", 11},
      {"左", "", "右", 5},
      {"左", "中", "右", 4},
      {"", "", "", 0},
  };
  for (const auto& c : cases) {
    table_print.TablePrintOpen("标题", "", c.left, c.centre, c.right, 1, Window(), g, 1, "", "");
    const auto& headers = table_print.Report()->Definition().ReportHeaders;
    // The title is a header of its own, so a lone title makes one header and any side text adds a
    // second that holds the band.
    ASSERT_EQ(headers.size(), c.width == 0 ? 1u : 2u) << c.width;
    EXPECT_DOUBLE_EQ(headers[0].Controls[0].Width, 11);
    // Without a band there is no headers[1] to read.
    if (c.width == 0) continue;
    const auto& boxes = headers[1].Controls;
    ASSERT_EQ(boxes.size(), 3u);  // all three, empty texts too
    const int aligns[] = {rt::report::kMiddleLeft, rt::report::kMiddleCenter, rt::report::kMiddleRight};
    const int docks[] = {1, 0, 3};
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(boxes[k].Width, c.width);
      EXPECT_EQ(boxes[k].TextAlign, aligns[k]);
      EXPECT_EQ(boxes[k].Dock, docks[k]);
      EXPECT_DOUBLE_EQ(boxes[k].Font.Size, 14);
      EXPECT_FALSE(boxes[k].Font.Bold);
    }
  }
  grid.Move(10, 10, 90, 300);  // 2.38 cm: three texts get boxes of no width
  table_print.TablePrintOpen("标题", "", "左", "中", "右", 1, Window(), g, 1, "", "");
  EXPECT_EQ(table_print.Report()->Definition().ReportHeaders.size(), 1u);
}

TEST_F(TablePrintTest, ASubtitleMovesTheTitleDownAndTextsLoseTheirSpaces) {
  Shape(3, 2);
  table_print.TablePrintOpen("商品 统计 表", "2024 年", "对象：全部", "", "", 1, Window(), g, 1, "", "");
  const auto& headers = table_print.Report()->Definition().ReportHeaders;
  ASSERT_EQ(headers.size(), 3u);
  const rt::report::Control& title = headers[0].Controls[0];
  EXPECT_EQ(title.Text, "商品统计表");
  // The title sits at the bottom of its box and the subtitle at the top of the next, so the two
  // lines stand close together.
  EXPECT_EQ(title.TextAlign, rt::report::kBottomCenter);
  EXPECT_DOUBLE_EQ(title.Font.Size, 18);
  EXPECT_TRUE(title.Font.Bold);
  EXPECT_EQ(title.Dock, 4);
  EXPECT_EQ(title.Center, 3);
  const rt::report::Control& subtitle = headers[1].Controls[0];
  EXPECT_EQ(subtitle.Text, "2024年");
  EXPECT_EQ(subtitle.TextAlign, rt::report::kTopCenter);
  EXPECT_DOUBLE_EQ(subtitle.Font.Size, 14);
  // With a subtitle the band of side texts moves from the second header to the third.
  EXPECT_EQ(headers[2].Controls[0].Text, "对象：全部");
}

TEST_F(TablePrintTest, TwoHeaderRowsGiveTitleGroupsAndEachColumnShowsItsOwnData) {
  CashBook(3);
  // A known row height makes the title height below computable.
  rt::GridSetUniformRowHeight(g, 20);
  Report& report = Print();
  const rt::report::DetailGrid& detail = *report.Grid();
  std::vector<std::string> titles;
  for (const auto& column : detail.Columns) titles.push_back(column.TitleCell.Text);
  EXPECT_EQ(titles, (std::vector<std::string>{"日期", "现金", "银行", "现金", "银行"}));
  ASSERT_EQ(detail.ColumnTitle.GroupCells.size(), 2u);
  EXPECT_EQ(detail.ColumnTitle.GroupCells[0].Text, "收入");
  // Group columns count from 1 while the grid's count from 0: the merge over grid columns 1 and 2
  // becomes {2, 3}.
  EXPECT_EQ(detail.ColumnTitle.GroupCells[0].Columns, (std::vector<int>{2, 3}));
  EXPECT_EQ(detail.ColumnTitle.GroupCells[1].Text, "支出");
  EXPECT_EQ(detail.ColumnTitle.GroupCells[1].Columns, (std::vector<int>{4, 5}));
  EXPECT_EQ(detail.ColumnTitle.GroupCells[1].TextAlign, rt::report::kTopCenter);
  // The two title rows together take 2.2 times the height of one 20-pixel row.
  EXPECT_DOUBLE_EQ(detail.ColumnTitle.Height, Report::PixelsToUnits(20) * 2.2);
  EXPECT_EQ(detail.Columns[0].TitleCell.TextAlign, rt::report::kMiddleCenter);
  EXPECT_DOUBLE_EQ(detail.Font.Size, 9);
  ASSERT_EQ(detail.Recordset.RecordCount(), 3);

  const rt::print::Page& page = Shown().pages.at(0);
  const rt::print::TextItem* day = report_test::FindText(page, "5月2日");
  ASSERT_NE(day, nullptr);
  // Two pairs of columns share a title, so data matched to columns by title would print 12 or 32
  // twice; four different figures prove that each column kept its own.
  EXPECT_EQ(report_test::RowOf(page, *day), (std::vector<std::string>{"5月2日", "12", "22", "32", "42"}));
}

// The titles hold characters that would break them apart if they were joined into a list and split
// again; the names, groups and record must come through whole.
TEST_F(TablePrintTest, CommasAndSlashesInTitlesAreOnlyText) {
  Shape(3, 4, 2);
  Row(0, {"序号", "收/支", "", "备注"});
  Row(1, {"", "现金,元", "银行", "说明,其他"});
  rt::GridMerge(g, 0, 1, 0, 2);
  Row(2, {"1", "10", "20", "无"});
  const rt::report::DetailGrid& detail = *Print().Grid();
  std::vector<std::string> names;
  for (const auto& column : detail.Columns) names.push_back(column.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"序号", "现金,元", "银行", "说明,其他"}));
  ASSERT_EQ(detail.ColumnTitle.GroupCells.size(), 2u);
  EXPECT_EQ(detail.ColumnTitle.GroupCells[0].Text, "收/支");
  EXPECT_EQ(detail.ColumnTitle.GroupCells[0].Columns, (std::vector<int>{2, 3}));
  // The last column's own upper title gives the blank group over nothing.
  EXPECT_EQ(detail.ColumnTitle.GroupCells[1].Text, " ");
  EXPECT_TRUE(detail.ColumnTitle.GroupCells[1].Columns.empty());
  const auto& record = detail.Recordset.Records().at(0).values;
  // Four values, with the last one still in place, show that the commas in the titles shifted
  // nothing in the data.
  ASSERT_EQ(record.size(), 4u);
  EXPECT_EQ(rt::report::PlainText(record[3]), "无");
}

TEST_F(TablePrintTest, OneHeaderRowTitlesTheColumnsAndRowTwoAlignsTheirContent) {
  Shape(4, 3);
  Row(0, {"货号", "名称", ""});
  rt::GridSetTextColour(g, 0, 1, 0, 1, 0x0000FF);
  // The content alignment is read from grid row 2, the second body row: 3 there gives middle right
  // and 1 gives middle left.
  rt::GridSetAlignment(g, 2, 0, 2, 0, 3);
  rt::GridSetAlignment(g, 2, 1, 2, 1, 1);
  Row(1, {"SP01", "衬衫", "x"});
  rt::GridSetColumnWidth(g, 1, 0);  // hidden: kept at width 0, its data still fetched
  const rt::report::DetailGrid& detail = *Print().Grid();
  ASSERT_EQ(detail.Columns.size(), 3u);
  EXPECT_EQ(detail.Columns[2].Name, " ");  // an empty last title
  EXPECT_TRUE(detail.ColumnTitle.GroupCells.empty());
  // With a single header row the titles are top centred; with two they are middle centred.
  EXPECT_EQ(detail.Columns[0].TitleCell.TextAlign, rt::report::kTopCenter);
  EXPECT_TRUE(detail.Columns[0].TitleCell.Font.Bold);
  EXPECT_EQ(detail.Columns[1].TitleCell.ForeColor, 0x0000FFu);
  EXPECT_EQ(detail.Columns[0].ContentCell.TextAlign, rt::report::kMiddleRight);
  EXPECT_EQ(detail.Columns[1].ContentCell.TextAlign, rt::report::kMiddleLeft);
  EXPECT_DOUBLE_EQ(detail.Columns[1].Width, 0);
  EXPECT_DOUBLE_EQ(detail.Columns[0].Width, Report::PixelsToUnits(80));
  // Four rows less one header row; the rows given no text here are records too.
  ASSERT_EQ(detail.Recordset.RecordCount(), 3);
  EXPECT_EQ(rt::report::PlainText(detail.Recordset.Records()[0].values[1]), "衬衫");

  Shape(2, 2);  // no row 2: the grid reports no alignment
  EXPECT_EQ(Print().Grid()->Columns[0].ContentCell.TextAlign, rt::report::kMiddleCenter);
}

TEST_F(TablePrintTest, FiguresPrintAsTheGridShowsThem) {
  // The stock list's average cost is a quotient kept at full precision and shown at two decimals.
  Shape(3, 6);
  Row(0, {"货号", "平均进价", "金额", "日期", "数量", "已付"});
  rt::GridSetColumnKind(g, 1, rt::kGridColumnNumber);
  rt::GridSetColumnDecimals(g, 1, 2);
  rt::GridSetColumnKind(g, 2, rt::kGridColumnCurrency);
  rt::GridSetColumnDecimals(g, 2, 2);
  rt::GridSetColumnKind(g, 3, rt::kGridColumnDate);
  rt::GridSetColumnKind(g, 4, rt::kGridColumnNumber);
  rt::GridSetColumnDecimals(g, 4, 0);
  rt::GridSetColumnKind(g, 5, rt::kGridColumnCheckBox);
  Row(1, {"SP01", "33.3333333333333", "1200.5", "2024-05-03 00:00:00", "", "1"});
  // Values that do not fit their column's format: a text in a number column, a negative amount and
  // an empty date must also print as the grid displays them.
  Row(2, {"SP02", "未定", "-5", "", "7", ""});
  const rt::report::DetailGrid& detail = *Print().Grid();
  ASSERT_EQ(detail.Recordset.RecordCount(), 2);
  for (int row = 1; row <= 2; ++row) {
    const auto& values = detail.Recordset.Records().at(row - 1).values;
    // Stops before column 5, the check box, whose printed text differs from its display and is
    // checked on its own below.
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(rt::report::PlainText(values.at(c)), rt::GridCellDisplayText(g, row, c)) << row << "," << c;
  }
  const auto& first = detail.Recordset.Records().at(0).values;
  EXPECT_EQ(rt::report::PlainText(first[1]), "33.33");
  // A tick shows no text on the screen; the printout keeps what the cell holds.
  EXPECT_EQ(rt::report::PlainText(first[5]), "1");
  const rt::print::TextItem* code = report_test::FindText(Shown().pages.at(0), "SP01");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(report_test::RowOf(Shown().pages.at(0), *code)[1], "33.33");
}

// With three header rows the column titles come from row 1 (甲), not from row 2 (丙), and the
// records start at row 3: five rows leave two records.
TEST_F(TablePrintTest, ThreeHeaderRowsTitleFromTheFirstTwoAndNoBodyGivesNoRecords) {
  Shape(5, 2, 3);
  Row(0, {"上", "上"});
  Row(1, {"甲", "乙"});
  Row(2, {"丙", "丁"});
  Row(3, {"1", "2"});
  Row(4, {"3", "4"});
  const rt::report::DetailGrid& detail = *Print().Grid();
  EXPECT_EQ(detail.Columns[0].TitleCell.Text, "甲");
  ASSERT_EQ(detail.Recordset.RecordCount(), 2);
  EXPECT_EQ(rt::report::PlainText(detail.Recordset.Records()[0].values[0]), "1");

  // Both rows are headers, so there are no records, yet the preview still has one page.
  Shape(2, 2, 2);
  EXPECT_EQ(Print().Grid()->Recordset.RecordCount(), 0);
  EXPECT_EQ(Shown().pages.size(), 1u);
}

TEST_F(TablePrintTest, AGridThatIsGonePrintsTheHeadingsAlone) {
  Shape(3, 2);
  // Copied before the grid is destroyed, so the call receives a handle whose grid no longer
  // exists.
  const rt::GridHandle gone = g;
  grid.Destroy();
  table_print.TablePrintOpen("标题", "", "", "", "", 1, Window(), gone, 1, "", "");
  EXPECT_TRUE(table_print.Report()->Grid()->Columns.empty());
  EXPECT_NE(table_print.Preview(), 0u);
}

// A grid wider than the paper: the columns that pass the right margin go on in pages across,
// none cut off, each at its grid width.
TEST_F(TablePrintTest, AGridWiderThanThePaperPrintsEveryColumn) {
  CashBook(2);
  // Four columns of 3.97 cm take 15.9 cm and a fifth would pass 17 cm, so ten whole columns need
  // at least three pages across.
  rt::GridSetColumnCount(g, 10);
  for (int c = 0; c < 10; ++c) {
    rt::GridSetColumnWidth(g, c, 150);  // 3.97 cm each: 39.7 cm against A4's 17 cm between margins
    // The first five columns keep the cash book's own texts; the added ones get a title in row 0
    // and a value in the first body row.
    if (c < 5) continue;
    rt::GridSetCellText(g, 0, c, "备注" + std::to_string(c));
    rt::GridSetCellText(g, 2, c, "值" + std::to_string(c));
  }
  Print();
  const rt::print::PageSetup& sheet = Shown().setup;
  std::vector<std::string> seen;
  for (const rt::print::Page& page : Shown().pages) {
    for (const auto& item : page.items) {
      // A page's items are of several kinds; only texts are collected and measured.
      const auto* text = std::get_if<rt::print::TextItem>(&item);
      if (text == nullptr) continue;
      // A box may pass the paper's edge by 1 at most, which leaves room for rounding.
      EXPECT_LE(text->box.x + text->box.width, sheet.paper_width + 1) << text->text;
      seen.push_back(text->text);
    }
  }
  for (const char* wanted : {"5月1日", "41", "备注5", "值5", "备注9", "值9", "支出"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), wanted), seen.end()) << wanted;
  // Pages across: the first columns, then the rest, each under the headings and the titles.
  ASSERT_GE(Shown().pages.size(), 3u);
  for (const rt::print::Page& page : Shown().pages)
    EXPECT_NE(report_test::FindText(page, "现金收支表"), nullptr);
}

TEST_F(TablePrintTest, ATwoPageGridPrintsPageNumbersIntoItsPdf) {
  CashBook(60);
  Print();
  ASSERT_EQ(Shown().pages.size(), 2u);
  EXPECT_NE(report_test::FindText(Shown().pages[0], "第1页/共2页"), nullptr);
  EXPECT_NE(report_test::FindText(Shown().pages[1], "第2页/共2页"), nullptr);
  // The column titles repeat on the second page.
  EXPECT_EQ(report_test::CountText(Shown().pages[1], "收入"), 1);
  std::string error;
  ASSERT_TRUE(rt::print::PreviewSavePdf(table_print.Preview(), folder.File("表格.pdf"), &error)) << error;
  std::string pdf;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("表格.pdf"), pdf));
  // Searching backwards from position 0 can match only at the very start of the file.
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  // The character after /Page must not be an s, or the /Pages node that holds the page tree would
  // be counted as a page.
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 2);
}

}  // namespace
