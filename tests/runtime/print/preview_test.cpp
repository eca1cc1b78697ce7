// The print preview window: found, shown, paged, exported and closed headless; its dialogs go
// through the modal-loop script.
#include "runtime/print/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::print;
using rt::HWND;

// Builds `count` pages, each with a solid black block above a numbered line. The block is what the
// screenshot check later looks for, so its fill must stay near black.
Document Pages(int count) {
  Document document;
  document.title = "预览";
  for (int i = 1; i <= count; ++i) {
    Page page;
    RectItem block;
    block.box = Rect{200, 200, 1700, 800};
    block.filled = true;
    block.fill = 0x000000;
    page.items.push_back(block);
    TextItem text;
    text.box = Rect{200, 1200, 1700, 200};
    text.text = "第" + std::to_string(i) + "页";
    page.items.push_back(text);
    document.pages.push_back(page);
  }
  return document;
}

// A source of numbered pages that notes every page it lays out.
class CountedPages : public PageSource {
 public:
  // `laid_out` is borrowed, not owned: the vector has to outlive the source and the preview window
  // that holds it.
  CountedPages(int count, int per_sheet, std::vector<int>* laid_out) : laid_out_(laid_out) {
    document_ = Pages(count);
    document_.setup.pages_per_sheet = per_sheet;
  }
  const std::string& Title() const override { return document_.title; }
  const PageSetup& Setup() const override { return document_.setup; }
  int PageCount() const override { return static_cast<int>(document_.pages.size()); }
  // Notes the zero-based index before fetching, so a repeated request for the same page shows up
  // as a repeated entry.
  Page PageAt(int index) override {
    laid_out_->push_back(index);
    return document_.pages.at(index);
  }

 private:
  Document document_;
  std::vector<int>* laid_out_;
};

class Preview : public testing::Test {
 protected:
  // Destroys windows left open when an assertion ends a test early, so the next test starts with
  // an empty preview list.
  void TearDown() override {
    for (HWND hwnd : PreviewWindows()) rt::DestroyWindow(hwnd);
    rt::test::ProcessPendingEvents();
  }
  // Declared before `script_` because the script's handler writes into it; members are destroyed
  // in reverse order, so the vector outlives the handler.
  std::vector<std::string> unexpected_;
  rt::test::ModalScript script_{[this](const std::string& what) { unexpected_.push_back(what); }};
};

TEST_F(Preview, OpensAsAWindowThatShowsPagesAndTurnsThem) {
  int builds = 0;
  const HWND hwnd = OpenPreview(
      [&] {
        ++builds;
        return Pages(3);
      },
      "三页");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(PreviewWindows(), std::vector<HWND>{hwnd});
  EXPECT_EQ(rt::GetWindowTextString(hwnd), "打印预览 - 三页");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(PreviewSheetCount(hwnd), 3);
  EXPECT_EQ(PreviewCurrentSheet(hwnd), 1);
  EXPECT_TRUE(PreviewPress(hwnd, "末页"));
  EXPECT_EQ(PreviewCurrentSheet(hwnd), 3);
  EXPECT_TRUE(PreviewPress(hwnd, "上一页"));
  EXPECT_EQ(PreviewCurrentSheet(hwnd), 2);
  // Sheets are numbered from 1, so 4 is past the end of three and is refused.
  EXPECT_FALSE(PreviewShowSheet(hwnd, 4));
  EXPECT_TRUE(PreviewSetZoom(hwnd, 0.5));
  EXPECT_DOUBLE_EQ(PreviewZoom(hwnd), 0.5);
  EXPECT_TRUE(PreviewRefresh(hwnd));
  // Two builds cover opening and the refresh. Turning pages and zooming must work on the document
  // already built, or the count would be higher.
  EXPECT_EQ(builds, 2);

  testing_support::TempFolder folder;
  ASSERT_TRUE(rt::test::SaveWindowPng(hwnd, folder.File("preview.png")));
  // Somewhere in the window a page's black block shows.
  const testing_support::PngImage shot(folder.File("preview.png"));
  ASSERT_FALSE(shot.IsNull());
  int dark = 0;
  // Samples one pixel in sixteen, so more than 50 hits stand for roughly 800 near-black pixels.
  for (int y = 0; y < shot.Height(); y += 4)
    for (int x = 0; x < shot.Width(); x += 4) dark += shot.Gray(x, y) < 16;
  EXPECT_GT(dark, 50);

  EXPECT_TRUE(PreviewPress(hwnd, "关闭"));
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(rt::IsWindow(hwnd));
  EXPECT_TRUE(PreviewWindows().empty());
  // The handle is stale by now; asking about a closed window yields 0 sheets.
  EXPECT_EQ(PreviewSheetCount(hwnd), 0);
  EXPECT_TRUE(unexpected_.empty());
}

TEST_F(Preview, PagesAreLaidOutAsTheirSheetShowsAndOnlySheetsNearTheShownOneAreKept) {
  for (int per_sheet : {1, 3}) {
    SCOPED_TRACE(per_sheet);
    constexpr int kPages = 200;
    // Rounds up so that a partly filled sheet counts: 200 pages at 3 per sheet give 202 / 3 = 67
    // sheets, the last with two pages.
    const int sheets = (kPages + per_sheet - 1) / per_sheet;
    std::vector<int> laid_out;
    const HWND hwnd =
        OpenPreview([&] { return std::make_unique<CountedPages>(kPages, per_sheet, &laid_out); }, "长");
    ASSERT_NE(hwnd, 0u);
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(PreviewSheetCount(hwnd), sheets);
    // Only the first sheet's pages are held.
    std::vector<int> first(per_sheet);
    for (int i = 0; i < per_sheet; ++i) first[i] = i;
    EXPECT_EQ(PreviewHeldPages(hwnd), first);

    // Turning page by page keeps the sheets around the shown one and lets the rest go.
    for (int turn = 0; turn < 10; ++turn) {
      ASSERT_TRUE(PreviewPress(hwnd, "下一页"));
      rt::test::ProcessPendingEvents();
      const int shown = PreviewCurrentSheet(hwnd);
      ASSERT_EQ(shown, turn + 2);
      // Turns a zero-based page into its one-based sheet: at 3 per sheet, page 7 gives 7 / 3 + 1 =
      // 3. Held sheets may lie at most two away from the shown one.
      for (int page : PreviewHeldPages(hwnd)) EXPECT_LE(std::abs(page / per_sheet + 1 - shown), 2) << page;
      // The shown sheet plus two on either side makes five, so at 3 per sheet no more than 15
      // pages are held.
      EXPECT_LE(PreviewHeldPages(hwnd).size(), 5u * per_sheet);
    }
    ASSERT_TRUE(PreviewPress(hwnd, "末页"));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(PreviewCurrentSheet(hwnd), sheets);
    std::vector<int> last;
    // Stops at the page count because the last sheet may be short: at 3 per sheet it starts at 66
    // * 3 = 198 and holds only 198 and 199.
    for (int page = (sheets - 1) * per_sheet; page < kPages; ++page) last.push_back(page);
    EXPECT_EQ(PreviewHeldPages(hwnd), last);
    // Jumps far from the last sheet, to 100 of 200 or 33 of 67, so nothing held before is near
    // enough to keep.
    ASSERT_TRUE(PreviewShowSheet(hwnd, sheets / 2));
    EXPECT_EQ(PreviewHeldPages(hwnd).size(), static_cast<std::size_t>(per_sheet));
    // Each sheet shown was laid out once, nothing else.
    std::vector<int> expected;
    // The order follows the steps above: sheet 1 on opening, 2 to 11 from the ten turns, then the
    // last sheet, then the jump to the middle.
    for (int sheet : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, sheets, sheets / 2})
      for (int page = (sheet - 1) * per_sheet; page < std::min(kPages, sheet * per_sheet); ++page)
        expected.push_back(page);
    EXPECT_EQ(laid_out, expected);

    // The export walks every page once, in order, and keeps none of them.
    laid_out.clear();
    const std::vector<int> held = PreviewHeldPages(hwnd);
    testing_support::TempFolder folder;
    std::string error;
    ASSERT_TRUE(PreviewSavePdf(hwnd, folder.File("长.pdf"), &error)) << error;
    // The log was cleared just before, so the count covers the export alone. Comparing the held
    // pages afterwards shows that the export leaves the preview's own pages as they were.
    ASSERT_EQ(laid_out.size(), static_cast<std::size_t>(kPages));
    EXPECT_TRUE(std::is_sorted(laid_out.begin(), laid_out.end()));
    EXPECT_EQ(PreviewHeldPages(hwnd), held);
    // The window goes before the loop body ends, since its page source writes to `laid_out`, which
    // is local to this round.
    rt::DestroyWindow(hwnd);
    rt::test::ProcessPendingEvents();
  }
}

TEST_F(Preview, PrintingAndExportingAskThroughModalLoops) {
  const HWND hwnd = OpenPreview([] { return Pages(1); }, "");
  ASSERT_NE(hwnd, 0u);
  // Expectations are queued before the press because the dialog's loop runs inside it; a later
  // answer would come too late.
  script_.Expect(rt::ModalKind::kDialog, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "导出PDF");
    return 0;
  });
  EXPECT_TRUE(PreviewPress(hwnd, "导出PDF"));
  // The outcome depends on the machine: without a printer a message appears, with one the print
  // dialog does. Both branches queue exactly one answer, so the pending count must be 0 either
  // way.
  if (!HasPrinter()) {
    script_.Expect(rt::ModalKind::kDialog, [](const rt::ModalLoop& loop) -> std::optional<int> {
      EXPECT_EQ(loop.title, "打印");
      EXPECT_EQ(loop.text, "没有安装打印机，无法打印。");
      return 1;
    });
  } else {
    script_.Answer(rt::ModalKind::kDialog, 2);  // the print dialog, cancelled
  }
  EXPECT_TRUE(PreviewPress(hwnd, "打印"));
  EXPECT_EQ(script_.Pending(), 0);
  EXPECT_TRUE(unexpected_.empty());
  testing_support::TempFolder folder;
  std::string error;
  ASSERT_TRUE(PreviewSavePdf(hwnd, folder.File("preview.pdf"), &error)) << error;
  EXPECT_GT(rt::FileSize(folder.File("preview.pdf")), 0);
}

TEST_F(Preview, AModalPreviewRunsUntilItsScriptCloses) {
  // Must be queued first: the call below does not return until this handler has ended the loop.
  // The window list is then already empty, without any events being processed by the test.
  script_.Expect(rt::ModalKind::kDialog, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "打印预览");
    EXPECT_NE(loop.window, 0u);
    return 0;
  });
  RunPreviewModal([] { return Pages(1); }, "模态");
  EXPECT_EQ(script_.Pending(), 0);
  EXPECT_TRUE(PreviewWindows().empty());
}

}  // namespace
