// The print demo run headless, as a user would start it with --pdf: one grid printed both ways.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "demo_shot.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(PrintDemo, WritesTheGridAsATablePrintAndADirectPrintPdf) {
  testing_support::TempFolder folder;
  const demo_test::DemoRun run =
      demo_test::RunProgram(PRINT_DEMO_PROGRAM, "--pdf '" + rt::ToOsPath(folder.path()) + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "saved 2 and 2 pages\n");
  const std::regex page(R"(/Type\s*/Page[^s])");
  for (const char* name : {"table_print.pdf", "direct_print.pdf"}) {
    std::string pdf;
    ASSERT_TRUE(rt::ReadFileBytes(folder.File(name), pdf)) << name;
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u) << name;
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 2)
        << name;
  }
}

}  // namespace
