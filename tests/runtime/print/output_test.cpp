// Documents out to PDF, PNG and the printer.
#include "runtime/print/output.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <regex>

#include "runtime/files/files.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::print;

Document Numbered(int pages, int per_sheet) {
  Document document;
  document.title = "测试";
  document.setup.pages_per_sheet = per_sheet;
  document.setup.divide_lines = true;
  for (int i = 1; i <= pages; ++i) {
    Page page;
    TextItem text;
    text.box = Rect{200, 100, 1000, 150};
    text.text = "第" + std::to_string(i) + "联";
    text.font.points = 20;
    page.items.push_back(text);
    RectItem frame;
    frame.box = Rect{100, 50, 1900, document.setup.PageHeight() - 100};
    page.items.push_back(frame);
    document.pages.push_back(page);
  }
  return document;
}

int PdfPageCount(const std::string& pdf) {
  std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(PrintOutput, APdfHasOnePagePerSheetWithItsFontsEmbedded) {
  testing_support::TempFolder folder;
  std::string error;
  ASSERT_TRUE(SavePdf(Numbered(4, 3), folder.File("联.pdf"), &error)) << error;
  std::string pdf;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("联.pdf"), pdf));
  EXPECT_EQ(PdfPageCount(pdf), 2);
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
}

TEST(PrintOutput, AStreamedPdfDrawsASheetAsItsPagesComeAndAnEmptyStreamOneBlankSheet) {
  testing_support::TempFolder folder;
  for (int pages : {0, 4, 6}) {
    SCOPED_TRACE(pages);
    const Document document = Numbered(pages, 3);
    PageStream stream{document.title, document.setup, [&](const std::function<void(Page &&)>& put) {
                        for (Page page : document.pages) put(std::move(page));
                      }};
    std::string error;
    ASSERT_TRUE(SavePdf(stream, folder.File("流.pdf"), &error)) << error;
    std::string pdf;
    ASSERT_TRUE(rt::ReadFileBytes(folder.File("流.pdf"), pdf));
    EXPECT_EQ(PdfPageCount(pdf), std::max(1, document.SheetCount()));
  }
}

TEST(PrintOutput, PngsShowEachSheetWithItsLogicalPagesAndDividingLines) {
  testing_support::TempFolder folder;
  std::vector<std::string> written;
  ASSERT_TRUE(SavePngs(Numbered(3, 3), folder.File("sheet.png"), 96, &written));
  ASSERT_EQ(written, std::vector<std::string>{folder.File("sheet-1.png")});
  const testing_support::PngImage image(written[0]);
  ASSERT_FALSE(image.IsNull());
  EXPECT_EQ(image.Width(), 794);  // 210 mm at 96 per inch
  EXPECT_EQ(image.Height(), 1123);
  // Each third of the sheet has its frame 5 mm down; the dividing lines run between them.
  const double third = image.Height() / 3.0;
  auto ink = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      if (image.Gray(x, y + dy) < 200) return true;
    return false;
  };
  for (int part = 0; part < 3; ++part) EXPECT_TRUE(ink(image.Width() / 2, part * third + 19)) << part;
  for (int line = 1; line < 3; ++line) {
    int dashes = 0;
    for (int x = 0; x < image.Width(); ++x) dashes += ink(x, line * third);
    EXPECT_GT(dashes, image.Width() / 4) << line;
  }
}

TEST(PrintOutput, PrintingWithoutAPrinterFailsWithAClearReason) {
  if (HasPrinter()) GTEST_SKIP() << "a printer is installed";
  std::string error;
  EXPECT_FALSE(PrintDocument(Numbered(1, 1), PrintOptions{}, &error));
  EXPECT_EQ(error, "没有安装打印机，无法打印。");
}

// A PDF's pages keep out of huge pages while it is written; the process has them back after,
// written or not, and a process that had them off keeps them off.
TEST(PrintOutput, APdfLeavesTheProcessesHugePagesAsTheyWere) {
  testing_support::TempFolder folder;
  std::string error;
  for (const int before : {0, 1}) {
    SCOPED_TRACE(before);
    ASSERT_EQ(prctl(PR_SET_THP_DISABLE, before, 0, 0, 0), 0);
    ASSERT_TRUE(SavePdf(Numbered(3, 1), folder.File("页.pdf"), &error)) << error;
    EXPECT_EQ(prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), before);
    EXPECT_FALSE(SavePdf(Numbered(1, 1), folder.File("no\\such\\folder\\x.pdf"), &error));
    EXPECT_EQ(prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), before);
  }
  prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
}

TEST(PrintOutput, AnUnwritablePdfIsReported) {
  testing_support::TempFolder folder;
  std::string error;
  EXPECT_FALSE(SavePdf(Numbered(1, 1), folder.File("no\\such\\folder\\x.pdf"), &error));
  EXPECT_NE(error.find("无法写入文件"), std::string::npos);
}

}  // namespace
