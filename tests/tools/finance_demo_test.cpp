// The finance demo run headless: the window with a 收货款 made out as a PNG, the receipt as a PDF.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "demo_shot.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(FinanceDemo, SavesTheWindowAndTheReceiptsThreePartsOnOneSheet) {
  testing_support::TempFolder folder;
  const std::string os = rt::ToOsPath(folder.path());
  const demo_test::DemoRun run =
      demo_test::RunProgram(FINANCE_DEMO_PROGRAM, "--data '" + os + "/shop' --png '" + os +
                                                      "/window.png' --pdf '" + os + "/receipt.pdf'");
  EXPECT_EQ(run.status, 0) << run.output;
  // The amount is looked up in the printed text, so this checks the program's own account of the
  // receipt, not the picture.
  EXPECT_NE(run.output.find("new balance 300"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("(3 pages)"), std::string::npos) << run.output;
  std::string png, pdf;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("window.png"), png));
  // A PNG file starts with the byte 0x89, so the letters are compared from the second byte on.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("receipt.pdf"), pdf));
  // The character after /Page must not be an s, so the page tree's /Type /Pages is left out and
  // page objects alone count.
  const std::regex page(R"(/Type\s*/Page[^s])");
  // Three pages are reported but the file holds one page object: the receipt's parts share a
  // single sheet.
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
}

}  // namespace
