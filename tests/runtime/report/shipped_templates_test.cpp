// The report templates shipped in assets/grf load and preview as blank forms without events.
#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/report.h"
#include "support/temp_folder.h"

namespace {

TEST(ShippedTemplates, EveryShippedTemplateShowsItsBlankFormWithoutEvents) {
  const std::string folder = rt::JoinPath(testing_support::AssetsFolder(), "grf");
  struct Case {
    const char* file;
    const char* title;
    const char* heading;
  } cases[] = {{"经管人员一览表.grf", "经 管 人 员 一 览 表", "接管日期"},
               {"帐户目录.grf", "帐 户 目 录", "科目"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    rt::report::Report report;
    ASSERT_TRUE(report.LoadFromFile(rt::JoinPath(folder, c.file))) << report.LastError();
    const rt::print::Document document = report.Generate();
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_NE(report_test::FindText(document.pages[0], c.title), nullptr);
    EXPECT_NE(report_test::FindText(document.pages[0], c.heading), nullptr);
    // Blank rows fill the page down to its bottom margin.
    double lowest = 0;
    for (const rt::print::LineItem* line : report_test::LinesOf(document.pages[0]))
      lowest = std::max({lowest, line->y1, line->y2});
    EXPECT_GT(lowest, 2970 - 200 - 100);
  }
  EXPECT_EQ(rt::ListFiles(folder).size(), std::size(cases));
}

}  // namespace
