// The printer object: a receipt written line by line on a custom paper.
#include "runtime/print/printer.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::print;

// Returns the first exact match in page order, or null. The pointer leads into `document`, so it
// is good only while that document lives unchanged.
const TextItem* TextNamed(const Document& document, const std::string& text) {
  for (const Page& page : document.pages)
    for (const PageItem& item : page.items)
      if (const auto* found = std::get_if<TextItem>(&item); found && found->text == text) return found;
  return nullptr;
}

TEST(PrinterObject, WritesAtItsPositionFromTheCustomPapersMargins) {
  Printer printer;
  printer.SetJobName("Tarvin软件小票打印系统");
  // The paper must be defined before the job names it. Its 50-wide margins leave 1100 of the 1200
  // for printing.
  printer.DefineCustomPaper("自定义数据", 1200, 2970, 50, 50, 50, 50);
  printer.StartJob(false, "自定义数据", 1);
  const double title_width = printer.TextWidth("销售小票");
  EXPECT_GT(title_width, 0);
  printer.SetBold(true);
  // Positions count from the printable corner, hence the extra 50 taken off. `title_width` was
  // measured before bold was set, so the centring check below also needs both widths to agree.
  printer.SetPosition(1200 / 2 - printer.TextWidth("销售小票") / 2 - 50, 50);
  printer.WriteLine("销售小票");
  printer.SetBold(false);
  const double line_height = printer.TextHeight("时间：2024年5月8日");
  printer.SetPosition(50, 200);
  printer.WriteLine("时间：2024年5月8日");
  EXPECT_DOUBLE_EQ(printer.X(), 50);
  // The position stays in printable coordinates: one line below 200, although the text itself
  // lands at 200 + 50 = 250 on the page.
  EXPECT_DOUBLE_EQ(printer.Y(), 200 + line_height);
  printer.Write("品名");
  // Moves across without leaving the line: 0.35 * 1100 = 385, which becomes 435 on the page once
  // the margin is added.
  printer.SetX(0.35 * 1100);
  printer.WriteLine("数量");
  printer.DrawLine(50, 400, 1150, 400);

  const Document& pages = printer.Pages();
  EXPECT_EQ(pages.title, "Tarvin软件小票打印系统");
  EXPECT_DOUBLE_EQ(pages.setup.paper_width, 1200);
  const TextItem* title = TextNamed(pages, "销售小票");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->font.bold);
  // The page's origin is the printable corner: the title is centred on the paper.
  EXPECT_NEAR(title->box.x + title_width / 2, 600, 0.01);
  const TextItem* date = TextNamed(pages, "时间：2024年5月8日");
  ASSERT_NE(date, nullptr);
  EXPECT_DOUBLE_EQ(date->box.x, 100);
  EXPECT_DOUBLE_EQ(date->box.y, 250);
  const TextItem* quantity = TextNamed(pages, "数量");
  ASSERT_NE(quantity, nullptr);
  EXPECT_DOUBLE_EQ(quantity->box.x, 50 + 385);
}

TEST(PrinterObject, EndingAJobPrintsItOrSaysWhyNot) {
  testing_support::TempFolder folder;
  Printer printer;
  EXPECT_FALSE(printer.EndJob());
  EXPECT_EQ(printer.LastError(), "没有开始打印任务。");
  // With an output file set, ending the job writes there, so this part passes on a machine with no
  // printer.
  printer.SetOutputFile(folder.File("receipt.pdf"));
  printer.StartJob(false, 1200, 2970, 1);
  printer.WriteLine("合计");
  EXPECT_TRUE(printer.EndJob()) << printer.LastError();
  EXPECT_GT(rt::FileSize(folder.File("receipt.pdf")), 0);
  // Skipped where a printer exists, since ending the job would really print. The refused job's
  // pages stay readable, and the last argument of 2 turns the A4 sheet to 2970 across.
  if (!HasPrinter()) {
    Printer direct;
    direct.StartJob(false, "A4", 2);
    direct.WriteLine("x");
    EXPECT_FALSE(direct.EndJob());
    EXPECT_EQ(direct.LastError(), "没有安装打印机，无法打印。");
    EXPECT_DOUBLE_EQ(direct.Pages().setup.paper_width, 2970);
  }
}

}  // namespace
