// A report built in code the way table printing builds one from a grid with two header rows.
#include <gtest/gtest.h>

#include <regex>

#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/report.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::report;
using report_test::FindText;
using report_test::RowOf;

// One row of the cash book, in column order. It holds bare pointers, so the texts must outlive the
// report; the tests pass string literals.
struct Line {
  const char* day;
  const char* cash_in;
  const char* bank_in;
  const char* cash_out;
  const char* bank_out;
};

// 收入 over columns 2-3 and 支出 over 4-5, both with 现金 and 银行 below, as the two header
// rows of a cash book give them; the page is 20 × 15 cm across with a page-number footer.
class CashBookReport {
 public:
  // With bind_by_position the fields and columns get empty names and are tied together by number.
  // Otherwise they are tied by name, and 现金 and 银行 each name two fields. Both ways must print the
  // same table.
  explicit CashBookReport(bool bind_by_position) {
    report_.Title() = "Tarvin软件表格打印";
    PrinterSetup& printer = report_.Printer();
    // Margins are in centimetres like the paper size below, so 18 × 13 of the 20 × 15 page is left
    // inside them.
    printer.LeftMargin = printer.RightMargin = printer.TopMargin = printer.BottomMargin = 1;
    printer.Orientation = 2;
    printer.Size = 256;
    printer.Width = 20;
    printer.Height = 15;

    DetailGrid& grid = report_.InsertDetailGrid();
    grid.ColumnTitle.RepeatStyle = 2;
    Band& title = report_.InsertReportHeader();
    title.Height = 1;
    Control& box = title.AddControl(ControlKind::kStaticBox);
    box.TextAlign = kMiddleCenter;
    box.Height = 1;
    box.Width = 12;
    box.Center = 3;
    box.Dock = 4;
    box.Font.Size = 18;
    box.Font.Bold = true;
    box.Text = "现金收支表";

    Band& footer = report_.InsertPageFooter();
    footer.Height = 0.5;
    Control& pages = footer.AddControl(ControlKind::kMemoBox);
    pages.Height = 5;
    pages.Width = 5;
    pages.Center = 3;
    pages.TextAlign = kMiddleCenter;
    pages.Font.Size = 10;
    // The bracketed variables are filled in for each page; the first of two pages reads 第1页/共2页.
    pages.Text = "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页";

    grid.Font.Size = 9;
    const char* names[] = {"日期", "现金", "银行", "现金", "银行"};
    // n counts from 1 because BindField, EncloseColumn and Field take positions from 1; only the
    // names array needs n - 1.
    for (int n = 1; n <= 5; ++n) {
      const std::string name = bind_by_position ? std::string() : names[n - 1];
      grid.Recordset.AddField(name, FieldType::kString);
      Column& column = grid.AddColumn(name, names[n - 1], name, Report::PixelsToUnits(80));
      if (bind_by_position) column.BindField(n);
      column.TitleCell.TextAlign = kMiddleCenter;
      column.TitleCell.Font.Bold = true;
      column.ContentCell.TextAlign = n == 1 ? kMiddleLeft : kMiddleRight;
      // A group is added once both of its columns exist: at n = 3 it encloses columns 2 and 3, at
      // n = 5 columns 4 and 5. The date column stays outside both groups.
      if (n == 3 || n == 5) {
        TitleGroupCell& group = grid.AddColumnTitleGroupCell("项目", n == 3 ? "收入" : "支出");
        group.Font.Bold = true;
        group.TextAlign = kTopCenter;
        group.EncloseColumn(n - 1);
        group.EncloseColumn(n);
        // 2.2 times the height of 20 pixels, to hold the group titles above the column titles.
        grid.ColumnTitle.Height = Report::PixelsToUnits(20) * 2.2;
      }
    }
    // Fetch runs when the report is generated, so every Add has to come before Generate or
    // ExportPdf. The handler captures this, so the object must stay where it was constructed.
    report_.ConnectEvents(ReportEvents{nullptr, [this] { Fetch(); }});
  }

  void Add(const Line& line) { lines_.push_back(line); }
  Report& report() { return report_; }

 private:
  void Fetch() {
    Recordset& records = report_.Grid()->Recordset;
    for (const Line& line : lines_) {
      records.Append();
      const char* cells[] = {line.day, line.cash_in, line.bank_in, line.cash_out, line.bank_out};
      // Cells are filled by position in both modes, so the repeated field names cannot send a
      // value to the wrong field.
      for (int n = 1; n <= 5; ++n) records.Field(n).SetText(cells[n - 1]);
      records.Post();
    }
  }

  Report report_;
  std::vector<Line> lines_;
};

TEST(TableReport, ColumnsOfTheSameTitleUnderTwoGroupsShowTheirOwnData) {
  for (bool by_position : {false, true}) {
    SCOPED_TRACE(by_position ? "bound by position" : "bound by name");
    CashBookReport book(by_position);
    book.Add({"1日", "100", "200", "30", "40"});
    const rt::print::Document document = book.report().Generate();
    ASSERT_EQ(document.pages.size(), 1u);
    const auto* day = FindText(document.pages[0], "1日");
    ASSERT_NE(day, nullptr);
    // The five values all differ, so a column that showed the data of its namesake under the other
    // group would fail here.
    EXPECT_EQ(RowOf(document.pages[0], *day), (std::vector<std::string>{"1日", "100", "200", "30", "40"}));
    const auto* income = FindText(document.pages[0], "收入");
    const auto* spending = FindText(document.pages[0], "支出");
    ASSERT_TRUE(income && spending);
    // The two group titles must stand side by side; the 1 allows for rounding where their edges
    // meet.
    EXPECT_LT(income->box.Right(), spending->box.x + 1);
  }
}

TEST(TableReport, TwoPagesRepeatTheTitlesAndNumberThemselves) {
  CashBookReport book(false);
  for (int i = 1; i <= 26; ++i) book.Add({"", "1", "2", "3", "4"});
  const rt::print::Document document = book.report().Generate();
  ASSERT_EQ(document.pages.size(), 2u);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    for (const char* title : {"日期", "收入", "支出"})
      EXPECT_NE(FindText(document.pages[page], title), nullptr);
    // 现金 titles one column under each group. The report title 现金收支表 also contains the word but is
    // not counted, as whole texts are compared.
    EXPECT_EQ(report_test::CountText(document.pages[page], "现金"), 2);
  }
  EXPECT_NE(FindText(document.pages[0], "第1页/共2页"), nullptr);
  EXPECT_NE(FindText(document.pages[1], "第2页/共2页"), nullptr);
  // The report title stands on the first page only.
  EXPECT_NE(FindText(document.pages[0], "现金收支表"), nullptr);
  EXPECT_EQ(FindText(document.pages[1], "现金收支表"), nullptr);
  EXPECT_EQ(book.report().PageCount(), 2);
}

TEST(TableReport, CustomPaperAcrossGivesA20By15PdfPageWithItsFonts) {
  testing_support::TempFolder folder;
  CashBookReport book(false);
  book.Add({"1日", "100", "200", "30", "40"});
  const std::string path = folder.File("cash.pdf");
  ASSERT_TRUE(book.report().ExportPdf(path)) << book.report().LastError();
  std::string pdf;
  ASSERT_TRUE(rt::ReadFileBytes(path, pdf));
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
  // PDF measures in points, 72 to the inch: 20 cm is about 566.9 points and 15 cm about 425.2.
  // Width comes first, so a page turned upright would fail.
  EXPECT_NEAR(std::stod(box[1]), 20 / 2.54 * 72, 0.5);
  EXPECT_NEAR(std::stod(box[2]), 15 / 2.54 * 72, 0.5);
  // FontFile2 is the PDF key for an embedded TrueType font program.
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
}

}  // namespace

// Uses 26 rows, as the two-page test does, so the pictures cover a first page with the report
// title and a page that follows it. It stands outside the unnamed namespace and so can be called
// from other source files.
void ShotCashBook(const std::string& path) {
  CashBookReport book(false);
  for (int i = 1; i <= 26; ++i) book.Add({"1日", "100", "200", "30", "40"});
  rt::print::SavePngs(book.report().Generate(), path, 96);
}
