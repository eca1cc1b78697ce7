// Documents out to PDF, PNG and the printer.
#include "runtime/print/output.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

#include "runtime/controls/busy.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/work_progress.h"
#include "runtime/files/files.h"
#include "support/png_image.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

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

std::vector<std::string> Environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  return variables;
}

// Writing a PDF changes nothing of the process: its huge pages as they were (on or off), its
// environment, written or not.
TEST(PrintOutput, APdfLeavesTheProcessAsItWas) {
  testing_support::TempFolder folder;
  std::string error;
  const std::vector<std::string> environment = Environment();
  for (const int before : {0, 1}) {
    SCOPED_TRACE(before);
    ASSERT_EQ(prctl(PR_SET_THP_DISABLE, before, 0, 0, 0), 0);
    ASSERT_TRUE(SavePdf(Numbered(3, 1), folder.File("页.pdf"), &error)) << error;
    EXPECT_EQ(prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), before);
    EXPECT_FALSE(SavePdf(Numbered(1, 1), folder.File("no\\such\\folder\\x.pdf"), &error));
    EXPECT_EQ(prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), before);
  }
  prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
  EXPECT_EQ(Environment(), environment);
}

// A long PDF keeps the program responsive: its timers tick while the pages are written, under the
// busy cursor, and a window tells the sheets written of the total; all of it ends with the PDF.
TEST(PrintOutput, WhileALongPdfIsWrittenTheProgramRunsAndTellsHowFarItIs) {
  testing_support::TempFolder folder;
  rt::Form form;
  ASSERT_TRUE(form.Create("TimerHolder", ""));
  rt::Timer timer;
  ASSERT_TRUE(timer.Create(form.Handle(), "时钟1", 10));
  int ticks = 0;
  int ticks_busy = 0;
  std::string told;
  timer.On(rt::Event::kTick, [&] {
    ++ticks;
    if (rt::BusyCursorDepth() > 0) ++ticks_busy;
    if (!rt::WorkProgress::ShownText().empty()) told = rt::WorkProgress::ShownText();
  });
  rt::WorkProgress::SetTimesForTest(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  std::string error;
  const bool saved = SavePdf(Numbered(200, 1), folder.File("长.pdf"), &error);
  rt::WorkProgress::SetTimesForTest(std::chrono::milliseconds(100), std::chrono::milliseconds(500));
  ASSERT_TRUE(saved) << error;
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(ticks_busy, ticks);
  EXPECT_NE(told.find("，共 200 页"), std::string::npos) << told;
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
  EXPECT_EQ(rt::WorkProgress::ShownText(), "");
}

TEST(PrintOutput, AnUnwritablePdfIsReported) {
  testing_support::TempFolder folder;
  std::string error;
  EXPECT_FALSE(SavePdf(Numbered(1, 1), folder.File("no\\such\\folder\\x.pdf"), &error));
  EXPECT_NE(error.find("无法写入文件"), std::string::npos);
}

// A PDF that does not fit (a file size limit, as a full disk) is an error: the earlier PDF of that
// name keeps its bytes and no temporary is left, drawn whole or streamed.
TEST(PrintOutput, APdfThatDoesNotFitLeavesTheEarlierFileAndSaysSo) {
  const Document document = Numbered(30, 1);
  const PageStream stream{document.title, document.setup, [&](const std::function<void(Page &&)>& put) {
                            for (Page page : document.pages) put(std::move(page));
                          }};
  const std::pair<const char*, std::function<bool(const std::string&, std::string*)>> kinds[] = {
      {"document",
       [&](const std::string& path, std::string* error) { return SavePdf(document, path, error); }},
      {"stream", [&](const std::string& path, std::string* error) { return SavePdf(stream, path, error); }},
  };
  for (const auto& [kind, save] : kinds) {
    SCOPED_TRACE(kind);
    testing_support::TempFolder folder;
    folder.Write("账.pdf", "earlier");
    std::string error;
    bool saved;
    {
      const testing_support::FileSizeLimit limit(8 << 10);
      saved = save(folder.File("账.pdf"), &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.Read("账.pdf"), "earlier");
    EXPECT_EQ(rt::ListFiles(folder.path()), std::vector<std::string>{"账.pdf"});
    EXPECT_EQ(error.rfind("无法写入文件：" + folder.File("账.pdf"), 0), 0u) << error;
    // The same file fits without the limit, so the limit is what failed it.
    ASSERT_TRUE(save(folder.File("账.pdf"), &error)) << error;
    EXPECT_GT(rt::FileSize(folder.File("账.pdf")), 8 << 10);
  }
}

// The same on a full disk, where the writes fail with no room left.
TEST(PrintOutput, APdfOnAFullDiskLeavesTheEarlierFileAndSaysSo) {
  testing_support::TempFolder folder;
  const Document document = Numbered(30, 1);
  const int result = testing_support::RunOnSmallDisk(rt::ToOsPath(folder.path()), 8 << 10, [&] {
    folder.Write("账.pdf", "earlier");
    std::string error;
    if (SavePdf(document, folder.File("账.pdf"), &error)) return 1;
    if (error.rfind("无法写入文件：" + folder.File("账.pdf"), 0) != 0) return 2;
    if (error.find("磁盘空间不足") == std::string::npos) return 3;
    if (folder.Read("账.pdf") != "earlier") return 4;
    if (rt::ListFiles(folder.path()) != std::vector<std::string>{"账.pdf"}) return 5;
    return 0;
  });
  if (result == testing_support::kNoSmallDisk) GTEST_SKIP() << "no file system can be mounted here";
  EXPECT_EQ(result, 0) << "1 saved, 2 message, 3 reason, 4 earlier file, 5 temporary left";
}

}  // namespace
