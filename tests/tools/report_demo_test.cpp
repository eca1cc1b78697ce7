// The report demo run headless, as a user would start it with --pdf and --png.
#include <gtest/gtest.h>

#include <string>

#include "demo_shot.h"
#include "runtime/files/files.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

TEST(ReportDemo, WritesTheSampleReportAsAPdfAndOnePngPerPage) {
  testing_support::TempFolder folder;
  const std::string pdf = rt::ToOsPath(folder.File("demo.pdf"));
  const std::string png = rt::ToOsPath(folder.File("demo.png"));
  const demo_test::DemoRun run =
      demo_test::RunProgram(REPORT_DEMO_PROGRAM, "--pdf '" + pdf + "' --png '" + png + "'");
  EXPECT_EQ(run.status, 0);
  // The whole output is compared, so even one extra printed line fails the test.
  EXPECT_EQ(run.output, "saved 3 pages\n");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("demo.pdf"), bytes));
  // A backward search from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  for (int page = 1; page <= 3; ++page) {
    // Page numbers count from 1 and go in before the extension: demo.png becomes demo-1.png to
    // demo-3.png.
    const testing_support::PngImage image(folder.File("demo-" + std::to_string(page) + ".png"));
    ASSERT_FALSE(image.IsNull()) << page;
    EXPECT_EQ(image.Width(), 794);
    EXPECT_EQ(image.Height(), 1123);
  }
  // A fourth picture would contradict the three pages reported.
  EXPECT_FALSE(rt::FileExists(folder.File("demo-4.png")));
}

}  // namespace
