// Pages handed over one at a time for printing and PDF export: the same pages as the whole
// layout, page numbers, page counts and page-group sums included, and a build that shares its
// records with the report instead of copying them.
#include <gtest/gtest.h>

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

// Posts `count` records filling every field: numbers run 1 … 13, texts and dates change every
// fifth record, so grouped templates get runs of several records.
void PostFilled(Report& report, int count) {
  Recordset& recordset = report.Grid()->Recordset;
  for (int i = 0; i < count; ++i) {
    recordset.Append();
    for (int f = 1; f <= recordset.FieldCount(); ++f) {
      const FieldType type = recordset.Fields()[f - 1].Type;
      if (type == FieldType::kString) {
        recordset.Field(f).SetText("项" + std::to_string(i / 5));
      } else if (type == FieldType::kDateTime) {
        recordset.Field(f).SetNumber(45000 + i / 5);
      } else if (type == FieldType::kBoolean) {
        recordset.Field(f).SetNumber(i % 2);
      } else {
        recordset.Field(f).SetNumber(1 + i % 13);
      }
    }
    recordset.Post();
  }
}

TEST(PageStream, StreamedPagesAreTheWholeLayoutsPagesWithTheirNumbers) {
  // Page numbers and counts, a page group with its sums, three pages to a sheet, group page
  // numbers, and a footer after the last page.
  struct Case {
    const char* fixture;
    int records;
  } cases[] = {{"account_summary.grf", 120},
               {"document3.grf", 90},
               {"voucher.grf", 60},
               {"statistics.grf", 150},
               {"continuous_footer.grf", 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Report report;
    report_test::LoadFixture(report, c.fixture);
    ASSERT_NE(report.Grid(), nullptr);
    report.ConnectEvents(ReportEvents{nullptr, [&] { PostFilled(report, c.records); }});
    const std::shared_ptr<const ReportSnapshot> build = report.Build();
    ASSERT_NE(build, nullptr);
    const rt::print::Document whole = LayOutReport(*build);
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
  }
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
