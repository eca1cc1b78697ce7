// The direct print: pages with the header rows repeated and hidden rows and columns left out,
// the title, margins and numbered options, printing into an open job, the preview, and the
// screen left as it was.
#include "runtime/grid/grid_print.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "grid_fixture.h"
#include "grid_form_fixture.h"
#include "print_pages.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/print/printer.h"
#include "runtime/print/text_measure.h"
#include "runtime/win/window.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

using namespace rt;
using grid_testing::FindText;
using grid_testing::GridFormTest;
using grid_testing::PageTexts;
using grid_testing::TestGrid;
using testing_support::TempFolder;

int PdfPageCount(const std::string& pdf) {
  std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

int FilledRects(const print::Document& document) {
  int filled = 0;
  for (const auto& page : document.pages)
    for (const auto& item : page.items)
      if (const auto* rect = std::get_if<print::RectItem>(&item); rect && rect->filled) ++filled;
  return filled;
}

// An order summary of 120 lines under a merged heading row and a column heading row; column 2
// and line 5 are hidden.
void FillSummary(GridHandle g) {
  GridMerge(g, 0, 0, 0, 3);
  GridSetCellText(g, 0, 0, "商品汇总");
  const char* heads[] = {"货号", "名称", "隐藏列", "数量"};
  for (int c = 0; c < 4; ++c) GridSetCellText(g, 1, c, heads[c]);
  for (int r = 2; r < 122; ++r) {
    GridSetCellText(g, r, 0, "SP" + std::to_string(r));
    GridSetCellText(g, r, 1, "名称" + std::to_string(r));
    GridSetCellText(g, r, 2, "隐藏" + std::to_string(r));
    GridSetCellText(g, r, 3, std::to_string(r));
  }
  GridSetColumnWidth(g, 2, 0);
  GridSetRowHeight(g, 5, 0);
  GridSetPrintTitle(g, "期内订货单据汇总表", "黑体", 18, true, 2);
}

TEST(GridPrint, APdfRepeatsTheHeaderRowsOnEveryPageAndLeavesHiddenCellsOut) {
  TempFolder folder;
  TestGrid g(122, 4, 2, 0);
  FillSummary(g);
  const print::Document document = GridPrintLayout(g);
  ASSERT_GE(document.pages.size(), 3u);
  std::multiset<std::string> lines;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    SCOPED_TRACE(p);
    const std::vector<std::string> texts = PageTexts(document, p);
    for (const char* expected : {"期内订货单据汇总表", "商品汇总", "货号", "名称", "数量"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    for (const std::string& text : texts) {
      EXPECT_EQ(text.find("隐藏"), std::string::npos) << text;
      if (text.rfind("SP", 0) == 0) lines.insert(text);
    }
  }
  std::multiset<std::string> expected;
  for (int r = 2; r < 122; ++r)
    if (r != 5) expected.insert("SP" + std::to_string(r));
  EXPECT_EQ(lines, expected);  // every shown line once, on one page
  std::string error;
  ASSERT_TRUE(print::SavePdf(document, folder.File("汇总.pdf"), &error)) << error;
  EXPECT_EQ(PdfPageCount(folder.Read("汇总.pdf")), static_cast<int>(document.pages.size()));
}

TEST(GridPrint, TheGridPrintsIntoAnOpenJobFromItsNextPage) {
  TempFolder folder;
  TestGrid g(122, 4, 2, 0);
  FillSummary(g);
  const std::size_t pages = GridPrintLayout(g).pages.size();
  print::Printer printer;
  printer.SetOutputFile(folder.File("job.pdf"));
  printer.StartJob(false, "A4", 1);
  ASSERT_TRUE(GridPrintOnto(g, printer));
  EXPECT_EQ(printer.Pages().pages.size(), pages);  // the job's empty first page is used
  printer.WriteLine("附注");
  ASSERT_TRUE(GridPrintOnto(g, printer));
  EXPECT_EQ(printer.Pages().pages.size(), 2 * pages);
  ASSERT_TRUE(printer.EndJob()) << printer.LastError();
  EXPECT_EQ(PdfPageCount(folder.Read("job.pdf")), static_cast<int>(2 * pages));
}

TEST(GridPrint, TheTitleAndTheMarginsPlaceThePrintout) {
  TestGrid g(3, 3, 1, 0);
  g.Row(0, {"货号", "名称", "数量"});
  g.Row(1, {"A01", "衬衫", "2"});
  const double pt = print::kUnitsPerPoint;
  struct Case {
    int alignment;
    print::HAlign halign;
  };
  for (const Case& c :
       {Case{1, print::HAlign::kLeft}, Case{2, print::HAlign::kCenter}, Case{3, print::HAlign::kRight}}) {
    GridSetPrintTitle(g, "汇总", "黑体", 18, true, c.alignment);
    const print::Document document = GridPrintLayout(g);
    const print::TextItem* title = FindText(document, 0, "汇总");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->halign, c.halign);
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->font.name, "黑体");
    EXPECT_DOUBLE_EQ(title->font.points, 18);
    // The title at the header distance, the table below it after the gap, from the left margin.
    EXPECT_NEAR(title->box.y, 60 * pt, 0.01);
    const print::TextItem* first = FindText(document, 0, "货号");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->box.x, 80 * pt + 2 * print::kUnitsPerPixel, 0.01);
    EXPECT_NEAR(first->box.y, std::max(80 * pt, 60 * pt + title->box.height + 30 * pt), 0.01);
  }
  GridSetPrintTitle(g, "汇总", "黑体", 18, false, 0);  // alignment 0: no title
  EXPECT_EQ(FindText(GridPrintLayout(g), 0, "汇总"), nullptr);
  // The report editor's margins of 19 on all four sides, and margins too wide for the paper.
  for (int k = 1; k <= 4; ++k) GridSetPrintMargin(g, k, 19);
  EXPECT_NEAR(FindText(GridPrintLayout(g), 0, "货号")->box.x, 19 * pt + 2 * print::kUnitsPerPixel, 0.01);
  EXPECT_NEAR(FindText(GridPrintLayout(g), 0, "货号")->box.y, 19 * pt, 0.01);
  GridSetPrintMargin(g, 1, 5000);
  EXPECT_LE(FindText(GridPrintLayout(g), 0, "货号")->box.x, 2100 / 3.0 + 10);
}

TEST(GridPrint, NumberedOptionsHaveTheirEquivalents) {
  TestGrid g(3, 30, 1, 1);
  GridSetCellText(g, 0, 0, "行号");
  GridSetCellText(g, 1, 1, "很长很长很长很长很长的商品名称");
  GridSetColumnWidth(g, 1, 30);
  const print::Document plain = GridPrintLayout(g);
  EXPECT_EQ(plain.setup.orientation, print::Orientation::kPortrait);
  ASSERT_GT(plain.pages.size(), 1u);  // 30 columns go on in pages across
  for (std::size_t p = 0; p < plain.pages.size(); ++p) EXPECT_NE(FindText(plain, p, "行号"), nullptr);
  EXPECT_GT(FilledRects(plain), 0);  // the header colour prints

  GridSetPrintOption(g, kGridPrintOrientation, 2);
  EXPECT_EQ(GridPrintLayout(g).setup.orientation, print::Orientation::kLandscape);
  GridSetPrintOption(g, kGridPrintOrientation, 3);  // by the table's shape
  EXPECT_EQ(GridPrintLayout(g).setup.orientation, print::Orientation::kLandscape);
  GridSetPrintOption(g, kGridPrintOrientation, 0);

  GridSetPrintOption(g, kGridPrintFit, 2);
  const print::Document fitted = GridPrintLayout(g);
  EXPECT_EQ(fitted.pages.size(), 1u);
  EXPECT_LT(FindText(fitted, 0, "行号")->font.points, 9);
  GridSetPrintOption(g, kGridPrintFit, 0);

  GridSetPrintOption(g, kGridPrintPageNumbers, 1);
  const print::Document numbered = GridPrintLayout(g);
  const std::string last = std::to_string(numbered.pages.size());
  EXPECT_NE(FindText(numbered, 0, "第 1 页 共 " + last + " 页"), nullptr);
  EXPECT_NE(FindText(numbered, numbered.pages.size() - 1, "第 " + last + " 页 共 " + last + " 页"), nullptr);
  GridSetPrintOption(g, kGridPrintPageNumbers, 0);

  GridSetPrintOption(g, kGridPrintBackColour, 0xFFFFFF);  // every cell prints white
  EXPECT_EQ(FilledRects(GridPrintLayout(g)), 0);
  GridSetPrintOption(g, kGridPrintBackColour, 0xFF000000);
  EXPECT_EQ(FilledRects(GridPrintLayout(g)), FilledRects(plain));

  GridSetColumnPrintOption(g, 1, kGridColumnPrintFitsText, 1);
  const print::Document widened = GridPrintLayout(g);
  const print::TextItem* name = FindText(widened, 0, "很长很长很长很长很长的商品名称");
  ASSERT_NE(name, nullptr);
  EXPECT_GE(name->box.width, print::TextWidth(name->font, name->text));
  EXPECT_EQ(GridPrintOption(g, kGridPrintButtonInPreview), 1);  // shown unless switched off
}

TEST(GridPrint, BordersPrintInBlackWhereTheScreenShowsThem) {
  TempFolder folder;
  TestGrid g(4, 3, 0);
  GridSetCellText(g, 0, 1, "无框");
  GridSetCellText(g, 1, 1, "有框");
  GridSetCellText(g, 3, 1, "跨页");
  ASSERT_TRUE(GridSetBorders(g, 1, 1, 2, 1, kGridBorderAll));
  GridSetBorders(g, 3, 1, 3, 1, kGridBorderTop);
  const print::Document document = GridPrintLayout(g);
  std::vector<std::string> pngs;
  ASSERT_TRUE(print::SavePngs(document, folder.File("框.png"), 200, &pngs));
  const testing_support::PngImage image(pngs.at(0));
  ASSERT_FALSE(image.IsNull());
  constexpr double kDots = 200 / 254.0;
  const double margin = 2 * print::kUnitsPerPixel;
  // The darkest pixel across a vertical (or horizontal) line at page position `at`, halfway along
  // the cell whose text is given.
  auto darkest = [&](const char* text, bool vertical, bool far_side) {
    const print::TextItem* item = FindText(document, 0, text);
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return 0;
    const double left = item->box.x - margin;
    const double right = item->box.Right() + margin;
    const double at = vertical ? (far_side ? right : left) : (far_side ? item->box.Bottom() : item->box.y);
    const int along =
        static_cast<int>((vertical ? item->box.y + item->box.height / 2 : (left + right) / 2) * kDots);
    int gray = 255;
    for (int d = -3; d <= 3; ++d) {
      const int across = static_cast<int>(at * kDots) + d;
      gray = std::min(gray, vertical ? image.Gray(across, along) : image.Gray(along, across));
    }
    return gray;
  };
  EXPECT_LT(darkest("有框", true, false), 80);   // left edge
  EXPECT_LT(darkest("有框", true, true), 80);    // right edge
  EXPECT_LT(darkest("有框", false, false), 80);  // top edge, the bottom of the cell above
  EXPECT_LT(darkest("有框", false, true), 80);   // the line between the block's rows
  EXPECT_LT(darkest("跨页", false, false), 80);  // a top edge of its own
  EXPECT_GT(darkest("无框", true, true), 150);   // the grey grid line of a plain cell
  EXPECT_GT(darkest("跨页", true, true), 150);
}

// A statement template as the report editor leaves it: a title whose line runs under part of it,
// two-level headings, and joined blocks that carry a line on some of their cells only (the top of
// 负债 over its first column, the right of 备注 beside its middle row).
void FillStatement(GridHandle g) {
  const int widths[] = {96, 72, 72, 72, 72};
  for (int c = 0; c < 5; ++c) GridSetColumnWidth(g, c, widths[c]);
  GridMerge(g, 0, 0, 0, 4);
  GridSetCellText(g, 0, 0, "资产负债表");
  GridSetBorders(g, 0, 0, 0, 1, kGridBorderBottom);
  GridSetCellText(g, 1, 0, "编制单位：");
  GridMerge(g, 2, 0, 3, 0);
  GridSetCellText(g, 2, 0, "资产");
  GridMerge(g, 2, 1, 2, 2);
  GridSetCellText(g, 2, 1, "金额");
  GridSetCellText(g, 3, 1, "年初数");
  GridSetCellText(g, 3, 2, "期末数");
  GridSetBorders(g, 2, 0, 6, 2, kGridBorderAll);
  GridMerge(g, 2, 3, 3, 4);
  GridSetCellText(g, 2, 3, "负债");
  GridSetBorders(g, 2, 3, 2, 3, kGridBorderTop);
  GridSetBorders(g, 4, 3, 6, 3, kGridBorderAll);
  GridMerge(g, 4, 4, 6, 4);
  GridSetCellText(g, 4, 4, "备注");
  GridSetBorders(g, 5, 4, 5, 4, kGridBorderRight);
  const char* rows[][3] = {
      {"货币资金", "1,200.00", "3,450.00"}, {"应收账款", "800.00", "0.00"}, {"合计", "2,000.00", "3,450.00"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) GridSetCellText(g, 4 + r, c, rows[r][c]);
}

// Joined blocks draw each cell's own lines along their sides, as they always have: the template
// prints the pixels of the reference made from it before the card designer's frame change.
TEST(GridPrint, AStatementsJoinedBlocksPrintTheLinesTheirCellsCarry) {
  TempFolder folder;
  TestGrid g(7, 5, 0);
  FillStatement(g);
  std::vector<std::string> pngs;
  ASSERT_TRUE(print::SavePngs(GridPrintLayout(g), folder.File("报表.png"), 100, &pngs));
  const testing_support::PngImage printed(pngs.at(0));
  const testing_support::PngImage reference(testing_support::FixturesFolder() + "\\grid\\joined_blocks.png");
  ASSERT_FALSE(printed.IsNull());
  ASSERT_FALSE(reference.IsNull());
  ASSERT_EQ(printed.Width(), reference.Width());
  ASSERT_EQ(printed.Height(), reference.Height());
  int differing = 0;
  std::string first;
  for (int y = 0; y < printed.Height(); ++y)
    for (int x = 0; x < printed.Width(); ++x)
      if (printed.Pixel(x, y) != reference.Pixel(x, y) && differing++ == 0)
        first = std::to_string(x) + "," + std::to_string(y);
  EXPECT_EQ(differing, 0) << "first at " << first;
}

// Rows and columns inserted through a framed block leave it framed as a block of that size merged
// and framed at once would be (the card designer's title over a new column), and so does the
// saved file, which keeps the lines in the cells.
TEST(GridPrint, ABlockWidenedByInsertedRowsAndColumnsKeepsItsWholeFrame) {
  TempFolder folder;
  TestGrid framed(6, 6, 0);
  GridMerge(framed, 1, 1, 3, 4);
  GridSetBorders(framed, 1, 1, 3, 4, kGridBorderAll);
  const std::string expected = grid_testing::Describe(GridPrintLayout(framed));

  TestGrid widened(5, 5, 0);
  GridMerge(widened, 1, 1, 2, 3);
  GridSetBorders(widened, 1, 1, 2, 3, kGridBorderAll);
  ASSERT_TRUE(GridInsertRow(widened, 2));
  ASSERT_TRUE(GridInsertColumn(widened, 3));
  ASSERT_EQ(GridMergedRange(widened, 2, 3), (GridBlock{1, 1, 3, 4}));
  EXPECT_EQ(GridCellBorders(widened, 1, 3), 0) << "the new cells carry no lines of their own";
  EXPECT_EQ(grid_testing::Describe(GridPrintLayout(widened)), expected);

  ASSERT_TRUE(GridSaveFile(widened, folder.File("widened.egd")));
  TestGrid loaded(1, 1, 0);
  ASSERT_TRUE(GridLoadFile(loaded, folder.File("widened.egd")));
  EXPECT_EQ(grid_testing::Describe(GridPrintLayout(loaded)), expected);
  EXPECT_EQ(grid_testing::Describe(GridPrintLayout(widened)), expected);
}

TEST(GridPrint, WithoutAPrinterPrintingSaysWhy) {
  if (print::HasPrinter()) GTEST_SKIP() << "a printer is installed";
  TestGrid g(3, 3);
  std::string error;
  EXPECT_FALSE(GridPrint(g, &error));
  EXPECT_EQ(error, "没有安装打印机，无法打印。");
}

TEST_F(GridFormTest, PrintingLeavesTheScreenAsItWasAndThePreviewKeepsItsPages) {
  Shape(30, 4);
  GridSetZebra(g, 1, 0xE0FFFF, 0xFFFFFF);
  GridSetCellText(g, 3, 1, "屏幕");
  GridSelectBlock(g, 2, 1, 4, 2);
  const auto before = test::DrawnGridCells(g);
  // What the order summaries do around their print.
  GridSetPrintOption(g, kGridPrintBackColour, 0xFFFFFF);
  const print::Document document = GridPrintLayout(g);
  GridSetPrintOption(g, kGridPrintBackColour, 0xFF000000);
  const auto after = test::DrawnGridCells(g);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].back, after[i].back);
    EXPECT_EQ(before[i].text, after[i].text);
  }
  EXPECT_EQ(GridSelection(g), (GridBlock{2, 1, 4, 2}));

  GridSetPrintOption(g, kGridPrintButtonInPreview, 0);
  const std::string shown = grid_testing::Describe(GridPrintLayout(g));
  ASSERT_TRUE(GridPrintPreview(g));
  const HWND preview = print::PreviewWindows().back();
  EXPECT_FALSE(print::PreviewPress(preview, "打印"));
  grid.Destroy();  // the preview keeps its pages
  ASSERT_TRUE(print::PreviewRefresh(preview));
  EXPECT_EQ(grid_testing::Describe(*print::PreviewDocument(preview)), shown);
  EXPECT_EQ(document.pages.size(), print::PreviewDocument(preview)->pages.size());
  DestroyWindow(preview);
}

}  // namespace
