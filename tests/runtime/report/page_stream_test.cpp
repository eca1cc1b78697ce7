// Pages handed over one at a time for printing and PDF export, or made one at a time in any order
// for the preview: the same pages as the whole layout, page numbers, page counts and page-group
// sums included, and a build that shares its records with the report instead of copying them.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/snapshot.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace {

using namespace rt::report;

using report_test::PostFilled;

// Page numbers and counts, a page group with its sums, three pages to a sheet, group page numbers,
// a footer after the last page, a grid wider than the page in parts across, and a ledger whose
// repeated titles and merged cells go on over its pages.
struct FilledCase {
  const char* fixture;
  int records;
};
constexpr FilledCase kFilledCases[] = {
    {"account_summary.grf", 120},   {"document3.grf", 90},    {"voucher.grf", 60}, {"statistics.grf", 150},
    {"continuous_footer.grf", 200}, {"multi_column.grf", 70}, {"ledger.grf", 300}};

// Each case built with its records filled, handed to `check` with its whole layout.
void ForEachFilledCase(const std::function<void(const std::shared_ptr<const ReportSnapshot>&,
                                                const rt::print::Document&)>& check) {
  for (const FilledCase& c : kFilledCases) {
    SCOPED_TRACE(c.fixture);
    Report report;
    report_test::LoadFixture(report, c.fixture);
    ASSERT_NE(report.Grid(), nullptr);
    report.ConnectEvents(ReportEvents{nullptr, [&report, c] { PostFilled(report, c.records); }});
    const std::shared_ptr<const ReportSnapshot> build = report.Build();
    ASSERT_NE(build, nullptr);
    check(build, LayOutReport(*build));
  }
}

TEST(PageStream, StreamedPagesAreTheWholeLayoutsPagesWithTheirNumbers) {
  ForEachFilledCase([](const std::shared_ptr<const ReportSnapshot>& build, const rt::print::Document& whole) {
    ASSERT_GT(whole.pages.size(), 1u);

    const rt::print::PageStream stream = StreamReportPages(build);
    EXPECT_EQ(stream.title, whole.title);
    EXPECT_EQ(stream.setup.pages_per_sheet, whole.setup.pages_per_sheet);
    EXPECT_EQ(stream.setup.paper_height, whole.setup.paper_height);
    std::size_t index = 0;
    int total = -1;  // told before the first page
    stream.pages(rt::print::PageSink(
        [&](rt::print::Page&& page) {
          ASSERT_LT(index, whole.pages.size());
          EXPECT_EQ(page.items.size(), whole.pages[index].items.size()) << index;
          EXPECT_EQ(report_test::AllTexts(page), report_test::AllTexts(whole.pages[index])) << index;
          ++index;
        },
        [&](int pages) {
          EXPECT_EQ(index, 0u);
          total = pages;
        }));
    EXPECT_EQ(index, whole.pages.size());
    EXPECT_EQ(total, static_cast<int>(whole.pages.size()));
  });
}

// A page drawn alone at 96 per inch, as PNG file bytes.
std::string Drawn(const rt::print::Document& whole, const rt::print::Page& page, const std::string& png) {
  const rt::print::Document alone{whole.title, whole.setup, {page}};
  std::vector<std::string> written;
  if (!rt::print::SavePngs(alone, png, 96, &written) || written.empty()) return {};
  std::string bytes;
  rt::ReadFileBytes(written.front(), bytes);
  return bytes;
}

TEST(PageSource, PagesAskedForInAnyOrderAreTheWholeLayoutsPages) {
  testing_support::TempFolder folder;
  ForEachFilledCase(
      [&](const std::shared_ptr<const ReportSnapshot>& build, const rt::print::Document& whole) {
        const int count = static_cast<int>(whole.pages.size());
        ASSERT_GT(count, 2);

        const std::unique_ptr<rt::print::PageSource> source = ReportPageSource(build);
        ASSERT_EQ(source->PageCount(), count);
        EXPECT_EQ(source->Title(), whole.title);
        EXPECT_EQ(source->Setup().pages_per_sheet, whole.setup.pages_per_sheet);
        // The last page first, then from the back: no page leans on one laid out before it.
        std::vector<int> order = {count - 1};
        for (int page = count - 2; page >= 0; --page) order.push_back(page);
        for (int page : order) {
          const rt::print::Page page_alone = source->PageAt(page);
          EXPECT_EQ(page_alone.items.size(), whole.pages[page].items.size()) << page;
          EXPECT_EQ(report_test::AllTexts(page_alone), report_test::AllTexts(whole.pages[page])) << page;
        }
        for (int page : {0, count / 2, count - 1}) {
          const std::string lazy = Drawn(whole, source->PageAt(page), folder.File("lazy.png"));
          ASSERT_FALSE(lazy.empty());
          EXPECT_TRUE(lazy == Drawn(whole, whole.pages[page], folder.File("whole.png"))) << "page " << page;
        }
        EXPECT_TRUE(source->PageAt(count).items.empty());
        EXPECT_TRUE(source->PageAt(-1).items.empty());
      });
}

TEST(PageStream, AnExportedPdfHasEverySheetAndTheReportCountsItsPages) {
  Report report;
  report_test::LoadFixture(report, "document3.grf");
  report.ConnectEvents(ReportEvents{nullptr, [&] { PostFilled(report, 60); }});
  const rt::print::Document whole = report.Generate();
  ASSERT_EQ(whole.setup.pages_per_sheet, 3);
  ASSERT_GT(whole.pages.size() % 3, 0u);  // the last sheet is not full
  testing_support::TempFolder folder;
  ASSERT_TRUE(report.ExportPdf(folder.File("单据.pdf"))) << report.LastError();
  EXPECT_EQ(report.PageCount(), static_cast<int>(whole.pages.size()));
  std::string pdf;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("单据.pdf"), pdf));
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()),
            whole.SheetCount());
}

// A report's PDF that does not fit (a file size limit, as a full disk) fails with the reason, and
// the earlier PDF of that name keeps its bytes.
TEST(PageStream, AnExportThatDoesNotFitFailsAndKeepsTheEarlierFile) {
  Report report;
  report_test::LoadFixture(report, "document3.grf");
  report.ConnectEvents(ReportEvents{nullptr, [&] { PostFilled(report, 60); }});
  testing_support::TempFolder folder;
  folder.Write("单据.pdf", "earlier");
  bool exported;
  {
    const testing_support::FileSizeLimit limit(4 << 10);
    exported = report.ExportPdf(folder.File("单据.pdf"));
  }
  EXPECT_FALSE(exported);
  EXPECT_EQ(report.LastError().rfind("无法写入文件：" + folder.File("单据.pdf"), 0), 0u)
      << report.LastError();
  EXPECT_EQ(folder.Read("单据.pdf"), "earlier");
  EXPECT_EQ(rt::ListFiles(folder.path()), std::vector<std::string>{"单据.pdf"});
}

TEST(PageStream, ABuildSharesTheReportsRecordsUntilTheReportPostsOthers) {
  Report report;
  report_test::LoadFixture(report, "ledger.grf");
  int posted = 3;
  report.ConnectEvents(ReportEvents{
      nullptr, [&] {
        report_test::PostRows(report, {"摘要"}, report_test::Rows(posted, {"第" + std::to_string(posted)}))();
      }});
  const std::shared_ptr<const ReportSnapshot> first = report.Build();
  ASSERT_NE(first, nullptr);
  const Recordset& kept = first->definition.Grid->Recordset;
  // One year's lines are held once, however many builds and screens look at them.
  EXPECT_EQ(&kept.Records(), &report.Grid()->Recordset.Records());
  posted = 2;
  const std::shared_ptr<const ReportSnapshot> second = report.Build();
  ASSERT_EQ(kept.RecordCount(), 3);
  ASSERT_EQ(second->definition.Grid->Recordset.RecordCount(), 2);
  const int field = kept.FindField("摘要");
  ASSERT_GE(field, 0);
  EXPECT_EQ(kept.Records()[0].values[field].text, "第3");
  EXPECT_EQ(second->definition.Grid->Recordset.Records()[0].values[field].text, "第2");
  // A copy that posts a record of its own leaves the others as they were.
  Recordset copy = kept;
  copy.Append();
  copy.Field(field + 1).SetText("另");
  copy.Post();
  EXPECT_EQ(copy.RecordCount(), 4);
  EXPECT_EQ(kept.RecordCount(), 3);
}

}  // namespace
