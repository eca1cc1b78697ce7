/*
 * Checks how ApplyPageSetup turns a comma-separated text from one section of a settings file into
 * printer fields. When that section holds no text, the caller's default is used instead. The
 * table-driven cases start from a printer with known values, so they also show which fields a text
 * leaves alone.
 */
#include "accounting/chart/accounting_routines.h"

#include <gtest/gtest.h>

#include "runtime/ini/ini.h"
#include "support/temp_folder.h"

namespace {

constexpr char kDefault[] = "22,2,27,9,0.8,0.5,1,A4,21.0,29.7";

TEST(ApplyPageSetupTest, StoredTextsAndTheDefaultSetTheirItems) {
  const struct {
    const char* what;
    const char* stored;  // nullptr: nothing stored
    // In the printer's order left, right, top, bottom; each is a tenth of its stored item, so 22
    // becomes 2.2, and x becomes 0.
    double margins[4];
    // Follows the seventh item of a stored text: 1 gives 2, while 0, a non-number or a missing
    // item gives 1. The default's seventh item is 1, yet the seeded 3 stays.
    int orientation;
    std::string paper;
    int size;
    // Only 自定义 and the default replace the seeded 5 by 6; a named paper in a stored text changes
    // just the name.
    double width;
    double height;
  } cases[] = {
      {"custom, landscape", "20,20,15,15,8,5,1,自定义,25,14", {2, 2, 1.5, 1.5}, 2, "Letter", 256, 25, 14},
      {"named paper keeps the size", "10,10,10,10,0,0,0,B5,17.6,25", {1, 1, 1, 1}, 1, "B5", 0, 5, 6},
      {"the default leaves the orientation", nullptr, {2.2, 0.2, 2.7, 0.9}, 3, "A4", 0, 21, 29.7},
      {"four items", "5,6,7,8", {0.5, 0.6, 0.7, 0.8}, 1, "", 0, 5, 6},
      {"fourteen items and more", "10,10,10,10,1,1,1,A3,29.7,42,a,b,c,d,e,f", {1, 1, 1, 1}, 2, "A3", 0, 5, 6},
      {"non-numbers read 0", "x,,10,10,y,y,z,A4", {0, 0, 1, 1}, 1, "A4", 0, 5, 6},
  };
  for (const auto& c : cases) {
    testing_support::TempFolder folder;
    const std::string settings = folder.File("zovo.ini");
    if (c.stored != nullptr) ASSERT_TRUE(rt::WriteIniItem(settings, "多栏格式", "边距文本", c.stored));
    rt::report::Report report;
    report.Printer().Orientation = 3;
    report.Printer().PaperName = "Letter";
    report.Printer().Width = 5;
    report.Printer().Height = 6;
    tarvin::ApplyPageSetup(report, settings, "多栏格式", kDefault);
    const rt::report::PrinterSetup& printer = report.Printer();
    EXPECT_DOUBLE_EQ(printer.LeftMargin, c.margins[0]) << c.what;
    EXPECT_DOUBLE_EQ(printer.RightMargin, c.margins[1]) << c.what;
    EXPECT_DOUBLE_EQ(printer.TopMargin, c.margins[2]) << c.what;
    EXPECT_DOUBLE_EQ(printer.BottomMargin, c.margins[3]) << c.what;
    EXPECT_EQ(printer.Orientation, c.orientation) << c.what;
    EXPECT_EQ(printer.PaperName, c.paper) << c.what;
    EXPECT_EQ(printer.Size, c.size) << c.what;
    EXPECT_DOUBLE_EQ(printer.Width, c.width) << c.what;
    EXPECT_DOUBLE_EQ(printer.Height, c.height) << c.what;
  }
}

TEST(ApplyPageSetupTest, TheTableSectionOfAnotherLayoutIsNotRead) {
  testing_support::TempFolder folder;
  const std::string settings = folder.File("zovo.ini");
  // Were this section read by mistake, the paper would be B5 and the left margin 1 instead of the
  // default's A4 and 2.2.
  ASSERT_TRUE(rt::WriteIniItem(settings, "总账格式", "边距文本", "10,10,10,10,0,0,1,B5,17.6,25"));
  rt::report::Report report;
  tarvin::ApplyPageSetup(report, settings, "多栏格式", kDefault);
  EXPECT_EQ(report.Printer().PaperName, "A4");
  EXPECT_DOUBLE_EQ(report.Printer().LeftMargin, 2.2);
}

}  // namespace
