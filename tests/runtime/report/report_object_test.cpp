// The report object: its builds, events, names and the preview it leaves behind.
#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/report.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::report;
using report_test::FindText;

// Gives a minimal template with a title, one field that also names the only detail column, and a
// date parameter that the report header prints through the placeholder [#日期#].
std::string Template(const std::string& title, const std::string& field) {
  return rt::GbkToUtf8(
      "tarvin-report 1\ntitle \"" + title + "\"\nfield " + field +
      "\nparam 日期 date format=\"yyyy年MM月dd日\"\nreport-header height=1\n  text \"[#日期#]\" size=10,1\n"
      "end\ndetail\n  column " +
      field + " width=4\nend\n");
}

TEST(ReportObject, NamesMatchIgnoringLetterCaseAndUnknownNamesDoNothing) {
  Report report;
  ASSERT_TRUE(report.LoadFromText(Template("库存", "K401数量")));
  // The first event fills the parameters and the second posts the records; neither runs until
  // Generate is called below.
  report.ConnectEvents(ReportEvents{[&] { report.ParameterByName("日期").SetText("2024-5-8"); },
                                    [&] {
                                      report.Grid()->Recordset.Append();
                                      // The template declares K401数量, so the lower-case k only
                                      // finds the field when letter case is ignored.
                                      report.FieldByName("k401数量").SetText("12");
                                      // Writing to an unknown field or parameter while a record is
                                      // open must not disturb that record: its 12 still has to be
                                      // posted and printed.
                                      report.FieldByName("没有的字段").SetText("x");
                                      report.ParameterByName("没有的参数").SetText("y");
                                      report.Grid()->Recordset.Post();
                                    }});
  // A failed lookup of a field or parameter gives an object that answers false to IsValid, whereas
  // a failed control lookup gives null, which callers must check before use.
  EXPECT_FALSE(report.FieldByName("没有的字段").IsValid());
  EXPECT_FALSE(report.ParameterByName("没有的参数").IsValid());
  EXPECT_EQ(report.ControlByName("没有的框"), nullptr);
  const rt::print::Document document = report.Generate();
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_NE(FindText(document.pages[0], "12"), nullptr);
  // The text 2024-5-8 is read as a date and printed by the parameter's format, whose MM and dd pad
  // month and day to two digits.
  EXPECT_NE(FindText(document.pages[0], "2024年05月08日"), nullptr);
}

TEST(ReportObject, ARecordStoresItsFieldsUpToItsLastValueAndReadsTheRestEmpty) {
  // A year's ledger posts seven of its ten fields: the empty ones after a record's last value are
  // not stored, yet every field reads in its own column.
  struct Case {
    std::vector<int> filled;  // 1-based fields given a value
    // The stored count is the highest field number filled, not how many were filled: {1, 3} stores
    // 3 because the empty field 2 lies between them, {2} stores 2, and {} stores 0.
    std::size_t stored;
  } cases[] = {{{}, 0}, {{1}, 1}, {{1, 3}, 3}, {{4}, 4}, {{1, 2, 3, 4}, 4}, {{2}, 2}};
  const char* names[] = {"甲", "乙", "丙", "丁"};
  std::string text = "tarvin-report 1\ntitle \"记录\"\n";
  for (const char* name : names) text += std::string("field ") + name + "\n";
  text += "detail\n";
  for (const char* name : names) text += std::string("  column ") + name + " width=3\n";
  text += "end\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.filled));
    Report report;
    ASSERT_TRUE(report.LoadFromText(rt::GbkToUtf8(text)));
    // Set by the fetch event and read after Generate returns, so it relies on the report keeping
    // the same grid once the document is made.
    Recordset* recordset = nullptr;
    report.ConnectEvents(ReportEvents{nullptr, [&] {
                                        recordset = &report.Grid()->Recordset;
                                        // For the case {} the record is posted without a value and
                                        // must still count, which is why two records are expected
                                        // below.
                                        recordset->Append();
                                        for (int f : c.filled)
                                          recordset->Field(f).SetText(std::string(names[f - 1]) + "值");
                                        recordset->Post();
                                        // A full record after it: nothing of the short one shifts.
                                        recordset->Append();
                                        for (int f = 1; f <= 4; ++f)
                                          recordset->Field(f).SetText(std::string(names[f - 1]) + "全");
                                        recordset->Post();
                                      }});
    const rt::print::Document document = report.Generate();
    ASSERT_EQ(recordset->RecordCount(), 2);
    EXPECT_EQ(recordset->Records()[0].values.size(), c.stored);
    ASSERT_EQ(document.pages.size(), 1u);
    const rt::print::Page& page = document.pages[0];
    if (!c.filled.empty()) {
      std::vector<std::string> shown;
      for (int f : c.filled) shown.push_back(std::string(names[f - 1]) + "值");
      const auto* first = FindText(page, shown[0]);
      ASSERT_NE(first, nullptr);
      // RowOf leaves out empty texts, so the short record's row lists exactly the filled fields.
      // It cannot tell which column a text stands in; the comparison of x positions that follows
      // does.
      EXPECT_EQ(report_test::RowOf(page, *first), shown);
      // The full record serves as the ruler: for {1, 3}, 丙值 must stand at the same x as 丙全 and not
      // slide into the empty second column.
      for (int f : c.filled)
        EXPECT_EQ(FindText(page, std::string(names[f - 1]) + "值")->box.x,
                  FindText(page, std::string(names[f - 1]) + "全")->box.x);
    }
    const auto* full = FindText(page, "甲全");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(report_test::RowOf(page, *full), (std::vector<std::string>{"甲全", "乙全", "丙全", "丁全"}));
  }
}

TEST(ReportObject, EveryBuildStartsFromTheTemplateValuesAndRunsTheEventsInOrder) {
  Report report;
  ASSERT_TRUE(report.LoadFromText(Template("库存", "数量")));
  std::vector<std::string> calls;
  int build = 0;
  report.ConnectEvents(ReportEvents{[&] {
                                      calls.push_back("initialise:" +
                                                      report.ParameterByName("日期").AsText());
                                      // Only the first build sets the date. The second event log
                                      // entry still reads "initialise:" with nothing after it,
                                      // which shows that the value was put back to the template's
                                      // before the event ran.
                                      if (++build == 1)
                                        report.ParameterByName("日期").SetText("2024年1月2日");
                                    },
                                    [&] { calls.push_back("fetch"); }});
  report.Generate();
  report.Generate();
  EXPECT_EQ(calls, (std::vector<std::string>{"initialise:", "fetch", "initialise:", "fetch"}));
}

TEST(ReportObject, PrintingWithoutAPrinterSaysWhy) {
  // The message can only be provoked on a machine without a printer, so the test is skipped
  // elsewhere and nothing is sent to a real one.
  if (rt::print::HasPrinter()) GTEST_SKIP() << "a printer is installed";
  Report report;
  ASSERT_TRUE(report.LoadFromText(Template("库存", "数量")));
  EXPECT_FALSE(report.Print(false));
  EXPECT_EQ(report.LastError(), "没有安装打印机，无法打印。");
}

TEST(ReportObject, TheInitialiseEventMayLoadAnotherTemplate) {
  Report report;
  ASSERT_TRUE(report.LoadFromText(Template("每页3单", "数量")));
  const std::string other = Template("整页连续", "金额");
  // The load happens inside Generate, between the two events. The fetch event must already find
  // the new field 金额, and the title and column heading must come from the second template.
  report.ConnectEvents(ReportEvents{[&] { EXPECT_TRUE(report.LoadFromText(other)); },
                                    [&] {
                                      report.Grid()->Recordset.Append();
                                      report.FieldByName("金额").SetText("88");
                                      report.Grid()->Recordset.Post();
                                    }});
  const rt::print::Document document = report.Generate();
  EXPECT_EQ(document.title, "整页连续");
  EXPECT_NE(FindText(document.pages[0], "88"), nullptr);
  EXPECT_NE(FindText(document.pages[0], "金额"), nullptr);
}

TEST(ReportObject, APreviewOutlivesTheWindowAndReportThatOpenedIt) {
  rt::WNDCLASSEXA window_class;
  window_class.lpfnWndProc = rt::WindowProcOf(&rt::DefWindowProcA);
  window_class.lpszClassName = "报表调用窗口";
  rt::RegisterClassExA(&window_class);
  // The window stands for the screen that opens the report. Its title is read by the first event,
  // so it has to exist until the preview has been built.
  const rt::HWND caller = rt::CreateWindowExA(0, "报表调用窗口", "调用", rt::WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                              200, 0, 0, 0, nullptr);
  ASSERT_NE(caller, 0u);
  int events = 0;
  auto report = std::make_unique<Report>();
  ASSERT_TRUE(report->LoadFromText(Template("库存", "数量")));
  // The small paper of 10 by 6 spreads the thirty records over several sheets, which the sheet
  // count below relies on.
  report->Printer().Size = 256;
  report->Printer().Width = 10;
  report->Printer().Height = 6;
  // The events reach the report through this plain pointer, which dangles once the owner is reset
  // below, so they may run only before that.
  Report* opened = report.get();
  report->ConnectEvents(ReportEvents{[&, caller] {
                                       ++events;
                                       // The date is set only if the caller's title can be read,
                                       // so finding it on the preview's page later proves that the
                                       // event ran while the window still existed.
                                       opened->ParameterByName("日期").SetText(
                                           rt::GetWindowTextString(caller) == "调用" ? "2024年5月8日" : "");
                                     },
                                     [&] {
                                       ++events;
                                       for (int i = 0; i < 30; ++i) {
                                         opened->Grid()->Recordset.Append();
                                         opened->FieldByName("数量").SetText(std::to_string(i));
                                         opened->Grid()->Recordset.Post();
                                       }
                                     }});
  const rt::HWND preview = report->PrintPreview();
  ASSERT_NE(preview, 0u);
  // One call of each event: opening the preview builds the report exactly once.
  EXPECT_EQ(events, 2);
  // Both the caller and the report go before the preview is touched again, and pending events are
  // processed so that any delayed effect of closing the window has happened by then.
  rt::DestroyWindow(caller);
  report.reset();
  rt::test::ProcessPendingEvents();

  // The refresh has to work from what the preview itself holds. The counter staying at 2 shows
  // that it did not run the report's events again.
  ASSERT_TRUE(rt::print::PreviewRefresh(preview));
  EXPECT_EQ(events, 2);
  const int sheets = rt::print::PreviewSheetCount(preview);
  EXPECT_GE(sheets, 2);
  EXPECT_TRUE(rt::print::PreviewShowSheet(preview, sheets));
  const rt::print::Document* shown = rt::print::PreviewDocument(preview);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(FindText(shown->pages[0], "2024年05月08日"), nullptr);
  testing_support::TempFolder folder;
  std::string error;
  // Saving a PDF and capturing the window both need pages to be drawn with the report already
  // gone; the size check rules out a file that is empty or nearly so.
  ASSERT_TRUE(rt::print::PreviewSavePdf(preview, folder.File("kept.pdf"), &error)) << error;
  EXPECT_GT(rt::FileSize(folder.File("kept.pdf")), 1000);
  ASSERT_TRUE(rt::test::SaveWindowPng(preview, folder.File("preview.png")));
  // The preview is closed explicitly because nothing else owns it here, and the empty window list
  // confirms that none is left for later tests.
  rt::DestroyWindow(preview);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(rt::print::PreviewWindows().empty());
}

}  // namespace
