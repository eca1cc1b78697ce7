// A report's print preview lays its pages out as they are shown: each sheet shows as the whole
// layout's sheet does, pixel for pixel, and paging reaches the last one.
#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/print/preview.h"
#include "runtime/report/fixture_reports.h"
#include "runtime/report/snapshot.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::report;

std::string WindowShot(rt::HWND window, const std::string& png) {
  std::string bytes;
  if (rt::test::SaveWindowPng(window, png)) rt::ReadFileBytes(png, bytes);
  return bytes;
}

TEST(ReportPreview, EachSheetShowsAsTheWholeLayoutsSheetAndPagingReachesTheLast) {
  // Page numbers out of a count, and three pages to a sheet with the last sheet not full.
  for (const char* fixture : {"account_summary.grf", "document3.grf"}) {
    SCOPED_TRACE(fixture);
    Report report;
    report_test::LoadFixture(report, fixture);
    report.ConnectEvents(ReportEvents{nullptr, [&] { report_test::PostFilled(report, 150); }});
    const std::shared_ptr<const ReportSnapshot> build = report.Build();
    ASSERT_NE(build, nullptr);
    const rt::print::Document whole = LayOutReport(*build);
    const rt::HWND eager = rt::print::OpenPreview([&] { return whole; }, "预览");
    const rt::HWND lazy = rt::print::OpenPreview([build] { return ReportPageSource(build); }, "预览");
    ASSERT_NE(eager, 0u);
    ASSERT_NE(lazy, 0u);
    rt::test::ProcessPendingEvents();
    const int sheets = rt::print::PreviewSheetCount(eager);
    ASSERT_EQ(sheets, whole.SheetCount());
    ASSERT_GE(sheets, 3);
    EXPECT_EQ(rt::print::PreviewSheetCount(lazy), sheets);

    testing_support::TempFolder folder;
    for (int sheet : {1, 2, sheets}) {
      SCOPED_TRACE(sheet);
      if (sheet == sheets) {
        EXPECT_TRUE(rt::print::PreviewPress(lazy, "末页"));
      } else {
        EXPECT_TRUE(rt::print::PreviewShowSheet(lazy, sheet));
      }
      EXPECT_TRUE(rt::print::PreviewShowSheet(eager, sheet));
      rt::test::ProcessPendingEvents();
      EXPECT_EQ(rt::print::PreviewCurrentSheet(lazy), sheet);
      const std::string shown = WindowShot(lazy, folder.File("lazy.png"));
      ASSERT_FALSE(shown.empty());
      EXPECT_TRUE(shown == WindowShot(eager, folder.File("eager.png")));
    }
    rt::DestroyWindow(eager);
    rt::DestroyWindow(lazy);
    rt::test::ProcessPendingEvents();
  }
}

}  // namespace
