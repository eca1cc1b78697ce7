// The report demo run headless, as a user would start it with --pdf and --png.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/files/files.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

std::string RunDemo(const std::string& arguments) {
  const std::string command =
      std::string("QT_QPA_PLATFORM=offscreen '") + REPORT_DEMO_PROGRAM + "' " + arguments + " 2>/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pclose(pipe) != 0) output += "(failed)";
  return output;
}

TEST(ReportDemo, WritesTheSampleReportAsAPdfAndOnePngPerPage) {
  testing_support::TempFolder folder;
  const std::string pdf = rt::ToOsPath(folder.File("demo.pdf"));
  const std::string png = rt::ToOsPath(folder.File("demo.png"));
  EXPECT_EQ(RunDemo("--pdf '" + pdf + "' --png '" + png + "'"), "saved 3 pages\n");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("demo.pdf"), bytes));
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  for (int page = 1; page <= 3; ++page) {
    const testing_support::PngImage image(folder.File("demo-" + std::to_string(page) + ".png"));
    ASSERT_FALSE(image.IsNull()) << page;
    EXPECT_EQ(image.Width(), 794);
    EXPECT_EQ(image.Height(), 1123);
  }
  EXPECT_FALSE(rt::FileExists(folder.File("demo-4.png")));
}

}  // namespace
