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

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/work_progress.h"
#include "runtime/files/file_set.h"
#include "runtime/files/files.h"
#include "runtime/win/testing/win_testing.h"
#include "support/child_entry.h"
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

// What a user clicks or types while a long PDF is written is dropped, not kept: the window's
// export button pressed meanwhile runs neither during the export nor after it, while the busy
// cursor shows throughout.
TEST(PrintOutput, InputWhileALongPdfIsWrittenIsDroppedNotReplayedAfterIt) {
  testing_support::TempFolder folder;
  rt::FormOptions options;
  options.x = 50;
  options.y = 50;
  rt::Form form;
  ASSERT_TRUE(form.Create("导出窗口", "现金日记账", options));
  rt::Button export_button;
  ASSERT_TRUE(export_button.Create(form.Handle(), "导出按钮", 10, 10, 80, 26, "导出PDF"));
  int exports = 0;
  export_button.On(rt::Event::kClick, [&] { ++exports; });
  rt::Timer timer;
  ASSERT_TRUE(timer.Create(form.Handle(), "时钟1", 10));
  int injected = 0;
  bool busy_throughout = true;
  timer.On(rt::Event::kTick, [&] {
    if (rt::BusyCursorDepth() == 0 || injected == 3) return;
    ++injected;
    rt::test::Mouse(export_button.Handle(), rt::test::MouseAction::kClick, 5, 5);
    rt::test::KeyPress(export_button.Handle(), rt::VK_SPACE);
    busy_throughout = busy_throughout && rt::BusyCursorDepth() > 0;
  });
  form.Show();
  rt::test::ProcessPendingEvents();
  // No progress window: nothing may stand over the button the clicks aim at.
  rt::WorkProgress::SetTimesForTest(std::chrono::milliseconds(0), std::chrono::hours(1));
  std::string error;
  // Long enough for several ticks on a fast machine; how many come is the machine's business.
  const bool saved = SavePdf(Numbered(1000, 1), folder.File("现金.pdf"), &error);
  rt::WorkProgress::SetTimesForTest(std::chrono::milliseconds(100), std::chrono::milliseconds(500));
  ASSERT_TRUE(saved) << error;
  EXPECT_GE(injected, 1);
  EXPECT_TRUE(busy_throughout);
  EXPECT_EQ(exports, 0);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(exports, 0) << "input kept during the export came after it";
  rt::test::Mouse(export_button.Handle(), rt::test::MouseAction::kClick, 5, 5);
  EXPECT_EQ(exports, 1);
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

// A document whose third page is dense with figures, so its picture is far larger than the others'.
Document ThirdPageDense() {
  Document document = Numbered(3, 1);
  for (int row = 0; row < 60; ++row)
    for (int column = 0; column < 8; ++column) {
      TextItem text;
      text.box = Rect{100 + column * 230, 300 + row * 45, 320 + column * 230, 340 + row * 45};
      text.text = std::to_string(row * 7919 + column * 104729);
      text.font.points = 9;
      document.pages[2].items.push_back(text);
    }
  return document;
}

// PNG pages replace an earlier export's as one set: when page 3 does not fit, pages 1 and 2 of
// the earlier export stay beside its page 3 and 4 as they were; written, the new set stands alone,
// the earlier fourth page gone with the rest.
TEST(PrintOutput, PngPagesReplaceTheEarlierExportWholeOrNotAtAll) {
  const Document document = ThirdPageDense();
  testing_support::TempFolder sizes;
  std::vector<std::string> measured;
  ASSERT_TRUE(SavePngs(document, sizes.File("页.png"), 96, &measured));
  ASSERT_EQ(measured.size(), 3u);
  const std::int64_t light = std::max(rt::FileSize(measured[0]), rt::FileSize(measured[1]));
  const std::int64_t dense = rt::FileSize(measured[2]);
  ASSERT_LT(light + 1024, dense);

  testing_support::TempFolder folder;
  std::vector<std::string> earlier;
  for (int page = 1; page <= 4; ++page) {
    const std::string name = "账-" + std::to_string(page) + ".png";
    folder.Write(name, "earlier " + std::to_string(page));
    earlier.push_back(name + ":" + folder.Read(name));
  }
  const auto pages = [&folder] {
    std::vector<std::string> texts;
    for (const std::string& name : rt::ListFiles(folder.path()))
      texts.push_back(name + ":" + folder.Read(name));
    return texts;
  };
  std::string error;
  bool saved;
  {
    const testing_support::FileSizeLimit limit(static_cast<rlim_t>((light + dense) / 2));
    saved = SavePngs(document, folder.File("账.png"), 96, nullptr, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(error.rfind("无法写入文件：" + folder.File("账-3.png"), 0), 0u) << error;
  EXPECT_EQ(pages(), earlier);

  std::vector<std::string> written;
  ASSERT_TRUE(SavePngs(document, folder.File("账.png"), 96, &written, &error)) << error;
  EXPECT_EQ(written.size(), 3u);
  EXPECT_EQ(rt::ListFiles(folder.path()), (std::vector<std::string>{"账-1.png", "账-2.png", "账-3.png"}));
  for (std::size_t page = 0; page < written.size(); ++page)
    EXPECT_EQ(folder.Read("账-" + std::to_string(page + 1) + ".png"),
              sizes.Read("页-" + std::to_string(page + 1) + ".png"));
}

// The child of the test below: exports three PNG pages to the path given, ended with kKilledExit
// at the given step of the swap. Arguments: step, path.
constexpr int kKilledExit = 86;
int ExportPngsKilled(const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  const int kill_at = std::stoi(args[0]);
  int steps = 0;
  rt::WatchFileSetStepsForTest([&] {
    if (++steps == kill_at) _exit(kKilledExit);
    return true;
  });
  _exit(SavePngs(Numbered(3, 1), args[1], 96, nullptr, nullptr) ? 0 : 1);
}
const testing_support::ChildEntryRegistration kKilledExport{"png-export-killed", &ExportPngsKilled};

// An export killed at any step of putting its pages in place leaves, once the next export starts
// there (or the folder's sets are finished), the earlier pages or the new ones, never a mix, for a
// short report name and one of 40 characters (whose pages agree in the part of the name that
// temporaries keep).
TEST(PrintOutput, APngExportKilledAtAnyStepLeavesTheEarlierPagesOrTheNewOnes) {
  testing_support::TempFolder reference;
  ASSERT_TRUE(SavePngs(Numbered(3, 1), reference.File("页.png"), 96));
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "账";
  for (const std::string& name : {std::string("账"), long_name}) {
    SCOPED_TRACE(std::to_string(name.size() / 2) + " characters");
    const auto page = [&name](int n) { return name + "-" + std::to_string(n) + ".png"; };
    std::vector<std::string> earlier, fresh;
    for (int n = 1; n <= 4; ++n) earlier.push_back(page(n) + ":earlier " + std::to_string(n));
    for (int n = 1; n <= 3; ++n)
      fresh.push_back(page(n) + ":" + reference.Read("页-" + std::to_string(n) + ".png"));
    int killed = 0;
    for (int kill_at = 1;; ++kill_at) {
      SCOPED_TRACE("killed at step " + std::to_string(kill_at));
      testing_support::TempFolder folder;
      for (int n = 1; n <= 4; ++n) folder.Write(page(n), "earlier " + std::to_string(n));
      const auto pages = [&folder] {
        std::vector<std::string> texts;
        for (const std::string& file : rt::ListFiles(folder.path()))
          texts.push_back(file + ":" + folder.Read(file));
        return texts;
      };
      const int end = testing_support::RunChildEntry("png-export-killed",
                                                     {std::to_string(kill_at), folder.File(name + ".png")});
      if (end == 0) {
        EXPECT_EQ(pages(), fresh);
        break;
      }
      ASSERT_EQ(end, kKilledExit);
      ++killed;
      ASSERT_TRUE(rt::FinishFileSetsIn(folder.path())) << rt::FileLastError();
      const std::vector<std::string> left = pages();
      EXPECT_TRUE(left == earlier || left == fresh) << "a mix of " << left.size() << " files";
      std::vector<std::string> written;
      ASSERT_TRUE(SavePngs(Numbered(3, 1), folder.File(name + ".png"), 96, &written));
      EXPECT_EQ(pages(), fresh);
    }
    EXPECT_GE(killed, 10);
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
